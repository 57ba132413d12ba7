#include "ViruVor/System/DovuSuiteCommandKind.hpp"

#include <gtest/gtest.h>

using dovu::DovuSuiteCommandExecutionStyle;
using dovu::DovuSuiteCommandKind;

TEST(DovuSuiteCommandKind, listHasEveryKindWithItsStyle) {
    const auto& kinds = DovuSuiteCommandKind::allCases();
    ASSERT_EQ(kinds.size(), 157u);
    EXPECT_EQ(kinds.front(), DovuSuiteCommandKind::ramSmartOffload);
    EXPECT_EQ(kinds.back(), DovuSuiteCommandKind::deviceCheckOpenStudio);

    std::size_t headless = 0, overlay = 0, window = 0;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        SCOPED_TRACE(kinds[index].rawValue());
        EXPECT_EQ(static_cast<std::size_t>(DovuSuiteCommandKind::Value(kinds[index])), index);
        EXPECT_EQ(DovuSuiteCommandKind::fromRawValue(kinds[index].rawValue()), kinds[index]);
        switch (kinds[index].executionStyle()) {
        case DovuSuiteCommandExecutionStyle::headlessFeature:
            ++headless;
            break;
        case DovuSuiteCommandExecutionStyle::overlayOrMiniUI:
            ++overlay;
            break;
        case DovuSuiteCommandExecutionStyle::openUI:
            ++window;
            break;
        }
    }
    EXPECT_EQ(headless, 85u);
    EXPECT_EQ(overlay, 16u);
    EXPECT_EQ(window, 56u);
}

TEST(DovuSuiteCommandKind, stylesOfNamedKinds) {
    struct Row {
        DovuSuiteCommandKind kind;
        DovuSuiteCommandExecutionStyle style;
    };
    const Row rows[] = {
        {DovuSuiteCommandKind::musicSetVolume, DovuSuiteCommandExecutionStyle::headlessFeature},
        {DovuSuiteCommandKind::vpnNewTorIdentity, DovuSuiteCommandExecutionStyle::headlessFeature},
        {DovuSuiteCommandKind::notchToggleExpanded, DovuSuiteCommandExecutionStyle::overlayOrMiniUI},
        {DovuSuiteCommandKind::barOpenQuickSearch, DovuSuiteCommandExecutionStyle::overlayOrMiniUI},
        {DovuSuiteCommandKind::killInspectPID, DovuSuiteCommandExecutionStyle::openUI},
        {DovuSuiteCommandKind::deviceCheckOpenStudio, DovuSuiteCommandExecutionStyle::openUI},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind.rawValue());
        EXPECT_EQ(row.kind.executionStyle(), row.style);
        EXPECT_EQ(row.kind.isHeadlessFeature(), row.style == DovuSuiteCommandExecutionStyle::headlessFeature);
    }
    EXPECT_EQ(dovu::rawValue(DovuSuiteCommandExecutionStyle::overlayOrMiniUI), "overlayOrMiniUI");
}

TEST(DovuSuiteCommandKind, rawValueMustMatchExactly) {
    EXPECT_EQ(DovuSuiteCommandKind::fromRawValue("ramSmartOffload"), DovuSuiteCommandKind::ramSmartOffload);
    for (const char* text : {"RamSmartOffload", "designToggleRuler", "", "ramsmartoffload"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DovuSuiteCommandKind::fromRawValue(text));
        EXPECT_THROW(nlohmann::json(text).get<DovuSuiteCommandKind>(), nlohmann::json::exception);
    }
    EXPECT_EQ(nlohmann::json(DovuSuiteCommandKind(DovuSuiteCommandKind::notchToggleExpanded)).dump(),
              "\"notchToggleExpanded\"");
}
