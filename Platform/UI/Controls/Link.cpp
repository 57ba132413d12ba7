#include "Platform/UI/Controls/Link.hpp"

#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/Shape.hpp"

namespace platform::ui {

const EnvironmentKey<OpenUrlAction> openUrlKey{nullptr};

namespace {

constexpr Color linkColor = Color::hex(0x0A84FF);

} // namespace

View Link(std::string title, std::string url) {
    return Link(Text(std::move(title)).foreground(linkColor), std::move(url));
}

View Link(View label, std::string url) {
    auto open = [url = std::move(url)](const Rect&, const EnvironmentValues& environment) {
        if (const OpenUrlAction& openUrl = environment[openUrlKey]) {
            openUrl(url);
        }
    };
    return View(
               std::make_shared<ButtonNode>(label.contentShape(Rectangle()), ButtonNode::PlacedAction(std::move(open))))
        .accessibilityRole(AccessibilityRole::link);
}

} // namespace platform::ui
