#pragma once

#include "DovuNotchApp/Controllers/NotchMenuBarModel.hpp"
#include "DovuNotchApp/Controllers/NotchOverlayModel.hpp"
#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"

namespace notch {

// The overlay panel's view of the one view model.
class NotchViewModelOverlayModel final : public NotchOverlayModel {
public:
    explicit NotchViewModelOverlayModel(NotchViewModel& viewModel) : m_viewModel(viewModel) {}

    bool isHidden() const override { return m_viewModel.isHidden(); }
    bool isEnabled() const override { return m_viewModel.settings().enabled; }
    NotchDisplayGeometry geometry() const override { return m_viewModel.geometry(); }
    NotchVisualState visualState() const override { return m_viewModel.visualState(); }
    bool isPinnedOpen() const override { return m_viewModel.isPinnedOpen(); }
    bool isClickOpened() const override { return m_viewModel.isClickOpened(); }
    bool isSearchActive() const override { return m_viewModel.isSearchActive(); }
    void applyStateEvent(const NotchStateMachine::Event& event) override { m_viewModel.applyStateEvent(event); }
    void applyPointerEvent(const NotchStateMachine::Event& event, platform::SystemTime occurredAt) override {
        m_viewModel.applyStateEvent(event, occurredAt);
    }
    void endSearch() override { m_viewModel.endSearch(); }
    void addShelfFiles(const std::vector<std::filesystem::path>& files) override;
    void selectTab(NotchTab tab) override { m_viewModel.selectTab(tab); }

private:
    NotchViewModel& m_viewModel;
};

// The tray item's view of the one view model.
class NotchViewModelMenuBarModel final : public NotchMenuBarModel {
public:
    explicit NotchViewModelMenuBarModel(NotchViewModel& viewModel) : m_viewModel(viewModel) {}

    bool isEnabled() const override { return m_viewModel.settings().enabled; }
    NotchVisualState visualState() const override { return m_viewModel.visualState(); }
    bool isPinnedOpen() const override { return m_viewModel.isPinnedOpen(); }
    bool hasSuiteCards() const override { return !m_viewModel.suiteCards().empty(); }
    std::optional<bool> mediaIsPlaying() const override;
    dovu::DovuLanguage language() const override { return m_viewModel.language(); }
    NotchTab activeTab() const override { return m_viewModel.activeTab(); }
    platform::ChangeSignal& changed() override { return m_viewModel.changed(); }

    void toggleIsland() override { m_viewModel.toggleIsland(); }
    void togglePin() override { m_viewModel.applyStateEvent(NotchStateMachine::Event::togglePin()); }
    void openTab(NotchTab tab) override;
    void setEnabled(bool enabled) override;

private:
    NotchViewModel& m_viewModel;
};

} // namespace notch
