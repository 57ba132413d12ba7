#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "Platform/Core/Result.hpp"
#include "Platform/Core/Time/IsoDate.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace notch {

// Best to worst; a report's overall status is the worst of its checks.
enum class NotchDoctorSeverity { pass, warning, fail };

template <>
struct RawValues<NotchDoctorSeverity> {
    static constexpr std::array<std::string_view, 3> names{"pass", "warning", "fail"};
};

// One self-check's outcome; identified by `id`.
struct NotchDoctorCheck {
    std::string id;
    std::string title;
    NotchDoctorSeverity status = NotchDoctorSeverity::pass;
    std::string detail;
    std::optional<std::string> remediation;
    std::optional<std::string> technicalDetails; // space-separated key=value facts

    // The two optional keys only when present.
    nlohmann::json encode() const;
    static platform::Result<NotchDoctorCheck> decode(const nlohmann::json& json);

    bool operator==(const NotchDoctorCheck&) const = default;
};

struct NotchDoctorReport {
    NotchDoctorSeverity overallStatus = NotchDoctorSeverity::pass;
    int healthScore = 100;
    std::string summary;
    int displayCount = 0;
    int shelfItemCount = 0;
    int activeAgentCount = 0;
    std::vector<NotchDoctorCheck> checks;
    platform::SystemTime checkedAt;

    int passedCount() const;
    int warningCount() const;
    int failedCount() const;

    // "checkedAt" as an ISO 8601 date.
    nlohmann::json encode() const;
    static platform::Result<NotchDoctorReport> decode(const nlohmann::json& json);

    bool operator==(const NotchDoctorReport&) const = default;
};

} // namespace notch
