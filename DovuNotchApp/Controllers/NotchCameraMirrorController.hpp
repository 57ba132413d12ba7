#pragma once

#include "DovuNotchApp/Controllers/CameraSession.hpp"
#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace dovu {
class DovuAppLogger;
}

namespace notch {

enum class NotchCameraState { off, requestingPermission, running, permissionDenied, unavailable };

template <>
struct RawValues<NotchCameraState> {
    static constexpr std::array<std::string_view, 5> names{"off", "requestingPermission", "running", "permissionDenied",
                                                           "unavailable"};
};

// The mirrored camera preview of the "Meet & Cam" tab: asks for access, starts and stops the
// session and publishes its state. A generation counter voids session answers that arrive
// after the user stopped or restarted the mirror. Lives on the main thread.
class NotchCameraMirrorController {
public:
    // `session` and `mainQueue` must outlive the controller; `logger` may be null.
    // `openPrivacySettings` opens the desktop's camera settings (empty: the permission
    // centre's camera pane).
    NotchCameraMirrorController(CameraSession& session, platform::MainQueue& mainQueue,
                                std::shared_ptr<dovu::DovuAppLogger> logger,
                                std::function<void()> openPrivacySettings = {});
    ~NotchCameraMirrorController();
    NotchCameraMirrorController(const NotchCameraMirrorController&) = delete;
    NotchCameraMirrorController& operator=(const NotchCameraMirrorController&) = delete;

    NotchCameraState cameraState() const { return m_cameraState; }
    // Notified after every change of cameraState.
    platform::ChangeSignal& changed() { return m_changed; }
    // What the preview shows.
    CameraSession& session() { return m_session; }
    std::uint64_t startGeneration() const { return m_startGeneration; }

    void startPreview();
    void stopPreview();
    // Follows a change of the camera permission made in the desktop's settings, and lets a
    // camera that was unavailable be checked again.
    void refreshPermissionState();
    void openCameraPrivacySettings();

private:
    void launchHardwareSession(std::uint64_t expectedGeneration);
    void sessionAnswered(std::uint64_t generation, bool running);
    void setCameraState(NotchCameraState state);

    CameraSession& m_session;
    platform::MainQueue& m_mainQueue;
    std::shared_ptr<dovu::DovuAppLogger> m_logger;
    std::function<void()> m_openPrivacySettings;
    NotchCameraState m_cameraState = NotchCameraState::off;
    std::uint64_t m_startGeneration = 0;
    // Whether the newest session request was a start: a late session is stopped only when it
    // was not, so a stop queued behind a newer start cannot switch the camera off again.
    bool m_wantsRunning = false;
    platform::ChangeSignal m_changed;
    // Tasks posted to the main queue reach the controller through this, weakly.
    std::shared_ptr<NotchCameraMirrorController*> m_self;
};

} // namespace notch
