#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

enum class AlertButtonRole {
  // The first normal button is the default one (Return).
  normal,
  // Escape chooses it.
  cancel,
  destructive,
};

struct AlertButton {
  std::string title;
  AlertButtonRole role = AlertButtonRole::normal;
  std::function<void()> action;
};

struct Alert {
  std::string title;
  std::string message;
  // In the order shown; none gives a single "OK".
  std::vector<AlertButton> buttons;
};

// Shows alerts over a window. present() returns at once; the chosen button's
// action runs later on the UI thread, after the alert has closed.
class AlertPresenter {
public:
  virtual ~AlertPresenter() = default;
  virtual void present(Alert alert) = 0;
};

} // namespace platform::ui
