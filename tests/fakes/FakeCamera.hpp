#pragma once

#include "Platform/UI/Camera/Camera.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace fakes {

// A camera whose answers the test gives: authorization is settable, and every requestAccess()
// and start() waits until the test answers it (answerAccess, finishStart). stop() leaves
// pending starts alone, so a session that answers late, after the stop, can be played out.
// Frames are handed in with deliverFrame().
class FakeCamera final : public platform::ui::Camera {
public:
    platform::ui::CameraAuthorization authorization() const override { return m_authorization; }
    void requestAccess(std::function<void(bool)> answer) override { m_accessAnswers.push_back(std::move(answer)); }

    void start(std::function<void(bool)> completion) override {
        ++starts;
        m_starts.push_back(std::move(completion));
    }
    void stop() override {
        ++stops;
        m_running = false;
        if (!m_frame.isNull()) {
            m_frame = {};
            m_frames.notify();
        }
    }
    bool isRunning() const override { return m_running; }
    platform::ui::Bitmap latestFrame() const override { return m_frame; }
    [[nodiscard]] platform::Subscription onFrame(std::function<void()> observer) override {
        return m_frames.subscribe(std::move(observer));
    }

    void setAuthorization(platform::ui::CameraAuthorization authorization) { m_authorization = authorization; }
    std::size_t pendingAccessRequests() const { return m_accessAnswers.size(); }
    std::size_t pendingStarts() const { return m_starts.size(); }
    // Answers the oldest access request.
    void answerAccess(bool granted) {
        auto answer = std::move(m_accessAnswers.front());
        m_accessAnswers.erase(m_accessAnswers.begin());
        answer(granted);
    }
    // Answers the oldest start; `running` true leaves the camera running.
    void finishStart(bool running) {
        auto completion = std::move(m_starts.front());
        m_starts.erase(m_starts.begin());
        m_running = running;
        completion(running);
    }
    void deliverFrame(platform::ui::Bitmap frame) {
        m_frame = std::move(frame);
        m_frames.notify();
    }

    int starts = 0;
    int stops = 0;

private:
    platform::ui::CameraAuthorization m_authorization = platform::ui::CameraAuthorization::authorized;
    std::vector<std::function<void(bool)>> m_accessAnswers;
    std::vector<std::function<void(bool)>> m_starts;
    bool m_running = false;
    platform::ui::Bitmap m_frame;
    platform::ChangeSignal m_frames;
};

} // namespace fakes
