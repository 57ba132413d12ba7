#include "DovuNotchCore/Engine/NotchURLCommand.hpp"

#include <gtest/gtest.h>

using notch::NotchTab;
using notch::NotchURLCommand;

TEST(NotchURLCommand, parse) {
    struct Row {
        const char* url;
        std::optional<NotchURLCommand> command;
    };
    const Row rows[] = {
        {"orvonotch://toggle", NotchURLCommand::toggle()},
        {"ORVONOTCH://TOGGLE", NotchURLCommand::toggle()},
        {"othernotch://toggle", std::nullopt},
        {"toggle", std::nullopt},
        {"orvonotch://tab?name=mirror", NotchURLCommand::tab(NotchTab::mirrorCalendar)},
        {"orvonotch://tab/media", NotchURLCommand::tab(NotchTab::media)},
        {"orvonotch:///tab/media", NotchURLCommand::tab(NotchTab::media)},
        {"orvonotch:///tab", std::nullopt},
        {"orvonotch://tab", std::nullopt},
        {"orvonotch://tab/media?name=shelf", NotchURLCommand::tab(NotchTab::shelf)},
        {"orvonotch://tab?name=shelf&tab=media", NotchURLCommand::tab(NotchTab::shelf)},
        {"orvonotch://expand?name=shelf&tab=media", NotchURLCommand::expand(NotchTab::media)},
        {"orvonotch://tab?name=&name=media&tab=shelf", NotchURLCommand::tab(NotchTab::shelf)},
        {"orvonotch://tab?NAME=%20Player%20", NotchURLCommand::tab(NotchTab::media)},
        {"orvonotch://tab?name=nowhere", std::nullopt},
        {"orvonotch://expand?tab=nowhere", NotchURLCommand::expand()},
        {"orvonotch://expand/shelf", NotchURLCommand::expand()},
        {"orvonotch://open?tab=calendar", NotchURLCommand::expand(NotchTab::mirrorCalendar)},
        {"orvonotch://show", NotchURLCommand::expand()},
        {"orvonotch://close", NotchURLCommand::collapse()},
        {"orvonotch:///hide", NotchURLCommand::collapse()},
        {"orvonotch://collapse#fragment", NotchURLCommand::collapse()},
        {"orvonotch://settings", NotchURLCommand::preferences()},
        {"orvonotch:///studio", NotchURLCommand::preferences()},
        {"orvonotch://preferences", NotchURLCommand::preferences()},
        {"orvonotch://", std::nullopt},
        {"orvonotch://launch", std::nullopt},
        {"orvonotch://tab/Mirror%2DCalendar", NotchURLCommand::tab(NotchTab::mirrorCalendar)},
        {"orvonotch://tab?name=mirrorCalendar", NotchURLCommand::tab(NotchTab::mirrorCalendar)},
        {"orvonotch://tab?name", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(NotchURLCommand::parse(row.url), row.command);
    }
}

TEST(NotchURLCommand, expandWithoutTabEqualsOnlyExpandWithoutTab) {
    EXPECT_EQ(NotchURLCommand::expand(), NotchURLCommand::expand());
    EXPECT_NE(NotchURLCommand::expand(), NotchURLCommand::expand(NotchTab::suite));
    EXPECT_NE(NotchURLCommand::expand(NotchTab::shelf), NotchURLCommand::tab(NotchTab::shelf));
}

TEST(NotchTab, fromQueryValueIsLenient) {
    EXPECT_EQ(notch::notchTabFromQueryValue(" Drop\n"), NotchTab::shelf);
    EXPECT_EQ(notch::notchTabFromQueryValue("HUB"), NotchTab::suite);
    EXPECT_EQ(notch::notchTabFromQueryValue("mirror calendar"), std::nullopt);
    EXPECT_EQ(notch::notchTabFromQueryValue(""), std::nullopt);
}

TEST(NotchTab, titlesAndSymbols) {
    EXPECT_EQ(notch::title(NotchTab::mirrorCalendar, dovu::DovuLanguage::tr), "Takvim & Ayna");
    EXPECT_EQ(notch::title(NotchTab::mirrorCalendar, dovu::DovuLanguage::en), "Meet & Cam");
    EXPECT_EQ(notch::symbolName(NotchTab::shelf), "tray.and.arrow.down.fill");
    EXPECT_EQ(notch::rawValue(NotchTab::mirrorCalendar), "mirrorCalendar");
}
