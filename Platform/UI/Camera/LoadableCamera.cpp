#include "Platform/UI/Camera/LoadableCamera.hpp"

#include "Platform/UI/Camera/CameraModule.hpp"

#include <dlfcn.h>

#include <utility>

namespace platform::ui {

LoadableCamera::LoadableCamera(std::filesystem::path module, MainQueue& mainQueue, Log log)
    : m_module(std::move(module)), m_mainQueue(mainQueue), m_log(std::move(log)) {}

LoadableCamera::~LoadableCamera() = default;

CameraAuthorization LoadableCamera::authorization() const {
    // What every desktop backend answers (see Camera), so asking needs no module.
    return m_backend ? m_backend->authorization() : CameraAuthorization::authorized;
}

void LoadableCamera::requestAccess(std::function<void(bool granted)> answer) {
    if (Camera* camera = backend()) {
        camera->requestAccess(std::move(answer));
        return;
    }
    // Nothing to refuse: the start that follows reports the camera missing.
    m_mainQueue.post([answer = std::move(answer)] { answer(true); });
}

void LoadableCamera::start(std::function<void(bool running)> completion) {
    if (Camera* camera = backend()) {
        camera->start(std::move(completion));
        return;
    }
    m_mainQueue.post([completion = std::move(completion)] { completion(false); });
}

void LoadableCamera::stop() {
    if (m_backend) {
        m_backend->stop();
    }
}

bool LoadableCamera::isRunning() const {
    return m_backend && m_backend->isRunning();
}

Bitmap LoadableCamera::latestFrame() const {
    return m_backend ? m_backend->latestFrame() : Bitmap();
}

Subscription LoadableCamera::onFrame(std::function<void()> observer) {
    return m_frames.subscribe(std::move(observer));
}

Camera* LoadableCamera::backend() {
    if (std::exchange(m_triedLoading, true)) {
        return m_backend.get();
    }
    // Never closed: the backend's code must outlive the backend and the callbacks it queued.
    void* handle = ::dlopen(m_module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto make =
        handle != nullptr ? reinterpret_cast<decltype(&dovuMakeCamera)>(::dlsym(handle, cameraModuleEntry)) : nullptr;
    if (make == nullptr) {
        const char* reason = ::dlerror();
        if (m_log) {
            m_log("camera: cannot load " + m_module.string() + ": " +
                  (reason != nullptr ? reason : "no backend in it") + "; the mirror stays off");
        }
        return nullptr;
    }
    m_backend.reset(make());
    m_backendFrames = m_backend->onFrame([this] { m_frames.notify(); });
    return m_backend.get();
}

} // namespace platform::ui
