#include "Platform/UI/Text/TextLayoutCache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui {
namespace {

TextLayout layoutOfWidth(double width) {
    TextLayout layout;
    layout.lines.push_back({"Night Drive", width, 10});
    layout.size = {width, 14};
    return layout;
}

TEST(TextLayoutCache, findsWhatWasStored) {
    TextLayoutCache cache(4);
    EXPECT_FALSE(cache.find("title").has_value());
    cache.store("title", layoutOfWidth(42));
    const auto found = cache.find("title");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size.width, 42);
    EXPECT_EQ(found->lines.front().text, "Night Drive");
}

// An expanding island asks for its texts at a new width on every frame: the cache stays within
// its bound however many there are, and the texts asked for on every frame stay in it.
TEST(TextLayoutCache, keepsTheTextsInUseWhileAnimationWidthsComeAndGo) {
    TextLayoutCache cache(8);
    cache.store("title", layoutOfWidth(1));
    for (int frame = 0; frame < 10'000; ++frame) {
        ASSERT_TRUE(cache.find("title").has_value()) << "frame " << frame;
        cache.store("width " + std::to_string(frame), layoutOfWidth(frame));
        ASSERT_LE(cache.count(), 16u);
    }
    EXPECT_FALSE(cache.find("width 0").has_value());
    EXPECT_TRUE(cache.find("width 9999").has_value());
}

TEST(TextLayoutCache, aLayoutStoredAgainReplacesTheOldOne) {
    TextLayoutCache cache(4);
    cache.store("title", layoutOfWidth(1));
    cache.store("title", layoutOfWidth(2));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.find("title")->size.width, 2);
}

} // namespace
} // namespace platform::ui
