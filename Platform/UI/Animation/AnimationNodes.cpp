#include "Platform/UI/Animation/AnimationNodes.hpp"

#include "Platform/UI/Animation/AnimatableData.hpp"

namespace platform::ui {

namespace {

// Room for strokes and antialiasing that reach past the frames.
constexpr double layerMargin = 4;

} // namespace

void TransitionNode::draw(const Element& self, DisplayListBuilder& builder) const {
    const double progress = presentedValue(self, 0, 1);
    if (progress >= 1) {
        builder.drawChildren(self);
        return;
    }
    const bool removing = presentedValue(self, 1, insertionPhase) == removalPhase;
    const TransitionEffect& effect = removing ? m_transition.removal : m_transition.insertion;
    const double away = 1 - progress;
    const double direction = self.environment->layoutDirection == LayoutDirection::rightToLeft ? -1 : 1;
    const double dx = (effect.offset.x + effect.sizeOffset.x * self.frame.width) * direction * away;
    const double dy = (effect.offset.y + effect.sizeOffset.y * self.frame.height) * away;
    const double scale = 1 + (effect.scale - 1) * away;
    const double opacity = 1 + (effect.opacity - 1) * away;

    const Point anchor = effect.anchor.in(self.frame);
    const AffineTransform transform = AffineTransform::translation(dx + anchor.x, dy + anchor.y)
                                          .after(AffineTransform::scaling(scale, scale))
                                          .after(AffineTransform::translation(-anchor.x, -anchor.y));
    if (opacity < 1) {
        if (opacity <= 0) {
            return;
        }
        builder.append(self, draw::PushLayer{opacity, BlendMode::normal, std::nullopt,
                                             subtreeBounds(self).insetBy(-layerMargin, -layerMargin)});
    }
    builder.append(self, draw::PushTransform{transform});
    builder.drawChildren(self);
    builder.append(self, draw::Pop{});
    if (opacity < 1) {
        builder.append(self, draw::Pop{});
    }
}

View View::animation(const Animation& animation, AnimationKey key) const {
    return View(std::make_shared<KeyedAnimationNode>(*this, animation, std::move(key)));
}

View View::transition(const Transition& transition) const {
    return View(std::make_shared<TransitionNode>(*this, transition));
}

} // namespace platform::ui
