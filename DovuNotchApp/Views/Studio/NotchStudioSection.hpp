#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace notch {

// The studio's sidebar rows, in their order.
enum class NotchStudioSection { general, ecosystem, shelfAndPrivacy, versionAndLogs };

inline constexpr std::array<NotchStudioSection, 4> allStudioSections{
    NotchStudioSection::general, NotchStudioSection::ecosystem, NotchStudioSection::shelfAndPrivacy,
    NotchStudioSection::versionAndLogs};

std::string_view rawValue(NotchStudioSection section);
std::optional<NotchStudioSection> studioSectionFromRawValue(std::string_view raw);

} // namespace notch
