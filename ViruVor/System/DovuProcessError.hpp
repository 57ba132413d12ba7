#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace dovu {

// Why a child-process run did not give a result, or why a caller judged it a failure.
class DovuProcessError {
public:
    enum class Kind { binaryNotFound, nonZeroExit, cancelled, timedOut, launchFailed };

    static DovuProcessError binaryNotFound(std::string name);
    static DovuProcessError nonZeroExit(std::int32_t code, std::string standardError);
    static DovuProcessError cancelled();
    static DovuProcessError timedOut(std::chrono::milliseconds limit);
    static DovuProcessError launchFailed(platform::Error error);

    Kind kind() const { return m_kind; }
    // The executable name of binaryNotFound.
    const std::string& name() const { return m_text; }
    // The exit code of nonZeroExit.
    std::int32_t code() const { return m_code; }
    std::chrono::milliseconds limit() const { return m_limit; }

    // In `language`, or the current interface language.
    std::string errorDescription(std::optional<DovuLanguage> language = std::nullopt) const;

    bool operator==(const DovuProcessError&) const = default;

private:
    DovuProcessError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    // The name, the standard error text or the launch error's message.
    std::string m_text;
    std::int32_t m_code = 0;
    std::chrono::milliseconds m_limit{0};
};

} // namespace dovu
