#include "DovuNotchCore/Services/NotchMediaAction.hpp"

namespace notch {

std::string_view rawValue(NotchMediaAction action) {
    switch (action) {
    case NotchMediaAction::playPause:
        return "playPause";
    case NotchMediaAction::nextTrack:
        return "nextTrack";
    case NotchMediaAction::previousTrack:
        return "previousTrack";
    }
    return "playPause";
}

std::optional<NotchMediaAction> notchMediaActionFromRawValue(std::string_view rawValue) {
    for (const auto action :
         {NotchMediaAction::playPause, NotchMediaAction::nextTrack, NotchMediaAction::previousTrack}) {
        if (notch::rawValue(action) == rawValue) {
            return action;
        }
    }
    return std::nullopt;
}

} // namespace notch
