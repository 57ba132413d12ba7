#include "ViruVor/Design/Modes/DovuExperienceMode.hpp"

#include "ViruVor/Design/Tokens/DovuRawValueCoding.hpp"
#include "ViruVor/Localization/DovuText.hpp"

#include <algorithm>

namespace dovu {

std::string_view rawValue(DovuExperienceMode mode) {
    switch (mode) {
    case DovuExperienceMode::easy:
        return "easy";
    case DovuExperienceMode::pro:
        return "pro";
    case DovuExperienceMode::ultra:
        return "ultra";
    }
    return "easy";
}

std::optional<DovuExperienceMode> experienceModeFromRawValue(std::string_view name) {
    return caseNamed(allExperienceModes, name);
}

std::string_view titleEN(DovuExperienceMode mode) {
    switch (mode) {
    case DovuExperienceMode::easy:
        return "Easy";
    case DovuExperienceMode::pro:
        return "Pro";
    case DovuExperienceMode::ultra:
        return "Ultra";
    }
    return "Easy";
}

std::string_view titleTR(DovuExperienceMode mode) {
    return mode == DovuExperienceMode::easy ? "Kolay" : titleEN(mode);
}

std::string_view symbolName(DovuExperienceMode mode) {
    switch (mode) {
    case DovuExperienceMode::easy:
        return "leaf.fill";
    case DovuExperienceMode::pro:
        return "sparkles";
    case DovuExperienceMode::ultra:
        return "flame.fill";
    }
    return "leaf.fill";
}

std::string title(DovuExperienceMode mode, DovuLanguage language) {
    return dovuText(titleEN(mode), titleTR(mode), std::nullopt, language);
}

DovuExperienceMode next(DovuExperienceMode mode, std::span<const DovuExperienceMode> modes) {
    if (modes.empty()) {
        modes = twoTierExperienceModes;
    }
    const auto found = std::find(modes.begin(), modes.end(), mode);
    if (found == modes.end()) {
        return modes.front();
    }
    const auto after = std::next(found);
    return after == modes.end() ? modes.front() : *after;
}

DovuExperienceMode clamped(DovuExperienceMode mode, std::span<const DovuExperienceMode> modes) {
    const auto offered = [&](DovuExperienceMode candidate) {
        return std::find(modes.begin(), modes.end(), candidate) != modes.end();
    };
    if (offered(mode)) {
        return mode;
    }
    if (mode == DovuExperienceMode::ultra && offered(DovuExperienceMode::pro)) {
        return DovuExperienceMode::pro;
    }
    return modes.empty() ? DovuExperienceMode::easy : modes.front();
}

void to_json(nlohmann::json& json, DovuExperienceMode mode) {
    json = rawValue(mode);
}

void from_json(const nlohmann::json& json, DovuExperienceMode& mode) {
    mode = decodeCase(json, allExperienceModes, "experience mode");
}

} // namespace dovu
