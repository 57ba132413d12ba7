// The general section: size and appearance, behaviour, display geometry and URL automation.
#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioFonts.hpp"
#include "Platform/UI/Controls/MenuButton.hpp"
#include "Platform/UI/Controls/Picker.hpp"
#include "Platform/UI/Controls/Slider.hpp"
#include "Platform/UI/Controls/Toggle.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Language/DovuLanguagePicker.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <cmath>

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
namespace fonts = NotchStudioFonts;

double NotchPreferencesStudioView::roundedWidth(double sliderValue) {
    return std::round(sliderValue / 10) * 10;
}

std::int64_t NotchPreferencesStudioView::roundedHoverDelay(double sliderValue) {
    return static_cast<std::int64_t>(std::llround(sliderValue));
}

bool NotchPreferencesStudioView::isWidthPresetActive(double storedWidth, double preset) {
    return std::abs(storedWidth - preset) < 1;
}

std::string NotchPreferencesStudioView::sizeText(platform::Size size) {
    return std::to_string(static_cast<std::int64_t>(std::trunc(size.width))) + "×" +
           std::to_string(static_cast<std::int64_t>(std::trunc(size.height)));
}

template <typename T>
View NotchPreferencesStudioView::segmentedRow(const std::string& title, std::vector<std::pair<T, std::string>> choices,
                                              T selection, std::function<void(T)> onSelect) const {
    std::vector<PickerChoice<T>> pickerChoices;
    for (auto& [value, label] : choices) {
        pickerChoices.push_back({value, std::move(label)});
    }
    return HStack(VAlign::center,
                  {
                      Text(title).font(fonts::subheadline()).foreground(tokens::textSecondary).lineLimit(1),
                      Spacer(),
                      Picker<T>("", std::move(pickerChoices), selection, std::move(onSelect), PickerStyle::segmented)
                          .font(Font::system(11))
                          .frame(Width{240}),
                  });
}

View NotchPreferencesStudioView::settingToggle(const std::string& title, bool isOn,
                                               std::function<void(NotchSettings&, bool)> set,
                                               const std::string& testId) const {
    auto actions = model.actions;
    return Toggle(Text(title).font(Font::system(13)).foreground(tokens::textPrimary), isOn,
                  [actions, set = std::move(set)](bool value) {
                      callIfSet(actions->updateSettings,
                                [&set, value](NotchSettings& settings) { set(settings, value); });
                  })
        .testId(testId);
}

View NotchPreferencesStudioView::languagePicker() const {
    auto actions = model.actions;
    const dovu::DovuLanguagePicker picker(std::nullopt, model.language, false, [actions](dovu::DovuLanguage language) {
        callIfSet(actions->selectLanguage, language);
    });
    Menu menu;
    for (const auto& entry : picker.entries()) {
        if (entry.kind == dovu::DovuLanguageMenuEntry::Kind::divider) {
            menu.items.push_back(MenuItem::separator());
            continue;
        }
        menu.items.push_back(
            MenuItem::command(entry.label, [picker, entry] { picker.choose(entry); }).checkedIf(entry.isChecked));
    }
    return MenuButton(picker.body().allowsHitTesting(false), std::move(menu), MenuIndicator::hidden)
        .testId("languagePicker");
}

View NotchPreferencesStudioView::widthPresetButton(const std::string& label, double width) const {
    auto actions = model.actions;
    const bool expanded = model.visualState == NotchVisualState::expanded;
    return Button(Text(label).lineLimit(1),
                  [actions, width, expanded] {
                      callIfSet(actions->updateSettings,
                                [width](NotchSettings& settings) { settings.expandedWidth = width; });
                      if (!expanded) {
                          callIfSet(actions->expandIsland);
                      }
                  })
        .buttonStyle(dovu::DovuGlassButtonStyle(isWidthPresetActive(model.settings.expandedWidth, width)))
        .fixedSize()
        .testId("widthPreset:" + std::to_string(static_cast<int>(width)));
}

View NotchPreferencesStudioView::sizeAndAppearanceCard() const {
    const Color accent = dovu::accentColor(model.palette);
    const NotchSettings& settings = model.settings;
    auto actions = model.actions;
    const bool expanded = model.visualState == NotchVisualState::expanded;
    const View widthBlock = VStack(
        HAlign::leading, Spacing{6},
        {
            HStack(VAlign::center,
                   {
                       Text(model.text("Expanded Island Width", "Genişletilmiş Ada Genişliği"))
                           .font(fonts::subheadline())
                           .foreground(tokens::textSecondary),
                       Spacer(),
                       Text(std::to_string(static_cast<std::int64_t>(std::trunc(settings.expandedWidth))) + " pt")
                           .font(Font::system(10, Weight::bold, FontDesign::monospaced))
                           .foreground(accent)
                           .testId("widthValue"),
                   }),
            Slider(
                settings.expandedWidth,
                [actions, expanded](double value) {
                    callIfSet(actions->setExpandedWidth, roundedWidth(value));
                    if (!expanded) {
                        callIfSet(actions->expandIsland);
                    }
                },
                SliderRange{NotchSettings::minExpandedWidth, NotchSettings::maxExpandedWidth, 10})
                .accessibilityLabel(model.text("Expanded Island Width", "Genişletilmiş Ada Genişliği"))
                .testId("widthSlider"),
            HStack(VAlign::center, Spacing{8},
                   {
                       widthPresetButton(model.text("Compact · 400", "Kompakt · 400"), 400),
                       widthPresetButton("Minimal · 460", 460),
                       widthPresetButton(model.text("Wide · 580", "Geniş · 580"), 580),
                       Spacer(),
                   }),
        });
    auto update = [actions](std::function<void(NotchSettings&)> change) { callIfSet(actions->updateSettings, change); };
    return card(
        14, {
                HStack(VAlign::center,
                       {
                           cardTitle("arrow.left.and.right.square.fill",
                                     model.text("Size & Appearance", "Boyut & Görünüm")),
                           Spacer(),
                           languagePicker(),
                       }),
                widthBlock,
                Divider().foreground(tokens::borderSubtle),
                segmentedRow<NotchDensityMode>(
                    model.text("Density & Height", "Yoğunluk & Yükseklik"),
                    {{NotchDensityMode::minimal, "Minimal (188pt)"},
                     {NotchDensityMode::standard, model.text("Standard (244pt)", "Standart (244pt)")}},
                    settings.densityMode,
                    [update](NotchDensityMode mode) { update([mode](NotchSettings& s) { s.densityMode = mode; }); }),
                segmentedRow<NotchVisualStyle>(
                    model.text("Island Surface", "Ada Yüzeyi"),
                    {{NotchVisualStyle::trueBlack, model.text("True Black", "Saf Siyah")},
                     {NotchVisualStyle::deepAbyssGlass, model.text("Abyss Glass", "Deep Abyss Cam")}},
                    settings.visualStyle,
                    [update](NotchVisualStyle style) { update([style](NotchSettings& s) { s.visualStyle = style; }); }),
                segmentedRow<NotchCollapsedStyle>(
                    model.text("Collapsed Mode", "Kapalı Ada Görünümü"),
                    {{NotchCollapsedStyle::flushHidden, model.text("Zero Overflow", "Sıfır Taşma")},
                     {NotchCollapsedStyle::slimWings, model.text("Slim Wings", "İnce Kanat")}},
                    settings.collapsedStyle,
                    [update](NotchCollapsedStyle style) {
                        update([style](NotchSettings& s) { s.collapsedStyle = style; });
                    }),
                settingToggle(
                    model.text("Show bottom quick-launch app bar", "Alt hızlı başlatma uygulama şeridini göster"),
                    settings.showQuickLaunchFooter, [](NotchSettings& s, bool on) { s.showQuickLaunchFooter = on; },
                    "toggle:showQuickLaunchFooter"),
            });
}

View NotchPreferencesStudioView::behaviourCard() const {
    const Color accent = dovu::accentColor(model.palette);
    const NotchSettings& settings = model.settings;
    auto actions = model.actions;
    std::vector<View> rows{
        cardTitle("sparkles", model.text("Dynamic Island Behavior", "Dinamik Ada Davranışı")),
        settingToggle(
            model.text("Enable DovuNotch Overlay", "DovuNotch Katmanını Etkinleştir"), settings.enabled,
            [](NotchSettings& s, bool on) { s.enabled = on; }, "toggle:enabled"),
        settingToggle(
            model.text("Auto-expand on hover", "Üzerine gelince otomatik genişlet"), settings.autoExpandOnHover,
            [](NotchSettings& s, bool on) { s.autoExpandOnHover = on; }, "toggle:autoExpandOnHover"),
        If(settings.autoExpandOnHover,
           [&] {
               return HStack(VAlign::center, Spacing{10},
                             {
                                 Text(model.text("Hover Delay", "Hover Gecikmesi"))
                                     .font(fonts::subheadline())
                                     .foreground(tokens::textSecondary)
                                     .lineLimit(1),
                                 Slider(
                                     static_cast<double>(settings.hoverDelayMs),
                                     [actions](double value) {
                                         callIfSet(actions->setHoverDelayMs, roundedHoverDelay(value));
                                     },
                                     SliderRange{80, 600, 20})
                                     .accessibilityLabel(model.text("Hover Delay", "Hover Gecikmesi"))
                                     .testId("hoverDelaySlider"),
                                 Text(std::to_string(settings.hoverDelayMs) + " ms")
                                     .font(Font::system(10, Weight::regular, FontDesign::monospaced))
                                     .foreground(accent)
                                     .frame(Width{58}, Alignment::trailing)
                                     .testId("hoverDelayValue"),
                             })
                   .testId("hoverDelayRow");
           }),
        settingToggle(
            model.text("Auto-hide in Fullscreen apps & video", "Tam ekran uygulama ve videolarda gizle"),
            settings.hideInFullscreen, [](NotchSettings& s, bool on) { s.hideInFullscreen = on; },
            "toggle:hideInFullscreen")};
    if (auto note = fullScreenSourceNote()) {
        rows.push_back(std::move(*note));
    }
    rows.insert(
        rows.end(),
        {
            settingToggle(
                model.text("Show Floating Pill on non-notch displays", "Çentiksiz ekranlarda Yüzen Kapsül göster"),
                settings.showOnNonNotchScreens, [](NotchSettings& s, bool on) { s.showOnNonNotchScreens = on; },
                "toggle:showOnNonNotchScreens"),
            // On Linux this hides or shows the studio window's entry in the desktop's task bar.
            settingToggle(
                model.text("Hide task bar entry (tray + island only)",
                           "Görev çubuğu girdisini gizle (sadece tepsi + ada)"),
                settings.hideDockIcon, [](NotchSettings& s, bool on) { s.hideDockIcon = on; }, "toggle:hideDockIcon"),
        });
    return card(14, std::move(rows));
}

View NotchPreferencesStudioView::metricChip(std::string_view titleEN, std::string_view titleTR,
                                            const std::string& value) const {
    return VStack(HAlign::leading, Spacing{2},
                  {
                      Text(model.text(titleEN, titleTR)).font(fonts::caption2()).foreground(tokens::textMuted),
                      Text(value)
                          .font(Font::system(10, Weight::bold, FontDesign::monospaced))
                          .foreground(tokens::textPrimary)
                          .lineLimit(1)
                          .testId("metric:" + std::string(titleEN)),
                  })
        .padding(Edges::horizontal, 10)
        .padding(Edges::vertical, 6)
        .background(RoundedRectangle(8).fill(tokens::surface2));
}

View NotchPreferencesStudioView::displayGeometryCard() const {
    const Color accent = dovu::accentColor(model.palette);
    const NotchDisplayGeometry& geometry = model.geometry;
    const bool notch = geometry.displayMode == NotchDisplayMode::hardwareNotch;
    auto actions = model.actions;
    return card(
        10, {
                HStack(VAlign::center,
                       {
                           cardTitle("macbook", model.text("Detected Display Geometry", "Algılanan Ekran Geometrisi")),
                           Spacer(),
                           Text(notch ? model.text("Hardware Notch", "Donanım Çentiği")
                                      : model.text("Floating Pill", "Yüzen Kapsül"))
                               .font(fonts::caption().weighted(Weight::semibold))
                               .foreground(Color::black.opacity(0.9))
                               .padding(Edges::horizontal, 9)
                               .padding(Edges::vertical, 3)
                               .background(Capsule().fill(accent))
                               .testId("displayMode"),
                       }),
                HStack(VAlign::center, Spacing{12},
                       {
                           metricChip("Screen", "Ekran", sizeText(geometry.screenFrame.size())),
                           // A pill is still laid out around a notch's size; the screen has none to show.
                           metricChip("Notch", "Çentik",
                                      notch ? sizeText(geometry.notchRect.size()) : model.text("None", "Yok")),
                           metricChip("Expanded", "Genişletilmiş", sizeText(geometry.expandedRect.size())),
                           Spacer(),
                           Button(Text(model.text("Recalculate", "Yeniden Hesapla")).lineLimit(1),
                                  [actions] { callIfSet(actions->refreshDisplayGeometry); })
                               .buttonStyle(dovu::DovuGlassButtonStyle(false))
                               .fixedSize()
                               .testId("recalculate"),
                       }),
            });
}

View NotchPreferencesStudioView::urlPill(const std::string& url) const {
    auto actions = model.actions;
    return Button(Text(url)
                      .font(Font::system(10, Weight::regular, FontDesign::monospaced))
                      .foreground(tokens::textPrimary)
                      .lineLimit(1)
                      .padding(Edges::horizontal, 9)
                      .padding(Edges::vertical, 5)
                      .background(RoundedRectangle(7).fill(tokens::surface2)),
                  [actions, url] { callIfSet(actions->copyText, url); })
        .buttonStyle(plainButtonStyle())
        .fixedSize()
        .help(model.text("Click to copy URL command", "URL komutunu kopyalamak için tıklayın"))
        .testId("url:" + url);
}

View NotchPreferencesStudioView::automationCard() const {
    std::vector<View> pills;
    for (const char* url : automationURLs) {
        pills.push_back(urlPill(url));
    }
    return card(8, {
                       cardTitle("terminal.fill", model.text("URL Scheme Automation (orvonotch://)",
                                                             "URL Scheme Otomasyonu (orvonotch://)")),
                       dovu::DovuFlowLayout(8, 8)(std::move(pills)),
                   });
}

} // namespace notch
