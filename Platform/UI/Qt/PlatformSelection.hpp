#pragma once

namespace platform::ui {

// Call before the Qt application is made: under a Wayland session, asks Qt for its X11 plugin
// (XWayland) so panels can be placed and stacked; a platform chosen by the user stays.
void preferX11Platform();

} // namespace platform::ui
