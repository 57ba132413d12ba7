#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"

#include <functional>

namespace platform::ui {

// Whether the user lets the app use the camera, as the system's privacy setting says.
enum class CameraAuthorization { notDetermined, restricted, denied, authorized };

// The desktop's default camera. Every call and every callback happens on the UI thread;
// opening the device and its answers are asynchronous, so nothing here blocks that thread.
class Camera {
public:
    virtual ~Camera() = default;

    // Linux has no camera permission prompt: a desktop backend answers `authorized` and lets
    // the device itself refuse (no device, busy, no read access), which start() reports.
    virtual CameraAuthorization authorization() const = 0;
    // Asks the user for access; `answer` runs later, once, on the UI thread.
    virtual void requestAccess(std::function<void(bool granted)> answer) = 0;

    // Opens the default camera (chosen anew on every start) and starts its frames. `completion`
    // runs later, once, on the UI thread, with whether the camera is running. Starts and stops
    // take effect in the order they were asked for; a start while running answers true.
    virtual void start(std::function<void(bool running)> completion) = 0;
    // Stops the frames and releases the device. Nothing is reported back; a start still
    // pending answers false.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // The newest frame as captured (not mirrored), empty before the first frame and after stop().
    virtual Bitmap latestFrame() const = 0;
    // Called on the UI thread after latestFrame() changed (a new frame, or cleared by stop()).
    [[nodiscard]] virtual Subscription onFrame(std::function<void()> observer) = 0;
};

} // namespace platform::ui
