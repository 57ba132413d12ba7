#include "Platform/UI/Qt/QtCamera.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCameraDevice>
#include <QMediaDevices>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {
namespace {

void processEventsUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// This machine has no camera: what the real backend can show is the unavailable road.
class QtCameraWithoutDevice : public testing::Test {
protected:
    void SetUp() override {
        if (!QMediaDevices::videoInputs().isEmpty()) {
            GTEST_SKIP() << "a camera is connected";
        }
    }
};

TEST_F(QtCameraWithoutDevice, startAnswersNotRunningLaterAndLeavesNoFrame) {
    QtCamera camera;
    EXPECT_EQ(camera.authorization(), CameraAuthorization::authorized);
    std::vector<bool> answers;
    camera.start([&](bool running) { answers.push_back(running); });
    EXPECT_TRUE(answers.empty()) << "the answer comes from the event loop, never inside start()";
    processEventsUntil([&] { return !answers.empty(); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(camera.isRunning());
    EXPECT_TRUE(camera.latestFrame().isNull());
}

TEST(QtCamera, accessIsGrantedThroughTheEventLoop) {
    QtCamera camera;
    std::optional<bool> granted;
    camera.requestAccess([&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted.has_value());
    processEventsUntil([&] { return granted.has_value(); });
    EXPECT_EQ(granted, true);
}

} // namespace
} // namespace platform::ui
