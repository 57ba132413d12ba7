#include "ViruVor/System/DovuLaunchAtLogin.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"

namespace dovu {
namespace {

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

platform::AutostartEntry DovuLaunchAtLogin::entryForMainApp() {
    const auto& bundle = platform::MainBundle::bundle();
    const auto& info = platform::MainBundle::info();
    const std::string program = bundle.executablePath().filename().string();
    auto identifier = info.string("CFBundleIdentifier").value_or("");
    if (!isPlainFileName(identifier)) {
        identifier = "com.ruvazevu." + program;
    }
    const auto name = info.string("CFBundleName").value_or(program);
    return platform::AutostartEntry(platform::AutostartEntry::autostartDirectory() / (identifier + ".desktop"), name,
                                    bundle.executablePath());
}

bool DovuLaunchAtLogin::isEnabled() {
    return entryForMainApp().isEnabled();
}

bool DovuLaunchAtLogin::setEnabled(bool enabled) {
    return entryForMainApp().setEnabled(enabled).hasValue();
}

} // namespace dovu
