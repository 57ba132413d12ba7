#pragma once

#include "DovuNotchCore/Models/NotchMeetingProvider.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace notch {

// A link that joins a meeting, as found (in its own letter case), with its service.
struct ExtractedMeetingLink {
    std::string url;
    NotchMeetingProvider provider = NotchMeetingProvider::other; // never `other` when extracted

    bool operator==(const ExtractedMeetingLink&) const = default;
};

// Finds the link that joins a Zoom, Google Meet, Teams or Webex meeting, by host and path; a
// service's home, help or scheduling page is no meeting link. Pure string work.
struct MeetingLinkExtractor {
    // The first meeting link of the event's URL field, then its location, then its notes.
    static std::optional<ExtractedMeetingLink> extract(const std::optional<std::string>& url,
                                                       const std::optional<std::string>& location,
                                                       const std::optional<std::string>& notes);
    // The first meeting link among the http and https addresses in a free text.
    static std::optional<ExtractedMeetingLink> extract(std::string_view text);
    // The link with its service when the URL is a meeting link.
    static std::optional<ExtractedMeetingLink> classify(std::string_view url);
};

} // namespace notch
