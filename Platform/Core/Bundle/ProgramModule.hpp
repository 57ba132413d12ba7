#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A module of the program's own, opened when it is first needed, so that a program that never
// needs it maps none of it or of the libraries it brings. It lives in the bundle's PlugIns
// folder; a program outside a bundle (tests, benchmarks, fuzzers) finds it in the build's.
// Never closed: its code must outlive every caller.
class ProgramModule {
public:
    static std::filesystem::path path(const std::string& fileName);
    // The module's `entry`; null, with `failure` saying why, when the module cannot be loaded.
    static void* open(const std::string& fileName, const char* entry, std::string& failure);
};

} // namespace platform
