#pragma once

#include "DovuNotchApp/Controllers/CameraSession.hpp"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace fakes {

// A camera session whose requests wait until the test lets them run, one at a time and in
// order, like the serial queue of a real session.
class FakeCameraSession final : public notch::CameraSession {
public:
    notch::CameraAuthorization authorization() const override { return authorizationStatus; }
    void requestAccess(std::function<void(bool)> completion) override {
        accessRequests.push_back(std::move(completion));
    }
    void start(std::function<void(bool)> completion) override { m_operations.push_back({true, std::move(completion)}); }
    void stop() override { m_operations.push_back({false, {}}); }
    platform::ui::Bitmap latestFrame() const override { return {}; }
    platform::Subscription onFrame(std::function<void()> observer) override {
        return m_frames.subscribe(std::move(observer));
    }

    // Runs the oldest waiting start or stop; false when none waits.
    bool runNext() {
        if (m_operations.empty()) {
            return false;
        }
        auto operation = std::move(m_operations.front());
        m_operations.pop_front();
        if (operation.isStart) {
            running = hasCamera;
            ++startsRun;
            operation.completion(running);
        } else {
            running = false;
        }
        return true;
    }
    void runAll() {
        while (runNext()) {
        }
    }
    std::size_t waitingCount() const { return m_operations.size(); }

    notch::CameraAuthorization authorizationStatus = notch::CameraAuthorization::authorized;
    bool hasCamera = true;
    bool running = false;
    int startsRun = 0;
    std::vector<std::function<void(bool)>> accessRequests;

private:
    struct Operation {
        bool isStart;
        std::function<void(bool)> completion;
    };
    std::deque<Operation> m_operations;
    platform::ChangeSignal m_frames;
};

} // namespace fakes
