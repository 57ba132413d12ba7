#include "Platform/UI/Windowing/SwayIpcMessage.hpp"
#include "Platform/UI/Windowing/SwayTree.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui {
namespace {

// A tree as sway sends it, cut down to what matters: one output with a workspace holding `views`.
std::string treeWith(const std::string& views) {
    return R"({"id":1,"type":"root","rect":{"x":0,"y":0,"width":1920,"height":1080},"fullscreen_mode":0,"nodes":[
      {"id":3,"type":"output","name":"HEADLESS-1","rect":{"x":0,"y":0,"width":1920,"height":1080},"nodes":[
        {"id":4,"type":"workspace","name":"1","fullscreen_mode":1,"rect":{"x":0,"y":0,"width":1920,"height":1080},
         "nodes":[)" +
           views + R"(],"floating_nodes":[]}]}]})";
}

const ScreenDescription screen{.name = "HEADLESS-1", .frame = {0, 0, 1920, 1080}};

TEST(SwayTree, judgesTheViewsSwayCallsFullScreen) {
    struct Case {
        const char* name;
        std::string views;
        bool fullScreen;
    };
    const std::string tiledAlone =
        R"({"type":"con","pid":7,"visible":true,"fullscreen_mode":0,"rect":{"x":0,"y":0,"width":1920,"height":1080}})";
    const Case cases[] = {
        {"no windows: the workspace's own mode is no window's", "", false},
        {"a tiled window filling the output", tiledAlone, false},
        {"a full-screen window",
         R"({"type":"con","pid":7,"visible":true,"fullscreen_mode":1,"rect":{"x":0,"y":0,"width":1920,"height":1080}})",
         true},
        {"a full-screen window inside a split container",
         R"({"type":"con","layout":"splitv","nodes":[{"type":"con","pid":7,"visible":true,"fullscreen_mode":1,
             "rect":{"x":0,"y":0,"width":1920,"height":1080}}]})",
         true},
        {"full screen on every output", R"({"type":"con","pid":7,"visible":true,"fullscreen_mode":2,
             "rect":{"x":-1920,"y":0,"width":3840,"height":1080}})",
         true},
        {"full screen on a workspace not shown",
         R"({"type":"con","pid":7,"visible":false,"fullscreen_mode":1,"rect":{"x":0,"y":0,"width":1920,"height":1080}})",
         false},
        {"full screen on another output",
         R"({"type":"con","pid":7,"visible":true,"fullscreen_mode":1,"rect":{"x":1920,"y":0,"width":1920,"height":1080}})",
         false},
        {"our own window full screen",
         R"({"type":"con","pid":42,"visible":true,"fullscreen_mode":1,"rect":{"x":0,"y":0,"width":1920,"height":1080}})",
         false},
        {"fields of other types",
         R"({"type":"con","pid":"7","visible":1,"fullscreen_mode":true,"rect":[0,0,1920,1080]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coversScreen(swayFullScreenWindows(treeWith(c.views), screen, 42), screen), c.fullScreen);
    }
}

TEST(SwayTree, readsFramesInPointsOfTheScreen) {
    // sway's layout is in the X server's pixels under XWayland; this screen is at scale 2.
    const ScreenDescription scaled{.name = "HEADLESS-1", .frame = {0, 0, 960, 540}, .scale = 2};
    const auto windows = swayFullScreenWindows(treeWith(R"({"type":"con","pid":7,"visible":true,"fullscreen_mode":1,
                     "rect":{"x":0,"y":0,"width":1920,"height":1080}})"),
                                               scaled, 42);
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windows[0].frame, (Rect{0, 0, 960, 540}));
}

TEST(SwayTree, answersNothingForTextThatIsNoTree) {
    for (const char* text : {"", "not json", "[1,2]", R"({"nodes":"none"})", R"({"nodes":[null,3]})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(swayFullScreenWindows(text, screen, 42).empty());
    }
}

TEST(SwayIpcMessage, readsMessagesHoweverTheBytesAreCut) {
    const SwayIpcMessage first{SwayIpcMessage::getTree, R"({"id":1})"};
    const SwayIpcMessage second{SwayIpcMessage::windowEvent, ""};
    const std::string stream = first.encoded() + second.encoded();
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        SwayIpcMessageReader reader;
        reader.append(std::string_view(stream).substr(0, cut));
        auto message = reader.next();
        reader.append(std::string_view(stream).substr(cut));
        if (!message) {
            message = reader.next();
        }
        ASSERT_TRUE(message);
        EXPECT_EQ(message->type, first.type);
        EXPECT_EQ(message->payload, first.payload);
        const auto next = reader.next();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->type, second.type);
        EXPECT_FALSE(reader.next());
    }
}

TEST(SwayIpcMessage, aStreamWithoutTheMagicIsCorrupt) {
    SwayIpcMessageReader reader;
    reader.append("i3-ipx" + std::string(8, '\0') + "{}");
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.isCorrupt());
    reader.append(SwayIpcMessage{SwayIpcMessage::getTree, "{}"}.encoded());
    EXPECT_FALSE(reader.next()) << "nothing after it is trusted";
}

} // namespace
} // namespace platform::ui
