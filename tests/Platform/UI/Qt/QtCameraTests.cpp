#include "Platform/UI/Qt/QtCamera.hpp"

#include <gtest/gtest.h>

#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::ui {
namespace {

// The first device listing starts GStreamer's device providers; the sound server's keeps its
// connection for the rest of the process, which is the library's to own, not a leak of ours.
QList<QCameraDevice> cameras() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler libraryLifetime;
#endif
    return QMediaDevices::videoInputs();
}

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
        if (!cameras().isEmpty()) {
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
