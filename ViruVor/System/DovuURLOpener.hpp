#pragma once

#include "ViruVor/System/DovuProcessError.hpp"

#include <string>

namespace dovu {

// Hands a URL (a web page, an orvonotch:// command, a file) to the desktop's opener,
// `xdg-open`, started without a shell. Blocks until the opener returns: call it off the UI
// thread.
struct DovuURLOpener {
    // binaryNotFound when the desktop has no opener, nonZeroExit when it refused the URL.
    static platform::Result<void, DovuProcessError> open(const std::string& url);
};

} // namespace dovu
