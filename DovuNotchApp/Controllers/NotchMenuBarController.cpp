#include "DovuNotchApp/Controllers/NotchMenuBarController.hpp"

#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"

namespace notch {

using platform::ui::KeyboardShortcut;
using platform::ui::Menu;
using platform::ui::MenuItem;

NotchMenuBarController::NotchMenuBarController(Services services) : m_services(std::move(services)) {
    installStatusItem();
    m_subscription = m_services.model.changed().subscribe([this] { renderStatusItem(); });
    renderStatusItem();
}

NotchMenuBarController::~NotchMenuBarController() {
    tearDown();
}

void NotchMenuBarController::installStatusItem() {
    auto& item = m_services.statusItem;
    if (!m_installed) {
        m_installed = true;
        if (!item.isAvailable() && m_services.logger) {
            m_services.logger->warn("No system tray: the status item is not shown", "lifecycle");
        }
        item.onClick = [this] { m_services.model.toggleIsland(); };
        item.menuProvider = [this] { return contextMenu(); };
    }
    // Shown once it has its icon: a tray item without one shows nothing useful.
    if (m_shownStyle) {
        item.setVisible(true);
    }
}

std::string NotchMenuBarController::text(const char* en, const char* tr) const {
    return dovu::dovuText(en, tr, std::nullopt, m_services.model.language());
}

NotchStatusIconStyle NotchMenuBarController::iconStyle() const {
    const auto& model = m_services.model;
    if (!model.isEnabled()) {
        return {false, false};
    }
    if (model.visualState() == NotchVisualState::expanded || model.hasSuiteCards()) {
        return {true, true};
    }
    const auto playing = model.mediaIsPlaying();
    const bool busy = playing.value_or(false);
    return {busy, busy};
}

std::string NotchMenuBarController::toolTip() const {
    const std::string status = m_services.model.isEnabled() ? text("Active · Click to toggle (Ctrl+Alt+N)",
                                                                   "Aktif · Aç/Kapa için tıklayın (Ctrl+Alt+N)")
                                                            : text("Paused", "Duraklatıldı");
    return "DovuNotch — " + status;
}

void NotchMenuBarController::renderStatusItem() {
    if (!m_installed) {
        return;
    }
    installStatusItem();
    const auto style = iconStyle();
    if (m_shownStyle != style && m_services.renderIcon) {
        m_services.statusItem.setIcon(m_services.renderIcon(style));
        m_shownStyle = style;
        m_services.statusItem.setVisible(true);
    }
    auto tip = toolTip();
    if (tip != m_shownToolTip) {
        m_services.statusItem.setToolTip(tip);
        m_shownToolTip = std::move(tip);
    }
}

Menu NotchMenuBarController::contextMenu() const {
    auto& model = m_services.model;
    const bool expanded = model.visualState() == NotchVisualState::expanded;
    const bool enabled = model.isEnabled();

    std::vector<MenuItem> tabs;
    for (const NotchTab tab : {NotchTab::suite, NotchTab::media, NotchTab::shelf, NotchTab::mirrorCalendar}) {
        tabs.push_back(MenuItem::command(title(tab, model.language()), [&model, tab] {
                           model.openTab(tab);
                       }).checkedIf(tab == model.activeTab()));
    }

    Menu menu;
    menu.items = {
        MenuItem::command(expanded ? text("Collapse Island (Ctrl+Alt+N)", "Adayı Daralt (Ctrl+Alt+N)")
                                   : text("Expand Island (Ctrl+Alt+N)", "Adayı Genişlet (Ctrl+Alt+N)"),
                          [&model] { model.toggleIsland(); }),
        MenuItem::command(model.isPinnedOpen() ? text("Unpin Island", "Sabitlemeyi Kaldır")
                                               : text("Pin Island Open", "Adayı Açık Sabitle"),
                          [&model] { model.togglePin(); }),
        MenuItem::submenu(text("Open Tab", "Sekmeye Git"), std::move(tabs)),
        MenuItem::separator(),
        MenuItem::command(enabled ? text("Pause Dynamic Island", "Dinamik Adayı Duraklat")
                                  : text("Enable Dynamic Island", "Dinamik Adayı Etkinleştir"),
                          [&model, enabled] { model.setEnabled(!enabled); }),
        MenuItem::command(
            text("DovuNotch Studio & Preferences…", "DovuNotch Stüdyo & Ayarlar…"),
            [this] {
                if (m_services.onOpenPreferences) {
                    m_services.onOpenPreferences();
                }
            },
            KeyboardShortcut{",", true}),
        MenuItem::separator(),
        MenuItem::command(
            text("Quit DovuNotch", "DovuNotch'tan Çık"),
            [this] {
                if (m_services.onQuit) {
                    m_services.onQuit();
                }
            },
            KeyboardShortcut{"q", true}),
    };
    return menu;
}

void NotchMenuBarController::tearDown() {
    m_subscription.reset();
    if (!m_installed) {
        return;
    }
    m_installed = false;
    auto& item = m_services.statusItem;
    item.setVisible(false);
    item.onClick = nullptr;
    item.menuProvider = nullptr;
}

} // namespace notch
