#pragma once

#include "Platform/UI/Camera/Camera.hpp"

// What the camera module exports: one function that makes the desktop's camera backend, which
// the caller owns.
extern "C" platform::ui::Camera* dovuMakeCamera();

namespace platform::ui {

inline constexpr const char* cameraModuleEntry = "dovuMakeCamera";

} // namespace platform::ui
