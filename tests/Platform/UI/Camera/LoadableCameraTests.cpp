#include "Platform/UI/Camera/LoadableCamera.hpp"

#include "Platform/Core/Threading/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

TEST(LoadableCamera, aModuleThatCannotBeLoadedLeavesACameraThatNeverRuns) {
    struct Row {
        const char* name;
        const char* module;
    };
    for (const Row& row :
         {Row{"missing", "/nonexistent/libdovunotch_camera.so"}, Row{"no backend in it", "libm.so.6"}}) {
        SCOPED_TRACE(row.name);
        ManualMainQueue queue;
        std::vector<std::string> log;
        LoadableCamera camera(row.module, queue, [&](const std::string& line) { log.push_back(line); });

        // What the app asks at rest loads nothing.
        const Subscription frames = camera.onFrame([] {});
        camera.stop();
        EXPECT_EQ(camera.authorization(), CameraAuthorization::authorized);
        EXPECT_FALSE(camera.isRunning());
        EXPECT_TRUE(camera.latestFrame().isNull());
        EXPECT_TRUE(log.empty());

        std::optional<bool> granted;
        std::vector<bool> started;
        camera.requestAccess([&](bool answer) { granted = answer; });
        camera.start([&](bool running) { started.push_back(running); });
        camera.start([&](bool running) { started.push_back(running); });
        EXPECT_FALSE(granted.has_value()) << "answers come from the main queue, never inside the call";
        EXPECT_TRUE(started.empty());
        queue.drain();
        EXPECT_EQ(granted, true) << "nothing to refuse: the start reports the camera missing";
        EXPECT_EQ(started, (std::vector<bool>{false, false}));
        EXPECT_FALSE(camera.isRunning());
        ASSERT_EQ(log.size(), 1u) << "said once";
        EXPECT_NE(log.front().find(row.module), std::string::npos) << log.front();
    }
}

TEST(LoadableCamera, theBuiltModuleAnswersThroughItsBackend) {
    ManualMainQueue queue;
    std::vector<std::string> log;
    LoadableCamera camera(DOVU_CAMERA_MODULE, queue, [&](const std::string& line) { log.push_back(line); });
    std::optional<bool> granted;
    camera.requestAccess([&](bool answer) { granted = answer; });
    // The backend answers through Qt's event loop, not through the queue handed in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!granted && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(granted, true);
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
} // namespace platform::ui
