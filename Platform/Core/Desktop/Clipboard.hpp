#pragma once

#include <string>
#include <vector>

namespace platform {

// The desktop's clipboard (the platform's general pasteboard). Call on the main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with file URLs ("file:///..."), offered as text/uri-list.
    virtual bool setFileUrls(const std::vector<std::string>& urls) = 0;
};

} // namespace platform
