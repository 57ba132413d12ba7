#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Small self-contained JavaScript programs a host's web view evaluates in a page so that an agent
// can see and drive it, and the readers of their results. Each program is "(function() {...})();"
// whose completion value is the JSON text of its result; every text parameter is embedded as a
// JSON string literal, so a page program never sees raw parameter text.
struct DovuWebPageAgentBridge {
    static std::string jsonStringLiteral(std::string_view text);

    // Lists the visible interactive elements under references "@e1", "@e2", ... and the page text,
    // or with `diff` what changed since the previous snapshot of the same address.
    static std::string snapshotScript(int maxNodes, int maxTextChars, std::string_view mode, bool diff);
    // The compact text shown to the model; text that is not a JSON object comes back unchanged.
    static std::string formatCompactSnapshot(std::string_view json);

    static std::string inspectTargetScript(std::string_view target);
    static std::string clickScript(std::string_view target, const std::optional<std::string>& label);
    static std::string fillScript(std::string_view target, std::string_view value,
                                  const std::optional<std::string>& label);
    static std::string pressKeyScript(std::string_view key);
    static std::string scrollScript(std::string_view direction, int amount);
    static std::string extractTextScript(int maxChars);

    // Whether an action would send, pay, order, delete, block or report something.
    static bool isRiskyAction(std::string_view target, const std::optional<std::string>& label,
                              const std::optional<std::string>& resolvedElementText);
};

} // namespace dovu
