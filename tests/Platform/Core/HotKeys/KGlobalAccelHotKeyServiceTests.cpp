#include "Platform/Core/HotKeys/KGlobalAccelHotKeyService.hpp"
#include "support/FakeKGlobalAccel.hpp"
#include "support/MainContextPump.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::HotKeyEventStatus;
using platform::HotKeyIdentity;
using platform::KGlobalAccelHotKeyService;
using testing_support::FakeKGlobalAccel;

constexpr std::uint32_t controlOption = platform::HotKeyModifier::control | platform::HotKeyModifier::option;
constexpr std::int32_t controlAltN = 0x0C00004E;
constexpr HotKeyIdentity toggle{0x444F5655, 1};
const std::string toggleAction = "dovunotch/hotkey-1146050133-1";

std::optional<platform::Result<std::unique_ptr<KGlobalAccelHotKeyService>>> connectTo(
    const std::string& address, const KGlobalAccelHotKeyService::Names& names,
    KGlobalAccelHotKeyService::Settled settled = [](auto) {}) {
    return testing_support::answerOnMainContext<platform::Result<std::unique_ptr<KGlobalAccelHotKeyService>>>(
        [&](auto connected) { KGlobalAccelHotKeyService::connect(address, names, settled, nullptr, connected); });
}

class KGlobalAccelHotKeyServiceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        m_desktop.emplace(m_bus.address());
    }

    std::unique_ptr<KGlobalAccelHotKeyService> connect() {
        auto connected = connectTo(
            m_bus.address(),
            {.component = "dovunotch", .componentFriendly = "DovuNotch", .actionFriendly = "Toggle Dynamic Island"},
            [this](platform::Result<void> outcome) { m_outcomes.push_back(std::move(outcome)); });
        EXPECT_TRUE(connected && *connected) << (connected ? connected->error().message : "no answer");
        if (!connected || !*connected) {
            return nullptr;
        }
        auto service = std::move(**connected);
        static_cast<void>(service->installHandler([this](HotKeyIdentity identity) {
            if (identity == toggle) {
                ++m_presses;
            }
            return HotKeyEventStatus::handled;
        }));
        return service;
    }

    // The desktop's answer to the registrations so far, once the next one has come.
    const platform::Result<void>& settled() {
        const auto told = m_outcomes.size();
        EXPECT_TRUE(testing_support::pumpMainContextUntil([&] { return m_outcomes.size() > told; }));
        if (m_outcomes.size() == told) {
            m_outcomes.push_back(platform::makeError("noAnswer", "the desktop did not answer"));
        }
        return m_outcomes.back();
    }

    testing_support::PrivateSessionBus m_bus;
    std::optional<FakeKGlobalAccel> m_desktop;
    std::atomic<int> m_presses = 0;
    std::vector<platform::Result<void>> m_outcomes;
};

TEST_F(KGlobalAccelHotKeyServiceTest, theKeysAreGivenToTheDesktopAndItsPressReachesTheHandler) {
    auto service = connect();
    ASSERT_TRUE(service);
    const auto registered = service->registerHotKey(45, controlOption, toggle);
    ASSERT_TRUE(registered) << registered.error().message;
    const auto& outcome = settled();
    ASSERT_TRUE(outcome) << outcome.error().message;
    const auto actions = m_desktop->actions();
    ASSERT_TRUE(actions.contains(toggleAction));
    EXPECT_EQ(actions.at(toggleAction), std::vector<std::int32_t>{controlAltN});
    EXPECT_EQ(m_desktop->friendlyName(toggleAction), "Toggle Dynamic Island");

    m_desktop->press("dovunotch", "hotkey-1146050133-1");
    EXPECT_TRUE(testing_support::waitUntil([&] { return m_presses == 1; }, 5000ms));
    // Another component's action with the same name is not ours.
    m_desktop->press("another", "hotkey-1146050133-1");
    m_desktop->press("dovunotch", "hotkey-1146050133-1");
    EXPECT_TRUE(testing_support::waitUntil([&] { return m_presses == 2; }, 5000ms));

    service->unregisterHotKey(*registered);
    EXPECT_FALSE(m_desktop->actions().contains(toggleAction));
}

TEST_F(KGlobalAccelHotKeyServiceTest, keysAnotherProgramHoldsAreRefusedAndLeaveNoAction) {
    m_desktop->heldByAnother.insert(controlAltN);
    auto service = connect();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->registerHotKey(45, controlOption, toggle));
    const auto& outcome = settled();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().code, "hotKeyUnavailable");
    EXPECT_EQ(outcome.error().message, "hot keys: CTRL+ALT+n is held by another program");
    EXPECT_TRUE(m_desktop->actions().empty());
    // The refused shortcut is not kept: it can be asked for again with other keys.
    ASSERT_TRUE(service->registerHotKey(46, controlOption, toggle));
    EXPECT_TRUE(settled());
}

TEST_F(KGlobalAccelHotKeyServiceTest, aDesktopSlowToAnswerHoldsUpNeitherTheCallerNorTheMainContext) {
    auto service = connect();
    ASSERT_TRUE(service);
    m_desktop->holdAnswers();
    ASSERT_TRUE(service->registerHotKey(45, controlOption, toggle));
    bool idleRan = false;
    g_idle_add(
        [](gpointer data) {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &idleRan);
    EXPECT_TRUE(testing_support::pumpMainContextUntil([&] { return idleRan; }));
    EXPECT_TRUE(m_outcomes.empty());

    m_desktop->answer();
    const auto& outcome = settled();
    ASSERT_TRUE(outcome) << outcome.error().message;
    m_desktop->press("dovunotch", "hotkey-1146050133-1");
    EXPECT_TRUE(testing_support::waitUntil([&] { return m_presses == 1; }, 5000ms));
}

TEST_F(KGlobalAccelHotKeyServiceTest, newKeysReplaceTheOldOnesAndTheServiceGoingRemovesItsActions) {
    auto service = connect();
    ASSERT_TRUE(service);
    auto first = service->registerHotKey(45, controlOption, toggle);
    ASSERT_TRUE(first);
    ASSERT_TRUE(settled());
    service->unregisterHotKey(*first);
    ASSERT_TRUE(service->registerHotKey(46, controlOption, toggle));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_desktop->actions().at(toggleAction), std::vector<std::int32_t>{0x0C00004D});

    service.reset();
    EXPECT_TRUE(m_desktop->actions().empty());
}

// The desktop's answers to a shortcut unregistered before they came are dropped: they neither
// give the keys back nor report it.
TEST_F(KGlobalAccelHotKeyServiceTest, aShortcutUnregisteredBeforeTheDesktopAnswersIsNotReported) {
    auto service = connect();
    ASSERT_TRUE(service);
    auto first = service->registerHotKey(45, controlOption, toggle);
    ASSERT_TRUE(first);
    service->unregisterHotKey(*first);
    ASSERT_TRUE(service->registerHotKey(46, controlOption, toggle));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_outcomes.size(), 1U);
    EXPECT_EQ(m_desktop->actions(), (std::map<std::string, std::vector<std::int32_t>>{{toggleAction, {0x0C00004D}}}));
}

TEST(KGlobalAccelHotKeyServiceConnectTest, withoutTheDesktopServiceThereIsNone) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "no dbus-daemon";
    }
    const auto connected = connectTo(bus.address(), {});
    ASSERT_TRUE(connected);
    ASSERT_FALSE(*connected);
    EXPECT_EQ(connected->error().code, "serviceUnavailable");
}

} // namespace
