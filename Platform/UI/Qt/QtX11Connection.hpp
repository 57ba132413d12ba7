#pragma once

struct xcb_connection_t;

namespace platform::ui {

// The X connection Qt's windows live on; none off X11.
xcb_connection_t* qtX11Connection();

} // namespace platform::ui
