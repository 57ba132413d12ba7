#include "Platform/Core/HotKeys/DesktopHotKeyChooser.hpp"
#include "fakes/FakeGlobalHotKeyService.hpp"
#include "support/FakeGlobalShortcutsPortal.hpp"
#include "support/FakeKGlobalAccel.hpp"
#include "support/MainContextPump.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::DesktopSession;
using platform::HotKeyChoice;
using platform::HotKeyWay;

constexpr std::uint32_t controlOption = platform::HotKeyModifier::control | platform::HotKeyModifier::option;

class DesktopHotKeyChooserTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        m_environment.set("GSETTINGS_BACKEND", "memory");
    }

    DesktopSession wayland(std::vector<std::string> desktops) const {
        return {.wayland = true, .desktops = std::move(desktops), .busAddress = m_bus.address()};
    }
    platform::HotKeyRequest request(std::optional<std::filesystem::path> schemas = std::nullopt) {
        return {.keyCode = 45,
                .modifiers = controlOption,
                .toggleProgram = "/opt/DovuNotch.app/Contents/MacOS/orvonotch-cli",
                .toggleArguments = {"send", "toggle"},
                .appName = "DovuNotch",
                .shortcutName = "Toggle Dynamic Island",
                .log = {},
                .openKeyGrab = [this]() -> std::unique_ptr<platform::GlobalHotKeyService> {
                    ++m_keyGrabsOpened;
                    return std::make_unique<testing_support::FakeGlobalHotKeyService>();
                },
                .schemaDirectory = std::move(schemas)};
    }

    // The choice as the chooser tells it on this thread's main context; "choosing" while none came.
    HotKeyChoice choose(DesktopSession session, platform::HotKeyRequest asked) {
        std::optional<HotKeyChoice> choice;
        const bool asksTheBus = session.wayland;
        const platform::DesktopHotKeyChooser chooser(std::move(session), std::move(asked),
                                                     [&](HotKeyChoice made) { choice = std::move(made); });
        EXPECT_NE(choice.has_value(), asksTheBus) << "an X session's choice comes at once, a bus's answer later";
        testing_support::pumpMainContextUntil([&] { return choice.has_value(); });
        return std::move(choice).value_or(HotKeyChoice{.service = nullptr, .route = {.way = HotKeyWay::choosing}});
    }

    testing_support::ScopedEnvironment m_environment;
    testing_support::PrivateSessionBus m_bus;
    testing_support::TemporaryDirectory m_noSchemas;
    int m_keyGrabsOpened = 0;
};

TEST_F(DesktopHotKeyChooserTest, anXSessionTakesTheKeyGrab) {
    testing_support::FakeGlobalShortcutsPortal portal(m_bus.address(), {});
    const auto choice = choose({.busAddress = m_bus.address()}, request());
    EXPECT_EQ(choice.route.way, HotKeyWay::keyGrab);
    EXPECT_TRUE(choice.service);
    EXPECT_EQ(m_keyGrabsOpened, 1);
}

TEST_F(DesktopHotKeyChooserTest, theShortcutsPortalComesBeforeKdesGlobalShortcuts) {
    testing_support::FakeKGlobalAccel kde(m_bus.address());
    std::optional<testing_support::FakeGlobalShortcutsPortal> portal(
        std::in_place, m_bus.address(), testing_support::FakeGlobalShortcutsPortal::Options{});
    EXPECT_EQ(choose(wayland({"KDE"}), request()).route.way, HotKeyWay::shortcutsPortal);
    portal.reset();
    const auto choice = choose(wayland({"KDE"}), request());
    EXPECT_EQ(choice.route.way, HotKeyWay::kdeGlobalShortcuts);
    EXPECT_TRUE(choice.service);
    EXPECT_EQ(m_keyGrabsOpened, 0);
}

// A portal that the bus has to start first holds up neither the thread nor KDE's turn
// (kglobalaccel answers at once) and is still the one taken once it answers.
TEST_F(DesktopHotKeyChooserTest, aPortalThatAnswersLateHoldsNothingUpAndStillComesFirst) {
    testing_support::FakeKGlobalAccel kde(m_bus.address());
    testing_support::FakeGlobalShortcutsPortal portal(m_bus.address(), {.answersLate = true});
    std::optional<HotKeyChoice> choice;
    const platform::DesktopHotKeyChooser chooser(wayland({"KDE"}), request(),
                                                 [&](HotKeyChoice made) { choice = std::move(made); });
    ASSERT_TRUE(testing_support::pumpMainContextUntil([&] { return portal.askedForVersion(); }));
    EXPECT_FALSE(choice) << "chosen before the portal answered";
    portal.answerNow();
    ASSERT_TRUE(testing_support::pumpMainContextUntil([&] { return choice.has_value(); }));
    EXPECT_EQ(choice->route.way, HotKeyWay::shortcutsPortal);
    EXPECT_TRUE(choice->service);
}

TEST_F(DesktopHotKeyChooserTest, aChooserGoneBeforeTheAnswerTellsNothing) {
    testing_support::FakeGlobalShortcutsPortal portal(m_bus.address(), {.answersLate = true});
    bool told = false;
    std::optional<platform::DesktopHotKeyChooser> chooser(std::in_place, wayland({"KDE"}), request(),
                                                          [&](HotKeyChoice) { told = true; });
    ASSERT_TRUE(testing_support::pumpMainContextUntil([&] { return portal.askedForVersion(); }));
    chooser.reset();
    portal.answerNow();
    // A later chooser's answer comes after the first one's would have.
    EXPECT_EQ(choose(wayland({"KDE"}), request()).route.way, HotKeyWay::shortcutsPortal);
    EXPECT_FALSE(told);
}

TEST_F(DesktopHotKeyChooserTest, gnomeWithoutThePortalGetsACustomShortcutThatRunsTheTool) {
    const auto choice = choose(wayland({"ubuntu", "GNOME"}), request());
    if (choice.route.way == HotKeyWay::compositorBinding) {
        GTEST_SKIP() << "GNOME's settings-daemon schemas are not installed";
    }
    EXPECT_EQ(choice.route.way, HotKeyWay::gnomeCustomShortcut);
    EXPECT_EQ(choice.route.command, "/opt/DovuNotch.app/Contents/MacOS/orvonotch-cli send toggle");
    // Without the desktop's schemas GNOME has no custom shortcuts to add.
    EXPECT_EQ(choose(wayland({"GNOME"}), request(m_noSchemas.path())).route.way, HotKeyWay::compositorBinding);
}

TEST_F(DesktopHotKeyChooserTest, otherCompositorsGetTheLineToAddAndTheKeyGrabForXWindows) {
    struct Case {
        DesktopSession session;
        const char* line;
    };
    auto sway = wayland({"sway"});
    sway.sway = true;
    auto hyprland = wayland({"Hyprland"});
    hyprland.hyprland = true;
    const Case cases[] = {
        {sway, "bindsym --no-repeat Ctrl+Mod1+n exec /opt/DovuNotch.app/Contents/MacOS/orvonotch-cli send toggle"},
        {hyprland, "bind = CTRL ALT, n, exec, /opt/DovuNotch.app/Contents/MacOS/orvonotch-cli send toggle"},
        {wayland({"river"}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto choice = choose(c.session, request());
        EXPECT_EQ(choice.route.way, HotKeyWay::compositorBinding);
        EXPECT_EQ(choice.route.configurationLine, c.line);
        EXPECT_TRUE(choice.service);
    }
}

TEST_F(DesktopHotKeyChooserTest, aProgramPathWithSpacesIsQuotedForTheShell) {
    auto sway = wayland({"sway"});
    sway.sway = true;
    auto spaced = request();
    spaced.toggleProgram = "/home/a user/Dovu's/orvonotch-cli";
    EXPECT_EQ(choose(sway, spaced).route.command, "'/home/a user/Dovu'\\''s/orvonotch-cli' send toggle");
}

TEST(DesktopSessionTest, theSessionIsReadFromItsEnvironment) {
    testing_support::ScopedEnvironment environment;
    environment.set("WAYLAND_DISPLAY", std::nullopt)
        .set("XDG_SESSION_TYPE", "wayland")
        .set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME")
        .set("SWAYSOCK", std::nullopt)
        .set("HYPRLAND_INSTANCE_SIGNATURE", std::nullopt);
    auto session = DesktopSession::current();
    EXPECT_TRUE(session.wayland);
    EXPECT_TRUE(session.isDesktop("gnome"));
    EXPECT_FALSE(session.sway);
    environment.set("XDG_SESSION_TYPE", "x11").set("SWAYSOCK", "/run/user/1000/sway-ipc.sock");
    session = DesktopSession::current();
    EXPECT_FALSE(session.wayland);
    EXPECT_TRUE(session.sway);
}

} // namespace
