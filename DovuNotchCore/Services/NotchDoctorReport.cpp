#include "DovuNotchCore/Services/NotchDoctorReport.hpp"

#include "DovuNotchCore/Models/NotchJson.hpp"

#include <algorithm>
#include <limits>

namespace notch {
namespace {

int countOf(const std::vector<NotchDoctorCheck>& checks, NotchDoctorSeverity status) {
    return static_cast<int>(
        std::count_if(checks.begin(), checks.end(), [&](const auto& check) { return check.status == status; }));
}

int count(const nlohmann::json& fields, std::string_view key) {
    const auto value = json_field::integer(json_field::require(fields, key), key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw NotchDecodeError("\"" + std::string(key) + "\" is out of range");
    }
    return static_cast<int>(value);
}

} // namespace

nlohmann::json NotchDoctorCheck::encode() const {
    nlohmann::json json{{"id", id}, {"title", title}, {"status", rawValue(status)}, {"detail", detail}};
    if (remediation) {
        json["remediation"] = *remediation;
    }
    if (technicalDetails) {
        json["technicalDetails"] = *technicalDetails;
    }
    return json;
}

platform::Result<NotchDoctorCheck> NotchDoctorCheck::decode(const nlohmann::json& json) {
    return decodeCatching<NotchDoctorCheck>([&] {
        using namespace json_field;
        const auto& fields = object(json, "doctor check");
        return NotchDoctorCheck{string(require(fields, "id"), "id"),
                                string(require(fields, "title"), "title"),
                                json_field::rawValue<NotchDoctorSeverity>(require(fields, "status"), "status"),
                                string(require(fields, "detail"), "detail"),
                                optional(fields, "remediation", string),
                                optional(fields, "technicalDetails", string)};
    });
}

int NotchDoctorReport::passedCount() const {
    return countOf(checks, NotchDoctorSeverity::pass);
}

int NotchDoctorReport::warningCount() const {
    return countOf(checks, NotchDoctorSeverity::warning);
}

int NotchDoctorReport::failedCount() const {
    return countOf(checks, NotchDoctorSeverity::fail);
}

nlohmann::json NotchDoctorReport::encode() const {
    nlohmann::json encodedChecks = nlohmann::json::array();
    for (const auto& check : checks) {
        encodedChecks.push_back(check.encode());
    }
    return {{"overallStatus", rawValue(overallStatus)},
            {"healthScore", healthScore},
            {"summary", summary},
            {"displayCount", displayCount},
            {"shelfItemCount", shelfItemCount},
            {"activeAgentCount", activeAgentCount},
            {"checks", encodedChecks},
            {"checkedAt", platform::IsoDate::format(checkedAt)}};
}

platform::Result<NotchDoctorReport> NotchDoctorReport::decode(const nlohmann::json& json) {
    return decodeCatching<NotchDoctorReport>([&] {
        using namespace json_field;
        const auto& fields = object(json, "doctor report");
        NotchDoctorReport report;
        report.overallStatus =
            json_field::rawValue<NotchDoctorSeverity>(require(fields, "overallStatus"), "overallStatus");
        report.healthScore = count(fields, "healthScore");
        report.summary = string(require(fields, "summary"), "summary");
        report.displayCount = count(fields, "displayCount");
        report.shelfItemCount = count(fields, "shelfItemCount");
        report.activeAgentCount = count(fields, "activeAgentCount");
        const auto& checks = require(fields, "checks");
        if (!checks.is_array()) {
            throw NotchDecodeError("\"checks\" is not an array");
        }
        for (const auto& record : checks) {
            auto check = NotchDoctorCheck::decode(record);
            if (!check) {
                throw NotchDecodeError(check.error().message);
            }
            report.checks.push_back(std::move(check.value()));
        }
        const auto checkedAt = platform::IsoDate::parse(string(require(fields, "checkedAt"), "checkedAt"));
        if (!checkedAt) {
            throw NotchDecodeError("\"checkedAt\" is not an ISO 8601 date");
        }
        report.checkedAt = *checkedAt;
        return report;
    });
}

} // namespace notch
