#include "Platform/Core/Calendar/IcalModule.hpp"

#include "Platform/Core/Bundle/ProgramBundle.hpp"

#include <dlfcn.h>

#include <atomic>

namespace platform {
namespace {

constexpr const char* moduleName = "libdovunotch_calendar.so";

struct LoadedModule {
    const IcalModuleCalls* calls = nullptr;
    std::string failure;
};

std::atomic<bool> askedFor{false};

const LoadedModule& loadedModule() {
    // Loaded once, from whichever thread reads first; never closed, as its results hold no
    // pointers into it but its code must outlive every caller.
    static const LoadedModule module = [] {
        askedFor = true;
        LoadedModule loaded;
        const auto file = IcalModule::path();
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto entry = handle != nullptr
                               ? reinterpret_cast<decltype(&dovuIcalModuleCalls)>(::dlsym(handle, icalModuleEntry))
                               : nullptr;
        if (entry == nullptr) {
            const char* reason = ::dlerror();
            loaded.failure = "cannot load " + file.string() + ": " + (reason != nullptr ? reason : "no calls in it");
            return loaded;
        }
        loaded.calls = entry();
        return loaded;
    }();
    return module;
}

} // namespace

const IcalModuleCalls* IcalModule::calls() {
    return loadedModule().calls;
}

const std::string& IcalModule::loadFailure() {
    return loadedModule().failure;
}

bool IcalModule::wasAskedFor() {
    return askedFor;
}

std::filesystem::path IcalModule::path() {
    const auto bundle = ProgramBundle::current();
    std::error_code error;
    if (std::filesystem::is_regular_file(bundle.infoPlistPath(), error)) {
        return bundle.contentsDirectory() / "PlugIns" / moduleName;
    }
    return std::filesystem::path(DOVU_BUILD_PLUGINS) / moduleName;
}

IcalComponentFacts IcalModule::factsOf(const std::string& text) {
    const IcalModuleCalls* module = calls();
    return module != nullptr ? module->factsOf(text) : IcalComponentFacts{};
}

std::vector<std::string> IcalModule::eventsOf(const std::string& text) {
    const IcalModuleCalls* module = calls();
    return module != nullptr ? module->eventsOf(text) : std::vector<std::string>{};
}

IcalReadResult IcalCalendarReader::read(std::string_view text, const std::string& calendarTitle, SystemTime from,
                                        SystemTime to, const CalendarExpansionLimits& limits) {
    if (const IcalModuleCalls* module = IcalModule::calls()) {
        return module->read(text, calendarTitle, from, to, limits);
    }
    return {{}, {"no events read: " + IcalModule::loadFailure()}};
}

} // namespace platform
