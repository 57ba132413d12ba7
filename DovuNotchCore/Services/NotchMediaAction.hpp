#pragma once

#include <optional>
#include <string_view>

namespace notch {

// A transport command of the media tab.
enum class NotchMediaAction { playPause, nextTrack, previousTrack };

// "playPause", "nextTrack", "previousTrack".
std::string_view rawValue(NotchMediaAction action);
std::optional<NotchMediaAction> notchMediaActionFromRawValue(std::string_view rawValue);

} // namespace notch
