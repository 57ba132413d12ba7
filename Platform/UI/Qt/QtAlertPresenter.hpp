#pragma once

#include "Platform/UI/Presentation/AlertPresenter.hpp"

namespace platform::ui {

class HostingWindow;

// Alerts as Qt message boxes, modal to `parent` (to the application without one); the box
// is opened, never run in a nested event loop.
class QtAlertPresenter final : public AlertPresenter {
public:
    explicit QtAlertPresenter(const HostingWindow* parent = nullptr) : m_parent(parent) {}
    void present(Alert alert) override;

private:
    const HostingWindow* m_parent;
};

} // namespace platform::ui
