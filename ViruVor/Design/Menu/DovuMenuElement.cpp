#include "ViruVor/Design/Menu/DovuMenuElement.hpp"

#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

DovuMenuElement DovuMenuElement::item(std::function<std::string()> title, std::string keyEquivalent,
                                      DovuMenuModifiers modifiers, std::function<void()> action,
                                      std::function<bool()> isEnabled, std::function<bool()> isHidden,
                                      bool skipWhenEditingText) {
    DovuMenuElement element;
    element.title = std::move(title);
    element.keyEquivalent = std::move(keyEquivalent);
    element.modifiers = modifiers;
    element.action = std::move(action);
    element.isEnabled = std::move(isEnabled);
    element.isHidden = std::move(isHidden);
    element.skipWhenEditingText = skipWhenEditingText;
    return element;
}

DovuMenuElement DovuMenuElement::divider(std::function<bool()> isHidden) {
    DovuMenuElement element;
    element.kind = Kind::divider;
    element.isHidden = std::move(isHidden);
    return element;
}

DovuMenuElement DovuMenuElement::submenu(std::function<std::string()> title,
                                         std::function<std::vector<DovuMenuElement>()> items) {
    DovuMenuElement element;
    element.kind = Kind::submenu;
    element.title = std::move(title);
    element.items = std::move(items);
    return element;
}

DovuMenuElement DovuMenuElement::languageSubmenu(std::function<DovuLanguage()> current,
                                                 std::function<void(DovuLanguage)> onSelect) {
    auto title = [current] { return dovuText("Language", "Dil", std::nullopt, current()); };
    auto items = [current, onSelect] {
        const DovuLanguage language = current();
        const DovuLanguage system = DovuLanguage::systemResolved();
        const bool followsSystem = DovuLanguage::isFollowingSystem();
        const std::string check = "\u2713 ";
        std::vector<DovuMenuElement> entries;
        entries.push_back(item(
            [=] {
                return (followsSystem ? check : std::string()) +
                       dovuText("System Language", "Sistem Dili", std::nullopt, language) + " (" +
                       std::string(system.nativeName()) + ")";
            },
            "", {},
            [onSelect] { DovuLanguage::applyFollowSystem([&] { onSelect(DovuLanguage::systemResolved()); }); }));
        entries.push_back(divider());
        for (const DovuLanguage candidate : DovuLanguage::sortedCases()) {
            const bool ticked = candidate == language && !followsSystem;
            entries.push_back(item([=] { return (ticked ? check : std::string()) + candidate.displayName(); }, "", {},
                                   [onSelect, candidate] {
                                       DovuLanguage::setCurrent(candidate);
                                       onSelect(candidate);
                                   }));
        }
        return entries;
    };
    return submenu(std::move(title), std::move(items));
}

DovuCustomMenu::DovuCustomMenu(std::function<std::string()> title, std::vector<DovuMenuElement> elements)
    : title(std::move(title)), elements(std::move(elements)) {}

DovuCustomMenu::DovuCustomMenu(std::string title, std::vector<DovuMenuElement> elements)
    : title([title = std::move(title)] { return title; }), elements(std::move(elements)) {}

} // namespace dovu
