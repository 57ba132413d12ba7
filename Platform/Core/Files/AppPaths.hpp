#pragma once

#include <filesystem>

namespace platform {

// The per-user folders that stand in for the platform's Application Support and preferences
// folders. Each reads the environment on every call so tests can point them at a temporary
// folder; stores also take explicit files and never need these in tests.
struct AppPaths {
    // $HOME, else the password database's home folder.
    static std::filesystem::path homeDirectory();
    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static std::filesystem::path applicationSupportDirectory();
    // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    static std::filesystem::path configDirectory();
    // $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
    static std::filesystem::path cacheDirectory();
    // applicationSupportDirectory()/Ruvazevu: the folder every app of the suite shares.
    static std::filesystem::path suiteDirectory();
};

} // namespace platform
