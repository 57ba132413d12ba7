#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace notch {

// The island's tabs; the raw value is the case name.
enum class NotchTab { suite, media, shelf, mirrorCalendar };

template <>
struct RawValues<NotchTab> {
    static constexpr std::array<std::string_view, 4> names{"suite", "media", "shelf", "mirrorCalendar"};
};

std::string title(NotchTab tab, dovu::DovuLanguage language);
std::string_view symbolName(NotchTab tab);

// The lenient tab words of the orvonotch:// URLs ("Music", " drop\n", "calendar", ...).
std::optional<NotchTab> notchTabFromQueryValue(std::string_view value);

} // namespace notch
