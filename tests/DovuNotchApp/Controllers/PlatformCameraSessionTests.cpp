#include "DovuNotchApp/Controllers/PlatformCameraSession.hpp"

#include "DovuNotchApp/Controllers/NotchCameraMirrorController.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "fakes/FakeCamera.hpp"

#include <gtest/gtest.h>

TEST(PlatformCameraSession, carriesTheMirrorToTheDesktopCameraAndBack) {
    fakes::FakeCamera camera;
    notch::PlatformCameraSession session(camera);
    platform::ManualMainQueue queue;
    notch::NotchCameraMirrorController mirror(session, queue, nullptr);

    camera.setAuthorization(platform::ui::CameraAuthorization::notDetermined);
    EXPECT_EQ(session.authorization(), notch::CameraAuthorization::notDetermined);
    camera.setAuthorization(platform::ui::CameraAuthorization::authorized);
    mirror.startPreview();
    mirror.stopPreview();
    mirror.startPreview();
    ASSERT_EQ(camera.pendingStarts(), 2U);
    camera.finishStart(true);
    camera.finishStart(true);
    queue.drain();
    EXPECT_EQ(mirror.cameraState(), notch::NotchCameraState::running);
    EXPECT_EQ(camera.stops, 1);

    int frames = 0;
    auto subscription = session.onFrame([&] { ++frames; });
    camera.deliverFrame(platform::ui::Bitmap(4, 3));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(session.latestFrame().width(), 4);
}
