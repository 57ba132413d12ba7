#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Language/DovuLanguagePickerState.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/Localization/DovuLanguageSelection.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// One row of a language menu: the system entry, a divider, or one language.
struct DovuLanguageMenuEntry {
    enum class Kind { system, divider, language };
    Kind kind = Kind::language;
    std::string label;
    std::optional<DovuLanguage> language;
    bool isChecked = false;
};

// The first preferred system language we have, else English.
DovuLanguage dovuSystemLanguage();
// "System Language (English)" in `language`, naming the system language natively.
std::string dovuSystemLanguageEntryLabel(DovuLanguage language);
// The short code the menu button shows: PT, PT-PT, ZH, ZH-TW, else the code in capitals.
std::string dovuLanguageMenuCode(DovuLanguage language);

// The locale identifier of a view tree (a language's raw value, "pt-BR", "zh-Hans", "tr").
inline const platform::ui::EnvironmentKey<std::string> dovuLocaleKey{"en"};
platform::ui::View dovuLocaleEnvironment(const platform::ui::View& view, DovuLanguage language);

// Sets the tree's layout direction from the language (right to left for ar, fa and he).
platform::ui::View dovuContentLayoutDirection(const platform::ui::View& view, DovuLanguage language);
platform::ui::LayoutDirection dovuLayoutDirection(DovuLanguage language);

using DovuLanguageSelect = std::function<void(DovuLanguage)>;

// Follows the system (stored and announced first), then hands the host the system language;
// a host that applies it with setCurrent keeps "system" stored.
void dovuChooseSystemLanguage(DovuLanguagePickerState& state, const DovuLanguageSelect& onSelect);
// Stores and announces `language`, then hands it to the host.
void dovuChooseLanguage(DovuLanguagePickerState& state, DovuLanguage language, const DovuLanguageSelect& onSelect);

// A menu-style picker for settings forms. A click opens the entries as a menu under it, unless
// the host opens them itself through `openMenu`; choosing one goes through choose(). The stored
// preference is read again whenever the control comes on screen and before the menu opens.
struct DovuLanguagePicker {
    DovuLanguagePicker(std::optional<std::string> title, DovuLanguage language, bool showTitle,
                       DovuLanguageSelect onSelect,
                       std::shared_ptr<DovuLanguagePickerState> uiState = std::make_shared<DovuLanguagePickerState>());

    std::string title;
    DovuLanguage language;
    bool showTitle;
    DovuLanguageSelect onSelect;
    std::shared_ptr<DovuLanguagePickerState> uiState;
    std::function<void(std::vector<DovuLanguageMenuEntry>)> openMenu;

    DovuLanguageSelection selection() const;
    void setSelection(const DovuLanguageSelection& selection) const;
    // The system entry, a divider, then every language sorted by English name.
    std::vector<DovuLanguageMenuEntry> entries() const;
    void choose(const DovuLanguageMenuEntry& entry) const;
    platform::ui::View body() const;
};

// A compact capsule with a globe and the language code that opens the same choices.
struct DovuLanguageMenuButton {
    DovuLanguageMenuButton(
        DovuLanguage language, DovuLanguageSelect onSelect,
        std::shared_ptr<DovuLanguagePickerState> uiState = std::make_shared<DovuLanguagePickerState>());

    DovuLanguage language;
    DovuLanguageSelect onSelect;
    std::shared_ptr<DovuLanguagePickerState> uiState;
    std::function<void(std::vector<DovuLanguageMenuEntry>)> openMenu;

    std::vector<DovuLanguageMenuEntry> entries() const;
    void choose(const DovuLanguageMenuEntry& entry) const;
    platform::ui::View label() const;
    platform::ui::View body() const;
};

} // namespace dovu
