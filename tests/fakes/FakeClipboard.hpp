#pragma once

#include "Platform/Core/Desktop/Clipboard.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fakes {

// Keeps what was last put on it, one kind at a time as a real clipboard does; `writes` counts
// the calls. `image` is returned as the clipboard's PNG, whatever it holds.
class FakeClipboard final : public platform::Clipboard {
public:
    bool setFileUrls(const std::vector<std::string>& urls) override {
        replace();
        contents = urls;
        return true;
    }
    std::vector<std::string> fileUrls() const override { return contents; }

    bool setText(const std::string& value) override {
        replace();
        plainText = value;
        return true;
    }
    std::optional<std::string> text() const override { return plainText; }

    bool setImagePng(const std::vector<std::uint8_t>& png) override {
        replace();
        image = png;
        return true;
    }
    std::optional<std::vector<std::uint8_t>> imagePng() const override { return image; }

    std::vector<std::string> contents;
    std::optional<std::string> plainText;
    std::optional<std::vector<std::uint8_t>> image;
    int writes = 0;

private:
    void replace() {
        ++writes;
        contents.clear();
        plainText.reset();
        image.reset();
    }
};

} // namespace fakes
