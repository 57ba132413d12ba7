#include "DovuNotchCore/Models/NotchMeetingProvider.hpp"

namespace notch {

std::string_view displayName(NotchMeetingProvider provider) {
    switch (provider) {
    case NotchMeetingProvider::zoom:
        return "Zoom";
    case NotchMeetingProvider::googleMeet:
        return "Google Meet";
    case NotchMeetingProvider::teams:
        return "Teams";
    case NotchMeetingProvider::webex:
        return "Webex";
    case NotchMeetingProvider::other:
        return "Calendar";
    }
    return "Calendar";
}

std::string_view symbolName(NotchMeetingProvider provider) {
    switch (provider) {
    case NotchMeetingProvider::zoom:
        return "video.bubble.fill";
    case NotchMeetingProvider::googleMeet:
        return "video.fill";
    case NotchMeetingProvider::teams:
        return "person.2.wave.2.fill";
    case NotchMeetingProvider::webex:
        return "globe.badge.chevron.backward";
    case NotchMeetingProvider::other:
        return "calendar";
    }
    return "calendar";
}

} // namespace notch
