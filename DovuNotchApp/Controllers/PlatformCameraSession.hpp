#pragma once

#include "DovuNotchApp/Controllers/CameraSession.hpp"
#include "Platform/UI/Camera/Camera.hpp"

namespace notch {

// The mirror's session on the desktop's default camera.
class PlatformCameraSession final : public CameraSession {
public:
    // `camera` must outlive the session.
    explicit PlatformCameraSession(platform::ui::Camera& camera) : m_camera(camera) {}

    CameraAuthorization authorization() const override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    void start(std::function<void(bool running)> completion) override;
    void stop() override;
    platform::ui::Bitmap latestFrame() const override;
    platform::Subscription onFrame(std::function<void()> observer) override;

private:
    platform::ui::Camera& m_camera;
};

} // namespace notch
