#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/NotchStudioFonts.hpp"
#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"
#include "Platform/UI/Containers/ScrollView.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Backgrounds/DovuGroundBackground.hpp"
#include "ViruVor/Design/Brand/DovuBrandMark.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/Feedback/DovuFeedbackButton.hpp"

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
namespace fonts = NotchStudioFonts;

namespace {

std::string_view sectionSymbol(NotchStudioSection section) {
    switch (section) {
    case NotchStudioSection::general:
        return "rectangle.topthird.inset.filled";
    case NotchStudioSection::ecosystem:
        return "sparkles.rectangle.stack.fill";
    case NotchStudioSection::shelfAndPrivacy:
        return "lock.shield.fill";
    case NotchStudioSection::versionAndLogs:
        return "doc.text.magnifyingglass";
    }
    return "";
}

} // namespace

std::string NotchStudioModel::text(std::string_view en, std::string_view tr) const {
    return dovu::dovuText(en, tr, std::nullopt, language);
}

std::string NotchPreferencesStudioView::sectionTitle(NotchStudioSection section) const {
    switch (section) {
    case NotchStudioSection::general:
        return model.text("Island & Size", "Ada & Boyut");
    case NotchStudioSection::ecosystem:
        return model.text("Ecosystem Hub", "Ekosistem Modülleri");
    case NotchStudioSection::shelfAndPrivacy:
        return model.text("Shelf & Privacy", "Raf & Gizlilik");
    case NotchStudioSection::versionAndLogs:
        return model.text("Version & Logs", "Sürüm & Loglar");
    }
    return {};
}

std::vector<DiscoveredDovuApp> NotchPreferencesStudioView::filteredApps() const {
    return NotchAppCatalogService::filter(model.discoveredDovuApps, uiState->catalogFilter());
}

View NotchPreferencesStudioView::body() const {
    return ZStack({
                      dovu::DovuStaticGroundBackground{model.palette}.body(),
                      HStack(Spacing{0},
                             {
                                 sidebar()
                                     .frame(Frame{.minWidth = sidebarWidth,
                                                  .maxWidth = sidebarWidth,
                                                  .maxHeight = infinity,
                                                  .alignment = Alignment::topLeading})
                                     .background(Color::black.opacity(0.22))
                                     .testId("sidebar"),
                                 View(tokens::borderSubtle).frame(Width{1}),
                                 detailContent().frame(Frame::fill(Alignment::topLeading)).testId("detail"),
                             }),
                  })
        .colorScheme(ColorScheme::dark)
        .frame(Frame{.minWidth = 840, .maxWidth = infinity, .minHeight = 580, .maxHeight = infinity});
}

View NotchPreferencesStudioView::feedbackButton() const {
    dovu::DovuFeedbackButton button{"DovuNotch", model.version, dovu::DovuFeedbackKind::feature, model.language,
                                    dovu::DovuFeedbackButtonStyle::compactIcon};
    if (model.actions->openURL) {
        button.opener = model.actions->openURL;
    }
    return button.body();
}

View NotchPreferencesStudioView::sidebar() const {
    const Color accent = dovu::accentColor(model.palette);
    const bool expanded = model.visualState == NotchVisualState::expanded;
    auto actions = model.actions;
    // Linux windows keep their title bar above the content: a plain top margin stands in for
    // the clearance below overlaid window buttons.
    const View header =
        HStack(
            VAlign::center, Spacing{10},
            {
                // The notch app's own views never show the suite lockup: its emblem alone.
                dovu::DovuBrandMark{.size = 26, .style = dovu::DovuBrandMarkStyle::currentApp(), .showSuiteMark = false}
                    .body()
                    .testId("brandMark"),
                VStack(HAlign::leading, Spacing{1},
                       {
                           Text("DovuNotch").font(Font::system(16, Weight::bold)).foreground(Color::white).lineLimit(1),
                           Text(model.text("Dynamic Island Hub", "Dinamik Ada Merkezi"))
                               .font(Font::system(10.5))
                               .foreground(tokens::textSecondary)
                               .lineLimit(1),
                       }),
                // No gap beyond the row's spacing: the subtitle needs the room in some languages.
                Spacer(0),
                feedbackButton(),
            })
            .padding(Edges::top, 16)
            .padding(Edges::horizontal, 16);
    std::vector<View> rows;
    for (const NotchStudioSection section : allStudioSections) {
        rows.push_back(sidebarItem(section));
    }
    const View islandButton = Button(HStack(VAlign::center, Spacing{6},
                                            {
                                                Symbol("sparkles.rectangle.stack"),
                                                Text(expanded ? model.text("Collapse Island", "Adayı Daralt")
                                                              : model.text("Expand Island", "Adayı Genişlet"))
                                                    .lineLimit(1),
                                            })
                                         .frame(Frame::fillWidth()),
                                     [actions] { callIfSet(actions->toggleIsland); })
                                  .buttonStyle(dovu::DovuPrimaryButtonStyle())
                                  .testId("islandButton");
    const View hotkeyRow = HStack(
        VAlign::center, {
                            Text(model.text("Hotkey", "Kısayol")).font(fonts::caption2()).foreground(tokens::textMuted),
                            Spacer(),
                            Text("Ctrl+Alt+N")
                                .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                                .foreground(accent)
                                .padding(Edges::horizontal, 6)
                                .padding(Edges::vertical, 2)
                                .background(RoundedRectangle(5).fill(tokens::surface2)),
                        });
    return VStack(HAlign::leading, Spacing{14},
                  {
                      header,
                      VStack(HAlign::leading, Spacing{4}, std::move(rows)).padding(Edges::horizontal, 10),
                      Spacer(),
                      VStack(HAlign::leading, Spacing{8}, {islandButton, hotkeyRow, hotKeyWayNote()}).padding(14),
                  });
}

View NotchPreferencesStudioView::sidebarItem(NotchStudioSection section) const {
    const Color accent = dovu::accentColor(model.palette);
    const bool selected = uiState->selectedSection() == section;
    const View content = HStack(VAlign::center, Spacing{9},
                                {
                                    Symbol(std::string(sectionSymbol(section)))
                                        .font(Font::system(13, Weight::semibold))
                                        .foreground(selected ? accent : tokens::textSecondary)
                                        .frame(Width{20}),
                                    Text(sectionTitle(section))
                                        .font(Font::system(12.5, selected ? Weight::semibold : Weight::medium))
                                        .foreground(selected ? Color::white : tokens::textSecondary)
                                        .lineLimit(1),
                                    Spacer(),
                                })
                             .padding(Edges::horizontal, 10)
                             .padding(Edges::vertical, 8)
                             .background(RoundedRectangle(9).fill(selected ? accent.opacity(0.16) : Color::clear))
                             .contentShape(RoundedRectangle(9));
    auto state = uiState;
    // The section shown is the checked one of a group of radio buttons to assistive tools.
    return Button(content, [state, section] { state->setSelectedSection(section); })
        .buttonStyle(plainButtonStyle())
        .accessibilityRole(AccessibilityRole::radioButton)
        .accessibilityChecked(selected)
        .testId("section:" + std::string(rawValue(section)));
}

View NotchPreferencesStudioView::detailContent() const {
    const NotchStudioSection section = uiState->selectedSection();
    if (section == NotchStudioSection::versionAndLogs) {
        return model.versionAndLogs ? model.versionAndLogs() : View();
    }
    std::vector<View> cards;
    switch (section) {
    case NotchStudioSection::general:
        cards = {sizeAndAppearanceCard(), behaviourCard(), displayGeometryCard(), automationCard()};
        break;
    case NotchStudioSection::ecosystem:
        cards = {ecosystemSourceCard(), ecosystemModulesCard(), allDiscoveredAppsCard()};
        break;
    case NotchStudioSection::shelfAndPrivacy:
        cards = {shelfSettingsCard(), privacyPermissionsCard()};
        break;
    case NotchStudioSection::versionAndLogs:
        break;
    }
    return ScrollView(
        VStack(HAlign::leading, Spacing{16}, std::move(cards)).padding(22).frame(Frame::fillWidth(Alignment::leading)));
}

View NotchPreferencesStudioView::card(double spacing, std::vector<View> rows) const {
    return dovu::DovuGlassCard{
        .padding = 18,
        .cornerRadius = 14,
        .content =
            VStack(HAlign::leading, Spacing{spacing}, std::move(rows)).frame(Frame::fillWidth(Alignment::leading))}
        .body();
}

View NotchPreferencesStudioView::cardTitle(const std::string& symbol, const std::string& title) const {
    return HStack(VAlign::center, Spacing{6}, {Symbol(symbol), Text(title).lineLimit(1)})
        .font(fonts::headline())
        .foreground(dovu::accentColor(model.palette));
}

} // namespace notch
