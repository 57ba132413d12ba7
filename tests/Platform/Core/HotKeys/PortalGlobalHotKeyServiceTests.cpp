#include "Platform/Core/HotKeys/PortalGlobalHotKeyService.hpp"
#include "support/FakeGlobalShortcutsPortal.hpp"
#include "support/FakeSettingsPortal.hpp"
#include "support/MainContextPump.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::PortalGlobalHotKeyService;
using testing_support::FakeGlobalShortcutsPortal;

constexpr std::uint32_t controlOption = platform::HotKeyModifier::control | platform::HotKeyModifier::option;
constexpr platform::HotKeyIdentity toggle{0x444F5655, 1};
const std::string toggleShortcut = "hotkey-1146050133-1";

std::optional<platform::Result<std::unique_ptr<PortalGlobalHotKeyService>>>
connectTo(const std::string& address, const std::string& description, PortalGlobalHotKeyService::Log log) {
    return testing_support::answerOnMainContext<platform::Result<std::unique_ptr<PortalGlobalHotKeyService>>>(
        [&](auto connected) { PortalGlobalHotKeyService::connect(address, description, log, nullptr, connected); });
}

class PortalGlobalHotKeyServiceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
    }

    std::unique_ptr<PortalGlobalHotKeyService> connect() {
        auto connected = connectTo(m_bus.address(), "Toggle Dynamic Island", [this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
        });
        EXPECT_TRUE(connected && *connected) << (connected ? connected->error().message : "no answer");
        return connected && *connected ? std::move(**connected) : nullptr;
    }
    std::vector<std::string> log() {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }
    bool bound(const FakeGlobalShortcutsPortal& portal, const std::map<std::string, std::string>& shortcuts) {
        return testing_support::waitUntil([&] { return portal.bound() == shortcuts; }, 5000ms);
    }

    testing_support::PrivateSessionBus m_bus;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

TEST_F(PortalGlobalHotKeyServiceTest, theKeyIsBoundInASessionAndItsActivationReachesTheHandler) {
    FakeGlobalShortcutsPortal portal(m_bus.address(), {});
    auto service = connect();
    ASSERT_TRUE(service);
    std::atomic<int> presses = 0;
    ASSERT_TRUE(service->installHandler([&](platform::HotKeyIdentity identity) {
        presses += identity == toggle ? 1 : 100;
        return platform::HotKeyEventStatus::handled;
    }));
    ASSERT_TRUE(service->registerHotKey(45, controlOption, toggle));
    ASSERT_TRUE(bound(portal, {{toggleShortcut, "CTRL+ALT+n"}}));
    const auto sessions = portal.openSessions();
    ASSERT_EQ(sessions.size(), 1u);

    portal.activate(sessions.front(), toggleShortcut);
    EXPECT_TRUE(testing_support::waitUntil([&] { return presses == 1; }, 5000ms));
    // Another session's shortcut, maybe another program's, is not ours.
    portal.activate("/org/freedesktop/portal/desktop/session/1_99/other", toggleShortcut);
    portal.activate(sessions.front(), toggleShortcut);
    EXPECT_TRUE(testing_support::waitUntil([&] { return presses == 2; }, 5000ms));
    EXPECT_TRUE(log().empty());
}

TEST_F(PortalGlobalHotKeyServiceTest, newKeysAreBoundInANewSessionAndNoKeysLeaveNoSession) {
    FakeGlobalShortcutsPortal portal(m_bus.address(), {});
    auto service = connect();
    ASSERT_TRUE(service);
    auto first = service->registerHotKey(45, controlOption, toggle);
    ASSERT_TRUE(first);
    ASSERT_TRUE(bound(portal, {{toggleShortcut, "CTRL+ALT+n"}}));
    service->unregisterHotKey(*first);
    ASSERT_TRUE(service->registerHotKey(46, controlOption, toggle));
    ASSERT_TRUE(bound(portal, {{toggleShortcut, "CTRL+ALT+m"}}));
    EXPECT_EQ(portal.openSessions().size(), 1u);

    service.reset();
    EXPECT_TRUE(portal.openSessions().empty());
}

TEST_F(PortalGlobalHotKeyServiceTest, aDeclinedBindingIsLogged) {
    FakeGlobalShortcutsPortal portal(m_bus.address(), {.grants = false});
    auto service = connect();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->registerHotKey(45, controlOption, toggle));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !log().empty(); }, 5000ms));
    EXPECT_EQ(log(), std::vector<std::string>{"Hot keys: the global shortcuts were declined in the desktop's dialog"});
}

TEST_F(PortalGlobalHotKeyServiceTest, aPortalWithoutGlobalShortcutsIsNone) {
    testing_support::FakeSettingsPortal settingsOnly(m_bus.address(), true, {});
    const auto connected = connectTo(m_bus.address(), "Toggle", {});
    ASSERT_TRUE(connected);
    ASSERT_FALSE(*connected);
    EXPECT_EQ(connected->error().code, "serviceUnavailable");
}

} // namespace
