#include "ViruVor/System/DovuProcessError.hpp"

#include "Platform/Core/Text/Trimming.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {
namespace {

std::string secondsText(std::chrono::milliseconds limit) {
    const auto tenths = (limit.count() + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

DovuProcessError DovuProcessError::binaryNotFound(std::string name) {
    DovuProcessError error(Kind::binaryNotFound);
    error.m_text = std::move(name);
    return error;
}

DovuProcessError DovuProcessError::nonZeroExit(std::int32_t code, std::string standardError) {
    DovuProcessError error(Kind::nonZeroExit);
    error.m_code = code;
    error.m_text = std::move(standardError);
    return error;
}

DovuProcessError DovuProcessError::cancelled() {
    return DovuProcessError(Kind::cancelled);
}

DovuProcessError DovuProcessError::timedOut(std::chrono::milliseconds limit) {
    DovuProcessError error(Kind::timedOut);
    error.m_limit = limit;
    return error;
}

DovuProcessError DovuProcessError::launchFailed(platform::Error launchError) {
    DovuProcessError error(Kind::launchFailed);
    error.m_text = std::move(launchError.message);
    return error;
}

std::string DovuProcessError::errorDescription(std::optional<DovuLanguage> language) const {
    switch (m_kind) {
    case Kind::binaryNotFound:
        return dovuText("Required executable '" + m_text + "' was not found.",
                        "Gerekli '" + m_text + "' aracı bulunamadı.", std::nullopt, language);
    case Kind::nonZeroExit: {
        auto text = platform::trimmed(m_text);
        return text.empty() ? "Process exited with code " + std::to_string(m_code) + "." : text;
    }
    case Kind::cancelled:
        return dovuText("Operation cancelled.", "İşlem iptal edildi.", std::nullopt, language);
    case Kind::timedOut:
        return dovuText("Process timed out after " + secondsText(m_limit) + " s.",
                        "İşlem " + secondsText(m_limit) + " sn sonra zaman aşımına uğradı.", std::nullopt, language);
    case Kind::launchFailed:
        return m_text;
    }
    return m_text;
}

} // namespace dovu
