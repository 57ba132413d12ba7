// The expanded island's header controls: tab pills, the quick mute pill and the round
// utility buttons.
#include "DovuNotchApp/Views/Island/NotchAudioMuteSummary.hpp"
#include "DovuNotchApp/Views/Island/NotchExpandedView.hpp"
#include "DovuNotchApp/Views/Island/NotchIslandColors.hpp"
#include "DovuNotchApp/Views/Island/NotchTabStripLayout.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
using NotchIslandColors::accent;

namespace {

constexpr std::array<NotchTab, 4> allTabs{NotchTab::suite, NotchTab::media, NotchTab::shelf, NotchTab::mirrorCalendar};

std::string tabTestId(NotchTab tab) {
    return "tab:" + std::string(rawValue(tab));
}

} // namespace

std::string NotchExpandedView::compactTabTitle(NotchTab tab) const {
    if (tab == NotchTab::mirrorCalendar && model.isWide()) {
        return model.text("Meet & Cam", "Takvim & Ayna");
    }
    return shortTabTitle(tab);
}

std::string NotchExpandedView::shortTabTitle(NotchTab tab) const {
    switch (tab) {
    case NotchTab::suite:
        return model.text("Suite", "Paket");
    case NotchTab::media:
        return model.text("Media", "Medya");
    case NotchTab::shelf:
        return model.text("Shelf", "Raf");
    case NotchTab::mirrorCalendar:
        return model.text("Meet", "Takvim");
    }
    return {};
}

int NotchExpandedView::badgeCount(NotchTab tab) const {
    switch (tab) {
    case NotchTab::suite:
        return model.liveCardCount();
    case NotchTab::media:
        return static_cast<int>(model.activeAudioApps.size());
    case NotchTab::shelf:
        return static_cast<int>(model.shelfItems.size());
    case NotchTab::mirrorCalendar:
        return 0;
    }
    return 0;
}

bool NotchExpandedView::showsAudioMutePill() const {
    return !model.activeAudioApps.empty();
}

View NotchExpandedView::tabStripRow() const {
    return Group({
        tabPills(),
        Spacer(2),
        If(showsAudioMutePill(), [&] { return quickAudioMutePill(); }),
    });
}

View NotchExpandedView::tabPills() const {
    const auto selected =
        static_cast<std::size_t>(std::find(allTabs.begin(), allTabs.end(), model.activeTab) - allTabs.begin());
    return CustomLayout(std::make_shared<const NotchTabStripLayout>(4, selected),
                        {ForEach(
                            allTabs, [](NotchTab tab) { return tab; }, [&](NotchTab tab) { return tabPill(tab); })});
}

View NotchExpandedView::tabPill(NotchTab tab) const {
    const bool active = model.activeTab == tab;
    const int badge = badgeCount(tab);
    const auto content = [&](std::optional<std::string> title) {
        return HStack(VAlign::center, Spacing{4},
                      {
                          Symbol(std::string(symbolName(tab))).font(Font::system(10, Weight::semibold)),
                          If(title.has_value(),
                             [&] {
                                 return Text(*title)
                                     .font(Font::system(10.5, active ? Weight::semibold : Weight::medium))
                                     .lineLimit(1);
                             }),
                          If(badge >= 1,
                             [&] {
                                 return Text(std::to_string(badge))
                                     .font(Font::system(9, Weight::bold, FontDesign::monospaced))
                                     .padding(Edges::horizontal, 4)
                                     .padding(Edges::vertical, 0.5)
                                     .background(
                                         Capsule().fill(active ? Color::black.opacity(0.24) : accent.opacity(0.22)))
                                     .testId("badge");
                             }),
                      });
    };
    // Where the row cannot hold every title, the shown tab keeps its own, in its short form if
    // need be, and the others show their symbol and badge.
    const View label =
        (active ? shortenedTabLabel(content(compactTabTitle(tab)), content(shortTabTitle(tab)))
                : shortenedTabLabel(content(compactTabTitle(tab)), content(std::nullopt).fixedSize(Axes::horizontal)))
            .foreground(active ? Color::black.opacity(0.92) : tokens::textSecondary)
            .padding(Edges::horizontal, model.isWide() ? 8.5 : 7)
            .padding(Edges::vertical, 4)
            .background(ZStack({
                Capsule().fill(active ? accent : tokens::surface1),
                Capsule().strokeBorder(active ? accent.opacity(0.9) : tokens::borderSubtle, 0.7),
            }));
    // One of the tabs is shown: assistive tools see the pills as a group of radio buttons.
    return Button(label, [actions = model.actions, tab] { runIfSet(actions->selectTab, tab); })
        .buttonStyle(plainButtonStyle())
        .accessibilityRole(AccessibilityRole::radioButton)
        .accessibilityChecked(active)
        .testId(tabTestId(tab));
}

View NotchExpandedView::quickAudioMutePill() const {
    const auto summary = NotchAudioMuteSummary::make(model.activeAudioApps, model.isWide(),
                                                     model.audioGoesThroughMixer(), model.language);
    const bool unmute = summary.mode == NotchAudioMuteSummary::Mode::unmute;
    const Color tint = unmute ? tokens::danger : tokens::success;
    const View label =
        HStack(
            VAlign::center, Spacing{4},
            {
                Symbol(unmute ? "speaker.slash.fill" : "speaker.wave.2.fill").font(Font::system(9.5, Weight::bold)),
                Text(summary.label).font(Font::system(10, Weight::semibold)).lineLimit(1).fixedSize(Axes::horizontal),
            })
            .foreground(tint)
            .padding(Edges::horizontal, 7.5)
            .padding(Edges::vertical, 4)
            .background(ZStack({
                Capsule().fill(tint.opacity(0.14)),
                Capsule().strokeBorder(tint.opacity(0.45), 0.7),
            }));
    auto action = [actions = model.actions, summary] {
        switch (summary.action) {
        case NotchAudioMuteSummary::Action::toggleOne:
            runIfSet(actions->toggleMuteAudioApp, summary.counted.front());
            break;
        case NotchAudioMuteSummary::Action::muteAll:
            runIfSet(actions->muteAllActiveAudioApps);
            break;
        case NotchAudioMuteSummary::Action::unmuteAll:
            runIfSet(actions->unmuteAllAudioApps);
            break;
        }
    };
    return Button(label, std::move(action)).buttonStyle(plainButtonStyle()).help(summary.help).testId("audioMutePill");
}

View NotchExpandedView::utilityButtonsRow() const {
    const auto& actions = model.actions;
    const bool pinned = model.isPinnedOpen;
    return Group({
        headerIconButton("magnifyingglass", model.isSearchActive,
                         model.text("Search Dovu Apps (Ctrl+F)", "Dovu Uygulamalarında Ara (Ctrl+F)"),
                         [actions] { runIfSet(actions->toggleSearch); })
            .keyboardShortcut(KeyboardShortcut{.key = "f", .command = true},
                              [actions] { runIfSet(actions->toggleSearch); }),
        headerIconButton(pinned ? "pin.fill" : "pin", pinned,
                         pinned ? model.text("Unpin Island", "Sabitlemeyi Kaldır")
                                : model.text("Pin Island Open", "Adayı Açık Sabitle"),
                         [actions] { runIfSet(actions->applyStateEvent, NotchStateMachine::Event::togglePin()); }),
        headerIconButton("slider.horizontal.3", false, model.text("DovuNotch Preferences", "DovuNotch Ayarları"),
                         [actions] { runIfSet(actions->openPreferences); }),
        headerIconButton("chevron.up", false, model.text("Collapse (Esc)", "Daralt (Esc)"),
                         [actions] { runIfSet(actions->applyStateEvent, NotchStateMachine::Event::collapse()); }),
    });
}

View NotchExpandedView::headerIconButton(std::string symbol, bool active, std::string helpText,
                                         std::function<void()> action) const {
    const View label = Symbol(symbol)
                           .font(Font::system(10.5, Weight::semibold))
                           .foreground(active ? accent : tokens::textSecondary)
                           .frame(Width{22}, Height{22})
                           .background(ZStack({
                               Circle().fill(active ? accent.opacity(0.18) : tokens::surface1),
                               Circle().strokeBorder(active ? accent.opacity(0.55) : tokens::borderSubtle, 0.7),
                           }));
    return Button(label, std::move(action))
        .buttonStyle(plainButtonStyle())
        .help(std::move(helpText))
        .testId("headerButton:" + symbol);
}

} // namespace notch
