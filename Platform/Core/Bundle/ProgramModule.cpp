#include "Platform/Core/Bundle/ProgramModule.hpp"

#include "Platform/Core/Bundle/ProgramBundle.hpp"

#include <dlfcn.h>

namespace platform {

std::filesystem::path ProgramModule::path(const std::string& fileName) {
    const auto bundle = ProgramBundle::current();
    std::error_code error;
    if (std::filesystem::is_regular_file(bundle.infoPlistPath(), error)) {
        return bundle.contentsDirectory() / "PlugIns" / fileName;
    }
    return std::filesystem::path(DOVU_BUILD_PLUGINS) / fileName;
}

void* ProgramModule::open(const std::string& fileName, const char* entry, std::string& failure) {
    const auto file = path(fileName);
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* address = handle != nullptr ? ::dlsym(handle, entry) : nullptr;
    if (address == nullptr) {
        const char* reason = ::dlerror();
        failure = "cannot load " + file.string() + ": " + (reason != nullptr ? reason : "no calls in it");
    }
    return address;
}

} // namespace platform
