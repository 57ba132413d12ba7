#pragma once

#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "Platform/Core/Bundle/ProgramBundle.hpp"

namespace platform {

// The running program's bundle and its Info.plist, read once: neither changes while the
// program runs, and views ask for them while rendering.
struct MainBundle {
    static const ProgramBundle& bundle();
    // Empty when the program runs outside a bundle or the file cannot be read.
    static const InfoPlist& info();
};

} // namespace platform
