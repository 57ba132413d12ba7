#include "Platform/Core/Calendar/EdsServiceNames.hpp"

#include <gtest/gtest.h>

using platform::EdsServiceNames;

// Only the prefix followed by a version number counts, highest version first, each once.
TEST(EdsServiceNames, versionsAreTheNumberedNamesHighestFirst) {
    using Names = std::vector<std::string>;
    const std::string prefix = EdsServiceNames::calendarsPrefix;
    const std::pair<Names, Names> rows[] = {
        {{prefix + "8"}, {prefix + "8"}},
        {{prefix + "8", prefix + "10", prefix + "9", prefix + "10"}, {prefix + "10", prefix + "9", prefix + "8"}},
        {{prefix, prefix + "View", prefix + "8x", prefix + "-8", "org.gnome.evolution.dataserver.Sources5",
          "org.gnome.evolution.dataserver.CalendarFactory"},
         {}},
        {{prefix + "1234567", prefix + "7"}, {prefix + "7"}},
    };
    for (const auto& [names, versions] : rows) {
        EXPECT_EQ(EdsServiceNames::versionsOf(names, prefix), versions);
    }
}
