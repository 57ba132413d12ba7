#include "ViruVor/Design/Modes/DovuExperienceMode.hpp"
#include "ViruVor/Design/Modes/DovuExperienceModeSwitcher.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace dovu {
namespace {

using namespace platform::ui;
using Mode = DovuExperienceMode;

const platform::ui::test::FakeTextSystem fakeText;

TEST(DovuExperienceMode, NextCyclesThroughTheOfferedModes) {
    struct Row {
        const char* name;
        std::vector<Mode> modes;
        Mode from;
        Mode expected;
    };
    const Row rows[] = {
        {"empty/easy", {}, Mode::easy, Mode::pro},
        {"empty/pro", {}, Mode::pro, Mode::easy},
        {"empty/ultra", {}, Mode::ultra, Mode::easy},
        {"threeTier/ultra", {Mode::easy, Mode::pro, Mode::ultra}, Mode::ultra, Mode::easy},
        {"threeTier/pro", {Mode::easy, Mode::pro, Mode::ultra}, Mode::pro, Mode::ultra},
        {"proOnly/easy", {Mode::pro}, Mode::easy, Mode::pro},
        {"proOnly/pro", {Mode::pro}, Mode::pro, Mode::pro},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(next(row.from, row.modes), row.expected);
    }
}

TEST(DovuExperienceMode, ClampedFallsBackToTheNearestOfferedMode) {
    struct Row {
        const char* name;
        std::vector<Mode> modes;
        Mode from;
        Mode expected;
    };
    const Row rows[] = {
        {"ultraToTwoTier", {Mode::easy, Mode::pro}, Mode::ultra, Mode::pro},
        {"ultraToEasy", {Mode::easy}, Mode::ultra, Mode::easy},
        {"easyToProUltra", {Mode::pro, Mode::ultra}, Mode::easy, Mode::pro},
        {"emptyFromPro", {}, Mode::pro, Mode::easy},
        {"emptyFromUltra", {}, Mode::ultra, Mode::easy},
        {"offered", {Mode::easy, Mode::pro}, Mode::pro, Mode::pro},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(clamped(row.from, row.modes), row.expected);
    }
}

TEST(DovuExperienceMode, RawValuesAreExactAndCodeAsStrings) {
    EXPECT_EQ(experienceModeFromRawValue("pro"), Mode::pro);
    EXPECT_EQ(experienceModeFromRawValue("Pro"), std::nullopt);
    EXPECT_THROW(nlohmann::json("Pro").get<Mode>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json(Mode::ultra), nlohmann::json("ultra"));
    EXPECT_EQ(nlohmann::json("easy").get<Mode>(), Mode::easy);
    EXPECT_TRUE(isAtLeastPro(Mode::ultra));
    EXPECT_FALSE(isAtLeastPro(Mode::easy));
    EXPECT_EQ(title(Mode::easy, DovuLanguage::tr), "Kolay");
    EXPECT_EQ(title(Mode::easy, DovuLanguage::en), "Easy");
}

TEST(DovuExperienceModeSwitcher, AnEmptyListOffersEasyAndPro) {
    const DovuExperienceModeSwitcher switcher(Mode::easy, {}, DovuGlassTokens::accentCyan, DovuLanguage::en, {});
    EXPECT_EQ(switcher.modes, (std::vector<Mode>{Mode::easy, Mode::pro}));
    EXPECT_EQ(switcher.tooltip(), "Switch between Easy (clean) and Pro (full studio) modes · Ctrl+Shift+E");
    const auto tree = layout(switcher.body(), {240, 40}, fakeText);
    EXPECT_EQ(tree.texts(), (std::vector<std::string>{"Easy", "Pro"}));
    EXPECT_EQ(tree.findText("Easy").font(), Font::system(11.5, Weight::bold));
    EXPECT_EQ(tree.findText("Pro").font(), Font::system(11.5, Weight::medium));
}

TEST(DovuExperienceModeSwitcher, ThreeModesUseTheSmallerLookAndTheUltraTint) {
    std::vector<Mode> chosen;
    const DovuExperienceModeSwitcher switcher(Mode::ultra, {allExperienceModes.begin(), allExperienceModes.end()},
                                              DovuGlassTokens::accentCyan, DovuLanguage::tr,
                                              [&](Mode mode) { chosen.push_back(mode); });
    EXPECT_EQ(switcher.tooltip(), "Kolay, Pro ve Ultra Stüdyo modları arasında geç · Ctrl+Shift+E");
    const auto tree = layout(switcher.body(), {300, 40}, fakeText);
    const auto ultra = tree.find(TestId{"mode.ultra"});
    const auto ultraFill = ultra.fill();
    ASSERT_TRUE(ultraFill && ultraFill->color());
    EXPECT_EQ(*ultraFill->color(), dovuUltraTint.opacity(0.38));
    EXPECT_EQ(tree.findText("Ultra").foregroundColor(), Color::white);
    EXPECT_EQ(tree.findSymbol("flame.fill").foregroundColor(), Color::white);
    EXPECT_EQ(tree.findText("Kolay").foregroundColor(), DovuGlassTokens::textSecondary);
    EXPECT_EQ(tree.findText("Kolay").font(), Font::system(10.5, Weight::medium));
    EXPECT_EQ(tree.helpAt(ultra.frame().center()), switcher.tooltip());

    // Segments share the width; a click reports the mode, the selected one too.
    EXPECT_NEAR(tree.find(TestId{"mode.easy"}).frame().width, ultra.frame().width, 0.01);
    EXPECT_TRUE(tree.tap(tree.find(TestId{"mode.pro"}).frame().center()));
    EXPECT_TRUE(tree.tap(ultra.frame().center()));
    EXPECT_EQ(chosen, (std::vector<Mode>{Mode::pro, Mode::ultra}));
}

TEST(DovuSidebarToolsDisclosureHeader, ShowsTheBadgeOnlyWhenCollapsedAndNotEmpty) {
    struct Row {
        const char* name;
        bool expanded;
        std::optional<std::string> badge;
        bool showsBadge;
        const char* chevron;
    };
    const Row rows[] = {
        {"collapsedWithBadge", false, "3", true, "chevron.right"},
        {"expandedWithBadge", true, "3", false, "chevron.down"},
        {"collapsedEmptyBadge", false, "", false, "chevron.right"},
        {"collapsedNoBadge", false, std::nullopt, false, "chevron.right"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int toggles = 0;
        const DovuSidebarToolsDisclosureHeader header{"TOOLS", row.expanded, row.badge, DovuGlassTokens::accentViolet,
                                                      [&] { ++toggles; }};
        const auto tree = layout(header.body(), {220, 30}, fakeText);
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{"badge"})), row.showsBadge);
        EXPECT_TRUE(tree.findSymbol(row.chevron));
        // The whole row is the hit area, the empty middle included.
        EXPECT_TRUE(tree.tap({150, tree.root().frame().midY()}));
        EXPECT_EQ(toggles, 1);
    }
}

TEST(DovuExperienceModeSwitcher, ChoicesAndTogglesRunInsideTheirAnimations) {
    std::vector<double> durations;
    const auto record = [&] {
        const auto animation = currentTransactionAnimation();
        durations.push_back(animation ? animation->runDuration() : 0);
    };
    const DovuExperienceModeSwitcher switcher(Mode::easy, {}, DovuGlassTokens::accentCyan, DovuLanguage::en,
                                              [&](Mode) { record(); });
    const auto modes = layout(switcher.body(), {240, 40}, fakeText);
    EXPECT_TRUE(modes.tap(modes.find(TestId{"mode.pro"}).frame().center()));
    const DovuSidebarToolsDisclosureHeader header{"TOOLS", false, std::nullopt, DovuGlassTokens::accentViolet, record};
    const auto disclosure = layout(header.body(), {220, 30}, fakeText);
    EXPECT_TRUE(disclosure.tap(disclosure.root().frame().center()));
    EXPECT_EQ(durations, (std::vector<double>{0.18, 0.16}));
    EXPECT_FALSE(currentTransactionAnimation());
}

TEST(DovuExperienceModeSwitcher, RendersAsTheStoredImage) {
    const View scene =
        VStack(Spacing{10},
               {
                   DovuExperienceModeSwitcher(Mode::easy, {}, accentColor(DovuProductPalette::deepAbyss),
                                              DovuLanguage::en, {})
                       .body(),
                   DovuExperienceModeSwitcher(Mode::ultra, {allExperienceModes.begin(), allExperienceModes.end()},
                                              accentColor(DovuProductPalette::deepAbyss), DovuLanguage::en, {})
                       .body(),
                   DovuSidebarToolsDisclosureHeader{"DISK TOOLS", false, "4", DovuGlassTokens::accentCyan, {}}.body(),
                   DovuSidebarToolsDisclosureHeader{"DISK TOOLS", true, "4", DovuGlassTokens::accentCyan, {}}.body(),
               })
            .frame(Width{240})
            .padding(12)
            .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene, {264, 150}, "experience-modes");
}

} // namespace
} // namespace dovu
