#pragma once

#include <filesystem>

namespace platform {

// Shows a file selected in the desktop's file manager (stands in for the platform's workspace
// "select file in Finder").
class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Asks without waiting for the answer. False when neither the file manager nor the folder
    // fallback can be reached.
    virtual bool reveal(const std::filesystem::path& file) = 0;
};

} // namespace platform
