#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "Platform/UI/Camera/Camera.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

// The camera of a module loaded when the camera is first started or asked for access, so that
// an app that never shows the mirror holds none of the multimedia stack behind it (libraries
// and threads). The module stays loaded for the rest of the process. One that cannot be loaded
// leaves a camera that never runs, said once in the log.
class LoadableCamera final : public Camera {
public:
    using Log = std::function<void(const std::string&)>;

    LoadableCamera(std::filesystem::path module, MainQueue& mainQueue, Log log);
    ~LoadableCamera() override;
    LoadableCamera(const LoadableCamera&) = delete;
    LoadableCamera& operator=(const LoadableCamera&) = delete;

    CameraAuthorization authorization() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    void start(std::function<void(bool running)> completion) override;
    void stop() override;
    bool isRunning() const override;
    Bitmap latestFrame() const override;
    [[nodiscard]] Subscription onFrame(std::function<void()> observer) override;

private:
    // Loads the module on the first call; null when it cannot be loaded.
    Camera* backend();

    std::filesystem::path m_module;
    MainQueue& m_mainQueue;
    Log m_log;
    bool m_triedLoading = false;
    ChangeSignal m_frames;
    std::unique_ptr<Camera> m_backend;
    Subscription m_backendFrames;
};

} // namespace platform::ui
