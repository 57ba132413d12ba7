#pragma once

#include "Platform/UI/Camera/Camera.hpp"

#include <memory>

namespace platform::ui {

// The default camera through Qt Multimedia (a capture session feeding a video sink). Lives on
// the UI thread of a running Qt application; the backend delivers frames on its own threads,
// and only the newest waiting frame is converted, once, on the UI thread.
class QtCamera final : public Camera {
public:
    QtCamera();
    ~QtCamera() override;
    QtCamera(const QtCamera&) = delete;
    QtCamera& operator=(const QtCamera&) = delete;

    CameraAuthorization authorization() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    void start(std::function<void(bool running)> completion) override;
    void stop() override;
    bool isRunning() const override;
    Bitmap latestFrame() const override;
    [[nodiscard]] Subscription onFrame(std::function<void()> observer) override;

private:
    class Session;
    std::unique_ptr<Session> m_session;
};

} // namespace platform::ui
