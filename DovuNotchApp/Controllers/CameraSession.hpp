#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"

#include <functional>

namespace notch {

// Whether the app may use the camera, as the desktop reports it.
enum class CameraAuthorization { notDetermined, restricted, denied, authorized, unknown };

// The default camera's capture session as the mirror sees it. Starts and stops take effect in
// the order they are asked for; a start picks up whatever the default camera is at that moment.
class CameraSession {
public:
    virtual ~CameraSession() = default;

    virtual CameraAuthorization authorization() const = 0;
    // Asks the user when the desktop has a prompt; `completion` may run on any thread.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;
    // `completion` runs exactly once, on any thread, with whether the session runs now.
    virtual void start(std::function<void(bool running)> completion) = 0;
    // Stops the session and lets the camera go; nothing is reported back.
    virtual void stop() = 0;

    // The newest frame as captured (the preview mirrors it), empty while the camera is off.
    virtual platform::ui::Bitmap latestFrame() const = 0;
    // Called on the main thread after latestFrame() changed.
    [[nodiscard]] virtual platform::Subscription onFrame(std::function<void()> observer) = 0;
};

} // namespace notch
