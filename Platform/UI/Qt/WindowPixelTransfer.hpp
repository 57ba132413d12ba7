#pragma once

namespace platform::ui {

// Qt hands a window's pixels to the X server through shared memory, and before painting over
// pixels it handed over it waits a round trip for the server to have read them. A window that
// repaints one small rectangle many times a second (a playing waveform) pays that wait on every
// frame, where sending the few kilobytes over the connection costs less, for the app and for the
// server. While one of these lives, the application object made connects that way; programs the
// app starts later do not inherit the choice. A choice of the user's own is left as it is.
class WindowPixelTransfer {
public:
    WindowPixelTransfer();
    ~WindowPixelTransfer();
    WindowPixelTransfer(const WindowPixelTransfer&) = delete;
    WindowPixelTransfer& operator=(const WindowPixelTransfer&) = delete;

private:
    bool m_chosen = false;
};

} // namespace platform::ui
