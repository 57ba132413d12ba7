#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dovu {

// How much of a host app's interface is shown; the host owns the current mode.
enum class DovuExperienceMode : std::uint8_t { easy, pro, ultra };

inline constexpr std::array<DovuExperienceMode, 3> allExperienceModes{DovuExperienceMode::easy, DovuExperienceMode::pro,
                                                                      DovuExperienceMode::ultra};
inline constexpr std::array<DovuExperienceMode, 2> twoTierExperienceModes{DovuExperienceMode::easy,
                                                                          DovuExperienceMode::pro};
inline constexpr std::array<DovuExperienceMode, 3> threeTierExperienceModes = allExperienceModes;

std::string_view rawValue(DovuExperienceMode mode);
std::optional<DovuExperienceMode> experienceModeFromRawValue(std::string_view name);
std::string_view titleEN(DovuExperienceMode mode);
std::string_view titleTR(DovuExperienceMode mode);
std::string_view symbolName(DovuExperienceMode mode);
std::string title(DovuExperienceMode mode, DovuLanguage language);

inline bool isEasy(DovuExperienceMode mode) {
    return mode == DovuExperienceMode::easy;
}
inline bool isAtLeastPro(DovuExperienceMode mode) {
    return mode != DovuExperienceMode::easy;
}
inline bool isUltra(DovuExperienceMode mode) {
    return mode == DovuExperienceMode::ultra;
}

// The mode after `mode` in `modes` (wrapping), for cycling; an empty list means easy and pro.
DovuExperienceMode next(DovuExperienceMode mode, std::span<const DovuExperienceMode> modes);
// The mode to use when only `modes` are offered.
DovuExperienceMode clamped(DovuExperienceMode mode, std::span<const DovuExperienceMode> modes);

void to_json(nlohmann::json& json, DovuExperienceMode mode);
void from_json(const nlohmann::json& json, DovuExperienceMode& mode);

} // namespace dovu
