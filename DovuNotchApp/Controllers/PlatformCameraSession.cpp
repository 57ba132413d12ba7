#include "DovuNotchApp/Controllers/PlatformCameraSession.hpp"

namespace notch {

CameraAuthorization PlatformCameraSession::authorization() const {
    switch (m_camera.authorization()) {
    case platform::ui::CameraAuthorization::notDetermined:
        return CameraAuthorization::notDetermined;
    case platform::ui::CameraAuthorization::restricted:
        return CameraAuthorization::restricted;
    case platform::ui::CameraAuthorization::denied:
        return CameraAuthorization::denied;
    case platform::ui::CameraAuthorization::authorized:
        return CameraAuthorization::authorized;
    }
    return CameraAuthorization::unknown;
}

void PlatformCameraSession::requestAccess(std::function<void(bool granted)> completion) {
    m_camera.requestAccess(std::move(completion));
}

void PlatformCameraSession::start(std::function<void(bool running)> completion) {
    m_camera.start(std::move(completion));
}

void PlatformCameraSession::stop() {
    m_camera.stop();
}

platform::ui::Bitmap PlatformCameraSession::latestFrame() const {
    return m_camera.latestFrame();
}

platform::Subscription PlatformCameraSession::onFrame(std::function<void()> observer) {
    return m_camera.onFrame(std::move(observer));
}

} // namespace notch
