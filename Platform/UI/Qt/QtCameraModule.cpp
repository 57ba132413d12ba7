#include "Platform/UI/Camera/CameraModule.hpp"
#include "Platform/UI/Qt/QtCamera.hpp"

extern "C" __attribute__((visibility("default"))) platform::ui::Camera* dovuMakeCamera() {
    return new platform::ui::QtCamera();
}
