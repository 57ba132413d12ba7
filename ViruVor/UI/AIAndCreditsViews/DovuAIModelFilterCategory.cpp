#include "ViruVor/UI/AIAndCreditsViews/DovuAIModelFilterCategory.hpp"

#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

std::string_view DovuAIModelFilterCategory::rawValue() const {
    switch (m_value) {
    case all:
        return "all";
    case ruvazevu:
        return "ruvazevu";
    case cloud:
        return "cloud";
    case local:
        return "local";
    case installed:
        return "installed";
    case reasoning:
        return "reasoning";
    case vision:
        return "vision";
    }
    return "all";
}

std::optional<DovuAIModelFilterCategory> DovuAIModelFilterCategory::fromRawValue(std::string_view text) {
    for (const auto category : allCases()) {
        if (category.rawValue() == text) {
            return category;
        }
    }
    return std::nullopt;
}

const std::array<DovuAIModelFilterCategory, 7>& DovuAIModelFilterCategory::allCases() {
    static const std::array<DovuAIModelFilterCategory, 7> cases{all,       ruvazevu,  cloud, local,
                                                                installed, reasoning, vision};
    return cases;
}

std::string DovuAIModelFilterCategory::title(DovuLanguage language) const {
    switch (m_value) {
    case all:
        return dovuText("All", "Tümü", std::nullopt, language);
    case ruvazevu:
        return "Ruvazevu";
    case cloud:
        return dovuText("Cloud", "Bulut", std::nullopt, language);
    case local:
        return dovuText("Local", "Yerel", std::nullopt, language);
    case installed:
        return dovuText("Installed", "Yüklü", std::nullopt, language);
    case reasoning:
        return dovuText("Reasoning", "Akıl Yürütme", std::nullopt, language);
    case vision:
        return dovuText("Vision", "Görsel", std::nullopt, language);
    }
    return {};
}

} // namespace dovu
