#pragma once

#include <string>

namespace dovu {

// Why a feedback message was not sent. The description follows the current interface language
// each time it is read.
class DovuFeedbackError {
public:
    enum class Case {
        tooManyScreenshots,
        screenshotTooLarge,
        serverRejected,
        networkFailure,
        invalidEndpoint,
        invalidEmail,
        messageTooShort
    };

    static DovuFeedbackError tooManyScreenshots(int max) { return {Case::tooManyScreenshots, max, {}}; }
    static DovuFeedbackError screenshotTooLarge(int maxMB) { return {Case::screenshotTooLarge, maxMB, {}}; }
    static DovuFeedbackError serverRejected(std::string message) {
        return {Case::serverRejected, 0, std::move(message)};
    }
    static DovuFeedbackError networkFailure(std::string detail) { return {Case::networkFailure, 0, std::move(detail)}; }
    static DovuFeedbackError invalidEndpoint() { return {Case::invalidEndpoint, 0, {}}; }
    static DovuFeedbackError invalidEmail() { return {Case::invalidEmail, 0, {}}; }
    static DovuFeedbackError messageTooShort() { return {Case::messageTooShort, 0, {}}; }

    Case kind() const { return m_case; }
    int limit() const { return m_limit; }
    const std::string& detail() const { return m_detail; }
    std::string errorDescription() const;

    bool operator==(const DovuFeedbackError&) const = default;

private:
    DovuFeedbackError(Case kind, int limit, std::string detail)
        : m_case(kind), m_limit(limit), m_detail(std::move(detail)) {}

    Case m_case;
    int m_limit;
    std::string m_detail;
};

} // namespace dovu
