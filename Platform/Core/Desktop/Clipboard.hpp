#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The desktop's clipboard (the platform's general pasteboard). Every write replaces what was
// there. Call on the main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // File URLs ("file:///..."), offered as text/uri-list and in the file managers' own form,
    // x-special/gnome-copied-files, so that they paste as files there.
    virtual bool setFileUrls(const std::vector<std::string>& urls) = 0;
    // The file URLs on the clipboard, in their order; empty when it holds none.
    virtual std::vector<std::string> fileUrls() const = 0;

    // UTF-8 text, offered as plain text.
    virtual bool setText(const std::string& text) = 0;
    // The clipboard's plain text; none when it holds no text.
    virtual std::optional<std::string> text() const = 0;

    // An image given as the bytes of a PNG file, offered as image/png (and as an image to
    // programs that ask for other types); false when the bytes are not a PNG image.
    virtual bool setImagePng(const std::vector<std::uint8_t>& png) = 0;
    // The clipboard's image as PNG bytes: image/png data unchanged when present and not empty,
    // else image/tiff data or any other image the clipboard holds, converted; none otherwise.
    virtual std::optional<std::vector<std::uint8_t>> imagePng() const = 0;
};

} // namespace platform
