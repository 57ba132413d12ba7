#pragma once

#include "Platform/Core/Identity/Uuid.hpp"
#include "Platform/Core/Result.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandKind.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// The one cross-app command record, written to a target's slot file and read back by the
// target; also read by sibling apps of other builds, so its keys are a wire format.
struct DovuSuiteCommandEnvelope {
    platform::Uuid id;
    std::chrono::sys_seconds timestamp;
    DovuSuiteApp sourceApp;
    DovuSuiteApp targetApp;
    DovuSuiteCommandKind kind;
    std::optional<std::int32_t> targetPID;
    std::optional<std::string> targetName;
    std::optional<std::string> payload;

    bool operator==(const DovuSuiteCommandEnvelope&) const = default;

    // One compact JSON object; absent optional fields leave their key out.
    std::string encode() const;
    // Strict: the five mandatory keys present with the right types, known apps and kind, a
    // whole-second internet date-time and a hyphenated UUID. Keys it does not declare are
    // ignored; a null optional key counts as absent.
    static platform::Result<DovuSuiteCommandEnvelope> decode(std::string_view json);
};

} // namespace dovu
