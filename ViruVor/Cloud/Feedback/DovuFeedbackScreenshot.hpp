#pragma once

#include "Platform/Core/Identity/Uuid.hpp"

#include <string>

namespace dovu {

// One image attached to a feedback message, sent byte for byte.
struct DovuFeedbackScreenshot {
    platform::Uuid id = platform::Uuid::random();
    std::string filename;
    std::string mimeType;
    std::string data;

    // The byte count in decimal units ("1.2 MB").
    std::string formattedSize() const;
};

} // namespace dovu
