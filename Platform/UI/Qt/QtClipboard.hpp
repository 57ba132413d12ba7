#pragma once

#include "Platform/Core/Desktop/Clipboard.hpp"

namespace platform {

// The application's clipboard through QGuiApplication; needs a running Qt application.
class QtClipboard final : public Clipboard {
public:
    bool setFileUrls(const std::vector<std::string>& urls) override;
};

} // namespace platform
