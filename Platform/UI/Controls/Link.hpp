#pragma once

#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <string>

namespace platform::ui {

// Hands a URL to the desktop. The app puts one in the environment that opens it off the UI
// thread; a tree without one has links that do nothing.
using OpenUrlAction = std::function<void(const std::string& url)>;

extern const EnvironmentKey<OpenUrlAction> openUrlKey;

// A text in the link colour that opens `url` through the environment's OpenUrlAction when clicked.
View Link(std::string title, std::string url);
// The same with a label of the caller's own.
View Link(View label, std::string url);

} // namespace platform::ui
