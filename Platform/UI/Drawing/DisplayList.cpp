#include "Platform/UI/Drawing/DisplayList.hpp"

#include <vector>

namespace platform::ui {

namespace {

enum class PushKind { state, layer };

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

void DisplayList::replay(Canvas& canvas) const {
    std::vector<PushKind> pushes;
    for (const DisplayCommand& command : m_commands) {
        std::visit(
            Overloaded{
                [&](const draw::PushClip& clip) {
                    canvas.save();
                    canvas.clip(clip.path, clip.rule, clip.antialiasing);
                    pushes.push_back(PushKind::state);
                },
                [&](const draw::PushTransform& push) {
                    canvas.save();
                    canvas.concatenate(push.transform);
                    pushes.push_back(PushKind::state);
                },
                [&](const draw::PushLayer& layer) {
                    canvas.beginLayer(layer.opacity, layer.blendMode, layer.shadow, layer.bounds);
                    pushes.push_back(PushKind::layer);
                },
                [&](const draw::Pop&) {
                    if (pushes.empty()) {
                        return;
                    }
                    if (pushes.back() == PushKind::layer) {
                        canvas.endLayer();
                    } else {
                        canvas.restore();
                    }
                    pushes.pop_back();
                },
                [&](const draw::FillPath& fill) { canvas.fill(fill.path, fill.paint, fill.rule, fill.antialiasing); },
                [&](const draw::StrokePath& stroke) { canvas.stroke(stroke.path, stroke.paint, stroke.style); },
                [&](const draw::DrawText& text) { canvas.drawText(*text.layout, text.placement, text.paint); },
                [&](const draw::DrawSymbol& symbol) {
                    canvas.drawSymbol(symbol.codepoint, symbol.box, symbol.pointSize, symbol.weight, symbol.paint);
                },
                [&](const draw::DrawImage& image) {
                    canvas.drawImage(image.image, image.destination, image.interpolation);
                },
                [&](const draw::DrawCustom& custom) {
                    canvas.save();
                    canvas.translate(custom.frame.x, custom.frame.y);
                    custom.callback(canvas, custom.frame.size());
                    canvas.restore();
                },
            },
            command.operation);
    }
    while (!pushes.empty()) {
        if (pushes.back() == PushKind::layer) {
            canvas.endLayer();
        } else {
            canvas.restore();
        }
        pushes.pop_back();
    }
}

} // namespace platform::ui
