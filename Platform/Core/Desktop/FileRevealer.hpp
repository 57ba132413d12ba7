#pragma once

#include <filesystem>

namespace platform {

// Shows a file selected in the desktop's file manager (stands in for the platform's workspace
// "select file in Finder").
class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // False when neither the file manager nor the folder fallback could be reached.
    virtual bool reveal(const std::filesystem::path& file) = 0;
};

} // namespace platform
