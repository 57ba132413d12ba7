#pragma once

#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <string_view>
#include <sys/types.h>

namespace platform::ui {

// The full-screen windows in a report of our KWin script: a JSON array with one object per
// full-screen window (x, y, width and height of its frame in KWin's pixels, its program's pid,
// and whether it is shown: not minimised, on the current workspace). Frames in points of `screen`.
// Empty when the text is no such array.
std::vector<DesktopWindow> kwinFullScreenWindows(std::string_view report, const ScreenDescription& screen,
                                                 pid_t ownPid);

} // namespace platform::ui
