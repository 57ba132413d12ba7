#pragma once

#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <string_view>
#include <sys/types.h>

namespace platform::ui {

// The full-screen windows in sway's window tree (the JSON of its get_tree reply), with frames in
// points of `screen`: every view whose fullscreen_mode is set, on a workspace or on all outputs,
// hidden when sway does not show it. Windows that are not full screen are left out: a tiled
// window alone on an output without a bar fills it too, and is no full-screen window. Empty when
// the text is no tree.
std::vector<DesktopWindow> swayFullScreenWindows(std::string_view tree, const ScreenDescription& screen, pid_t ownPid);

} // namespace platform::ui
