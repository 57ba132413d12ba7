#include "Platform/Core/Files/AppPaths.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

} // namespace

std::filesystem::path AppPaths::homeDirectory() {
    if (auto home = absoluteFromEnvironment("HOME"); !home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

std::filesystem::path AppPaths::applicationSupportDirectory() {
    if (auto data = absoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) {
        return data;
    }
    return homeDirectory() / ".local" / "share";
}

std::filesystem::path AppPaths::configDirectory() {
    if (auto config = absoluteFromEnvironment("XDG_CONFIG_HOME"); !config.empty()) {
        return config;
    }
    return homeDirectory() / ".config";
}

std::filesystem::path AppPaths::cacheDirectory() {
    if (auto cache = absoluteFromEnvironment("XDG_CACHE_HOME"); !cache.empty()) {
        return cache;
    }
    return homeDirectory() / ".cache";
}

std::filesystem::path AppPaths::suiteDirectory() {
    return applicationSupportDirectory() / "Ruvazevu";
}

} // namespace platform
