#include "Platform/Core/Calendar/IcalModule.hpp"

#include "Platform/Core/Bundle/ProgramModule.hpp"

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
    // Loaded once, from whichever thread reads first; its results hold no pointers into it.
    static const LoadedModule module = [] {
        askedFor = true;
        LoadedModule loaded;
        if (void* entry = ProgramModule::open(moduleName, icalModuleEntry, loaded.failure)) {
            loaded.calls = reinterpret_cast<decltype(&dovuIcalModuleCalls)>(entry)();
        }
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
    return ProgramModule::path(moduleName);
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
