#pragma once

#include "Platform/Core/Desktop/FileRevealer.hpp"

#include <filesystem>

namespace platform {

// Asks the session bus's file manager (org.freedesktop.FileManager1 ShowItems) to select the
// file; without one, opens the containing folder with xdg-open (started directly, no shell).
// Both run on a thread of their own, so the caller never waits for the desktop.
class DbusFileRevealer final : public FileRevealer {
public:
    explicit DbusFileRevealer(std::filesystem::path folderOpener = "/usr/bin/xdg-open");
    bool reveal(const std::filesystem::path& file) override;

private:
    std::filesystem::path m_folderOpener;
};

} // namespace platform
