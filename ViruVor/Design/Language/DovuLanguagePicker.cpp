#include "ViruVor/Design/Language/DovuLanguagePicker.hpp"

#include "Platform/UI/Controls/MenuPresenter.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

#include <cctype>

namespace dovu {

using namespace platform::ui;

namespace {

std::vector<DovuLanguageMenuEntry> menuEntries(DovuLanguage language, bool followingSystem,
                                               std::optional<DovuLanguage> checkedLanguage) {
    std::vector<DovuLanguageMenuEntry> entries;
    entries.push_back(
        {DovuLanguageMenuEntry::Kind::system, dovuSystemLanguageEntryLabel(language), std::nullopt, followingSystem});
    entries.push_back({DovuLanguageMenuEntry::Kind::divider, {}, std::nullopt, false});
    for (auto each : DovuLanguage::sortedCases()) {
        entries.push_back({DovuLanguageMenuEntry::Kind::language, each.displayName(), each,
                           !followingSystem && checkedLanguage == each});
    }
    return entries;
}

void chooseEntry(DovuLanguagePickerState& state, const DovuLanguageMenuEntry& entry,
                 const DovuLanguageSelect& onSelect) {
    if (entry.kind == DovuLanguageMenuEntry::Kind::system) {
        dovuChooseSystemLanguage(state, onSelect);
    } else if (entry.kind == DovuLanguageMenuEntry::Kind::language && entry.language) {
        dovuChooseLanguage(state, *entry.language, onSelect);
    }
}

// Opens the language menu under the control: the host's own when it handles opening, else a
// real menu. The stored preference is read again first, as it may have changed elsewhere.
View languageMenuControl(View label, DovuLanguage language, std::shared_ptr<DovuLanguagePickerState> state,
                         DovuLanguageSelect onSelect,
                         std::function<void(std::vector<DovuLanguageMenuEntry>)> openMenu) {
    auto open = [language, state, onSelect = std::move(onSelect),
                 openMenu = std::move(openMenu)](const platform::Rect& frame, const EnvironmentValues& environment) {
        state->syncFromDefaults();
        const auto rows = menuEntries(language, state->isFollowingSystem(), language);
        if (openMenu) {
            openMenu(rows);
            return;
        }
        const MenuPresenter& present = environment[menuPresenterKey];
        if (!present) {
            return;
        }
        Menu menu;
        for (const auto& row : rows) {
            if (row.kind == DovuLanguageMenuEntry::Kind::divider) {
                menu.items.push_back(MenuItem::separator());
            } else {
                menu.items.push_back(MenuItem::command(row.label, [state, row, onSelect] {
                                         chooseEntry(*state, row, onSelect);
                                     }).checkedIf(row.isChecked));
            }
        }
        present(menu, frame);
    };
    return View(std::make_shared<ButtonNode>(std::move(label), ButtonNode::PlacedAction(std::move(open))))
        .buttonStyle(plainButtonStyle())
        .onAppear([state] { state->syncFromDefaults(); });
}

} // namespace

DovuLanguage dovuSystemLanguage() {
    return DovuLanguage::systemResolved();
}

std::string dovuSystemLanguageEntryLabel(DovuLanguage language) {
    return dovuText("System Language", "Sistem Dili", std::nullopt, language) + " (" +
           std::string(dovuSystemLanguage().nativeName()) + ")";
}

std::string dovuLanguageMenuCode(DovuLanguage language) {
    switch (language) {
    case DovuLanguage::ptBR:
        return "PT";
    case DovuLanguage::ptPT:
        return "PT-PT";
    case DovuLanguage::zhHans:
        return "ZH";
    case DovuLanguage::zhHant:
        return "ZH-TW";
    default:
        break;
    }
    std::string code(language.rawValue());
    for (auto& character : code) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return code;
}

LayoutDirection dovuLayoutDirection(DovuLanguage language) {
    const bool rightToLeft =
        language == DovuLanguage::ar || language == DovuLanguage::fa || language == DovuLanguage::he;
    return rightToLeft ? LayoutDirection::rightToLeft : LayoutDirection::leftToRight;
}

View dovuLocaleEnvironment(const View& view, DovuLanguage language) {
    return view.environment(dovuLocaleKey, std::string(language.rawValue()));
}

View dovuContentLayoutDirection(const View& view, DovuLanguage language) {
    return view.layoutDirection(dovuLayoutDirection(language));
}

void dovuChooseSystemLanguage(DovuLanguagePickerState& state, const DovuLanguageSelect& onSelect) {
    state.setFollowingSystem(true);
    DovuLanguage::applyFollowSystem([&] {
        if (onSelect) {
            onSelect(dovuSystemLanguage());
        }
    });
}

void dovuChooseLanguage(DovuLanguagePickerState& state, DovuLanguage language, const DovuLanguageSelect& onSelect) {
    DovuLanguage::setCurrent(language);
    state.setFollowingSystem(false);
    if (onSelect) {
        onSelect(language);
    }
}

DovuLanguagePicker::DovuLanguagePicker(std::optional<std::string> title, DovuLanguage language, bool showTitle,
                                       DovuLanguageSelect onSelect, std::shared_ptr<DovuLanguagePickerState> uiState)
    : title(title ? std::move(*title) : dovuText("Language", "Dil", std::nullopt, language)), language(language),
      showTitle(showTitle), onSelect(std::move(onSelect)), uiState(std::move(uiState)) {}

DovuLanguageSelection DovuLanguagePicker::selection() const {
    return uiState->isFollowingSystem() ? DovuLanguageSelection::system()
                                        : DovuLanguageSelection::explicitLanguage(language);
}

void DovuLanguagePicker::setSelection(const DovuLanguageSelection& selection) const {
    if (auto chosen = selection.explicitValue()) {
        dovuChooseLanguage(*uiState, *chosen, onSelect);
    } else {
        dovuChooseSystemLanguage(*uiState, onSelect);
    }
}

std::vector<DovuLanguageMenuEntry> DovuLanguagePicker::entries() const {
    return menuEntries(language, uiState->isFollowingSystem(), language);
}

void DovuLanguagePicker::choose(const DovuLanguageMenuEntry& entry) const {
    chooseEntry(*uiState, entry, onSelect);
}

View DovuLanguagePicker::body() const {
    const std::string current =
        uiState->isFollowingSystem() ? dovuSystemLanguageEntryLabel(language) : language.displayName();
    const View field = HStack(VAlign::center, Spacing{6},
                              {
                                  Text(current).lineLimit(1).testId("languagePicker.value"),
                                  Spacer(0),
                                  Symbol("chevron.down").font(Font::system(9, Weight::semibold)),
                              })
                           .font(Font::system(13))
                           .foreground(DovuGlassTokens::textPrimary)
                           .padding(Edges::horizontal, 8)
                           .padding(Edges::vertical, 4)
                           .background(RoundedRectangle(6).fill(DovuGlassTokens::surface2))
                           .overlay(RoundedRectangle(6).strokeBorder(DovuGlassTokens::borderSubtle, 1));
    const View menu = languageMenuControl(field, language, uiState, onSelect, openMenu);
    if (!showTitle) {
        return menu.frame(Frame{.minWidth = 190, .maxWidth = 260});
    }
    return HStack(VAlign::center, Spacing{8},
                  {Text(title).font(Font::system(13)).foreground(DovuGlassTokens::textPrimary), menu})
        .fixedSize();
}

DovuLanguageMenuButton::DovuLanguageMenuButton(DovuLanguage language, DovuLanguageSelect onSelect,
                                               std::shared_ptr<DovuLanguagePickerState> uiState)
    : language(language), onSelect(std::move(onSelect)), uiState(std::move(uiState)) {}

std::vector<DovuLanguageMenuEntry> DovuLanguageMenuButton::entries() const {
    return menuEntries(language, uiState->isFollowingSystem(), language);
}

void DovuLanguageMenuButton::choose(const DovuLanguageMenuEntry& entry) const {
    chooseEntry(*uiState, entry, onSelect);
}

View DovuLanguageMenuButton::label() const {
    return HStack(
               VAlign::center, Spacing{4},
               {
                   Symbol("globe").font(Font::system(11, Weight::semibold)),
                   Text(dovuLanguageMenuCode(language)).font(Font::system(11, Weight::semibold, FontDesign::rounded)),
               })
        .foreground(DovuGlassTokens::textPrimary)
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 4)
        .background(Capsule().fill(DovuGlassTokens::surface2))
        .overlay(Capsule().stroke(DovuGlassTokens::borderSubtle, 1));
}

View DovuLanguageMenuButton::body() const {
    return languageMenuControl(label(), language, uiState, onSelect, openMenu)
        .fixedSize(Axes::horizontal)
        .help(dovuText("Language", "Dil", std::nullopt, language));
}

} // namespace dovu
