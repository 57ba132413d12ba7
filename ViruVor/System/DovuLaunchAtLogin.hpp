#pragma once

#include "Platform/Core/Login/AutostartEntry.hpp"

namespace dovu {

// Starting the running app when the user logs in, as an XDG autostart entry named after the
// app's bundle identifier.
struct DovuLaunchAtLogin {
    static platform::AutostartEntry entryForMainApp();

    static bool isEnabled();
    // True on success; a failure is reported only as false.
    static bool setEnabled(bool enabled);
};

} // namespace dovu
