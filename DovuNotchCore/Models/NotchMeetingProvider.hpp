#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"

#include <string_view>

namespace notch {

// The meeting service of a calendar event; `other` is an event without a recognised one.
enum class NotchMeetingProvider { zoom, googleMeet, teams, webex, other };

template <>
struct RawValues<NotchMeetingProvider> {
    static constexpr std::array<std::string_view, 5> names{"zoom", "googleMeet", "teams", "webex", "other"};
};

// Fixed, untranslated names.
std::string_view displayName(NotchMeetingProvider provider);
std::string_view symbolName(NotchMeetingProvider provider);

} // namespace notch
