#include "Platform/Core/Calendar/EdsSourceList.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using platform::EdsSourceList;

namespace {

struct Source {
    std::string uid;
    std::string description;
};

std::string calendar(const std::string& name, const std::string& parent, const std::string& enabled = "") {
    return "[Data Source]\nDisplayName=" + name + "\nParent=" + parent + "\n" +
           (enabled.empty() ? "" : "Enabled=" + enabled + "\n") + "\n[Calendar]\nBackendName=local\n";
}

const Source localStub{"local-stub", "[Data Source]\nDisplayName=On This Computer\nEnabled=true\nParent=\n"};

} // namespace

TEST(EdsSourceList, aCalendarCountsWhenItAndEverySourceAboveItAreOn) {
    struct Case {
        const char* name;
        std::vector<Source> sources;
        std::map<std::string, std::string> expected;
    };
    const auto account = [](const std::string& switches) {
        return Source{"account", "[Data Source]\nDisplayName=Work account\nParent=\n\n[Collection]\n" + switches};
    };
    const std::vector<Case> cases{
        {"enabled by default", {localStub, {"team", calendar("Team", "local-stub")}}, {{"team", "Team"}}},
        {"switched off", {localStub, {"team", calendar("Team", "local-stub", "false")}}, {}},
        {"under a source switched off",
         {{"local-stub", "[Data Source]\nDisplayName=Local\nEnabled=false\n"},
          {"team", calendar("Team", "local-stub")}},
         {}},
        {"its parent not listed", {{"team", calendar("Team", "gone")}}, {{"team", "Team"}}},
        {"of an account using calendars",
         {account("CalendarEnabled=true\n"), {"shared", calendar("Shared", "account")}},
         {{"shared", "Shared"}}},
        {"of an account with calendars off",
         {account("CalendarEnabled=false\n"), {"shared", calendar("Shared", "account")}},
         {}},
        {"an address book", {localStub, {"people", "[Data Source]\nDisplayName=People\n\n[Address Book]\n"}}, {}},
        {"parents in a loop", {{"a", calendar("A", "b")}, {"b", calendar("B", "a")}}, {}},
        {"a description that does not parse", {{"broken", "DisplayName=Broken\n[Calendar"}}, {}},
        {"no UID", {{"", calendar("Nameless", "")}}, {}},
    };
    for (const auto& each : cases) {
        EdsSourceList list;
        int index = 0;
        for (const auto& source : each.sources) {
            list.set("/Source_" + std::to_string(index++), source.uid, source.description);
        }
        EXPECT_EQ(list.enabledCalendars(), each.expected) << each.name;
    }
}

TEST(EdsSourceList, followsSourcesAsTheyChangeAndGo) {
    EdsSourceList list;
    list.set("/Source_1", localStub.uid, localStub.description);
    list.set("/Source_2", "team", calendar("Team", "local-stub"));
    list.describe("/Source_2", calendar("Work", "local-stub"));
    list.describe("/Source_9", calendar("Unknown", "local-stub"));
    EXPECT_EQ(list.enabledCalendars(), (std::map<std::string, std::string>{{"team", "Work"}}));

    list.describe("/Source_1", "[Data Source]\nDisplayName=On This Computer\nEnabled=false\n");
    EXPECT_TRUE(list.enabledCalendars().empty());
    list.remove("/Source_1");
    EXPECT_EQ(list.enabledCalendars(), (std::map<std::string, std::string>{{"team", "Work"}}));
    list.remove("/Source_2");
    EXPECT_TRUE(list.enabledCalendars().empty());
}
