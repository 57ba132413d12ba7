#pragma once

#include "Platform/Core/Desktop/Clipboard.hpp"

namespace platform {

// The application's clipboard through QGuiApplication; needs a running Qt application.
class QtClipboard final : public Clipboard {
public:
    bool setFileUrls(const std::vector<std::string>& urls) override;
    std::vector<std::string> fileUrls() const override;
    bool setText(const std::string& text) override;
    std::optional<std::string> text() const override;
    bool setImagePng(const std::vector<std::uint8_t>& png) override;
    std::optional<std::vector<std::uint8_t>> imagePng() const override;
};

} // namespace platform
