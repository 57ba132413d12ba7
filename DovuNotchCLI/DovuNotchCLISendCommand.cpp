#include "DovuNotchCLI/DovuNotchCLICommands.hpp"

#include "ViruVor/System/DovuAsciiCase.hpp"

#include <algorithm>
#include <array>

namespace notch {
namespace {

constexpr std::array<std::string_view, 3> islandActions{"toggle", "expand", "collapse"};
constexpr std::array<std::string_view, 4> tabActions{"suite", "media", "shelf", "mirror"};

bool isOneOf(const auto& actions, const std::string& action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

} // namespace

int DovuNotchCLICommands::send(const DovuNotchCLIContext& context) {
    if (context.args.size() < 2) {
        return context.fail("Usage: orvonotch send <toggle|expand|collapse|tab>");
    }
    const auto action = dovu::lowercasedAscii(context.args[1]);
    std::string url;
    if (isOneOf(islandActions, action)) {
        url = "orvonotch://" + action;
    } else if (isOneOf(tabActions, action)) {
        url = "orvonotch://tab?name=" + action;
    } else {
        return context.fail("Unsupported action '" + action +
                            "'. Allowed: toggle, expand, collapse, suite, media, shelf, mirror");
    }

    bool ok = false;
    // A running app takes the URL at once, whatever the desktop knows of the scheme; otherwise
    // the desktop's opener starts the app with it.
    if (const auto handedOver = context.environment.handOverURL(url);
        handedOver || handedOver.error().code != "no-instance") {
        ok = handedOver.hasValue();
        if (!ok) {
            context.printError("DovuNotch: " + handedOver.error().message);
        }
    } else {
        const auto opened = context.environment.openURL(url);
        if (!opened && opened.error().kind() != dovu::DovuProcessError::Kind::nonZeroExit) {
            return context.fail("Failed to dispatch URL command: " +
                                opened.error().errorDescription(dovu::DovuLanguage::en));
        }
        ok = opened.hasValue();
        if (!ok) {
            // What the opener said, as it would have shown on an inherited standard error.
            context.printError("xdg-open: " + opened.error().errorDescription(dovu::DovuLanguage::en));
        }
    }
    const auto summary = (ok ? "Dispatched " : "Failed to dispatch ") + url;
    if (context.json) {
        context.printJson({{"ok", ok}, {"summary", summary}, {"url", url}});
    } else {
        context.printLine(summary);
    }
    return ok ? DovuNotchCLIContext::success : DovuNotchCLIContext::failure;
}

} // namespace notch
