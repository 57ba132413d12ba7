#include "Platform/Core/HotKeys/XcbGlobalHotKeyService.hpp"
#include "support/PrivateXServer.hpp"
#include "support/XTestKeyboard.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using platform::GlobalHotKeyService;
using platform::HotKeyEventStatus;
using platform::HotKeyIdentity;
using platform::XcbGlobalHotKeyService;
using testing_support::PrivateXServer;
using testing_support::XTestKeyboard;
namespace Modifier = platform::HotKeyModifier;

namespace {

constexpr std::uint32_t keyN = 45;
constexpr std::uint32_t controlOption = Modifier::control | Modifier::option;
constexpr HotKeyIdentity identity{0x444F5655, 7};

std::unique_ptr<XcbGlobalHotKeyService> openService(const std::string& display) {
    auto opened = XcbGlobalHotKeyService::open(display);
    return opened ? std::move(opened.value()) : nullptr;
}

// Collects the identities the service hands its handler, on the service's event thread.
class Presses {
public:
    GlobalHotKeyService::Handler handler(HotKeyEventStatus answer = HotKeyEventStatus::handled) {
        return [this, answer](HotKeyIdentity pressed) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(pressed);
            m_changed.notify_all();
            return answer;
        };
    }
    // Waits until `count` presses arrived (or the deadline passed), then a little longer so that
    // a press too many would show.
    std::vector<HotKeyIdentity> waitFor(size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_seen.size() >= count; });
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        lock.lock();
        return m_seen;
    }

    // What arrived within a short while: for presses that must not arrive.
    std::vector<HotKeyIdentity> settled() {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<HotKeyIdentity> m_seen;
};

class XcbGlobalHotKeys : public testing::Test {
protected:
    void SetUp() override {
        if (m_server.display().empty()) {
            GTEST_SKIP() << "no virtual X display could be started";
        }
        if (!m_keyboard.available()) {
            GTEST_SKIP() << "the X server has no XTEST extension";
        }
        m_service = openService(m_server.display());
        ASSERT_TRUE(m_service);
    }

    std::unique_ptr<XcbGlobalHotKeyService> openOther() const { return openService(m_server.display()); }

    PrivateXServer m_server;
    XTestKeyboard m_keyboard{m_server.display()};
    std::unique_ptr<XcbGlobalHotKeyService> m_service;
};

TEST_F(XcbGlobalHotKeys, aPressOfTheShortcutReachesTheHandlerOnce) {
    Presses presses;
    ASSERT_TRUE(m_service->installHandler(presses.handler()));
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));

    ASSERT_TRUE(m_keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
    const auto seen = presses.waitFor(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), identity);
}

// The server repeats a key held past its repeat delay (660 ms unless set otherwise).
constexpr auto pastTheRepeatDelay = std::chrono::milliseconds(1200);

TEST_F(XcbGlobalHotKeys, aShortcutHeldPastTheRepeatDelayFiresOncePerPress) {
    Presses presses;
    ASSERT_TRUE(m_service->installHandler(presses.handler()));
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));

    ASSERT_TRUE(m_keyboard.press({XK_Control_L, XK_Alt_L, XK_n}));
    std::this_thread::sleep_for(pastTheRepeatDelay);
    ASSERT_TRUE(m_keyboard.release({XK_Control_L, XK_Alt_L, XK_n}));
    EXPECT_EQ(presses.waitFor(1).size(), 1u);
}

// As when a window is given the focus while the keys are still down: the first press the grab
// sees is already one the server repeats.
TEST_F(XcbGlobalHotKeys, keysDownBeforeTheGrabDoNotFireAsTheyRepeat) {
    Presses presses;
    ASSERT_TRUE(m_service->installHandler(presses.handler()));
    ASSERT_TRUE(m_keyboard.press({XK_Control_L, XK_Alt_L, XK_n}));
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));
    std::this_thread::sleep_for(pastTheRepeatDelay);
    ASSERT_TRUE(m_keyboard.release({XK_Control_L, XK_Alt_L, XK_n}));
    EXPECT_TRUE(presses.settled().empty());

    ASSERT_TRUE(m_keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
    EXPECT_EQ(presses.waitFor(1).size(), 1u);
}

TEST_F(XcbGlobalHotKeys, otherChordsAreNotDelivered) {
    Presses presses;
    ASSERT_TRUE(m_service->installHandler(presses.handler()));
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));
    ASSERT_TRUE(m_keyboard.chord({XK_Control_L, XK_n}));
    ASSERT_TRUE(m_keyboard.chord({XK_Alt_L, XK_n}));
    ASSERT_TRUE(m_keyboard.chord({XK_Control_L, XK_Alt_L, XK_m}));
    EXPECT_TRUE(presses.settled().empty());
}

TEST_F(XcbGlobalHotKeys, theShortcutWorksWithNumLockOn) {
    Presses presses;
    ASSERT_TRUE(m_service->installHandler(presses.handler()));
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));
    ASSERT_TRUE(m_keyboard.chord({XK_Num_Lock}));
    m_keyboard.chord({XK_Control_L, XK_Alt_L, XK_n});
    ASSERT_TRUE(m_keyboard.chord({XK_Num_Lock}));
    EXPECT_EQ(presses.waitFor(1).size(), 1u);
}

TEST_F(XcbGlobalHotKeys, aShortcutHeldByAnotherClientIsRefused) {
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));

    const auto other = openOther();
    ASSERT_TRUE(other);
    const auto refused = other->registerHotKey(keyN, controlOption, HotKeyIdentity{identity.signature, 1});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, "hotKeyUnavailable");
    EXPECT_NE(refused.error().message.find("Ctrl+Alt+key 45"), std::string::npos) << refused.error().message;

    const auto again = m_service->registerHotKey(keyN, controlOption, HotKeyIdentity{identity.signature, 8});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().code, "hotKeyExists");
}

TEST_F(XcbGlobalHotKeys, anUnregisteredShortcutIsReleasedForOthers) {
    Presses presses;
    ASSERT_TRUE(m_service->installHandler(presses.handler()));
    const auto hotKey = m_service->registerHotKey(keyN, controlOption, identity);
    ASSERT_TRUE(hotKey);
    m_service->unregisterHotKey(*hotKey);
    m_service->unregisterHotKey(*hotKey);

    ASSERT_TRUE(m_keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
    EXPECT_TRUE(presses.settled().empty());
    const auto other = openOther();
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->registerHotKey(keyN, controlOption, identity));
}

TEST_F(XcbGlobalHotKeys, aPressPassesOnUntilAHandlerTakesItAndRemovedHandlersGetNothing) {
    Presses declining;
    Presses taking;
    Presses removed;
    const auto removedHandler = m_service->installHandler(removed.handler());
    ASSERT_TRUE(removedHandler);
    ASSERT_TRUE(m_service->installHandler(declining.handler(HotKeyEventStatus::notHandled)));
    ASSERT_TRUE(m_service->installHandler(taking.handler()));
    m_service->removeHandler(*removedHandler);
    ASSERT_TRUE(m_service->registerHotKey(keyN, controlOption, identity));

    ASSERT_TRUE(m_keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
    EXPECT_EQ(taking.waitFor(1).size(), 1u);
    EXPECT_EQ(declining.waitFor(1).size(), 1u);
    EXPECT_TRUE(removed.settled().empty());
}

TEST_F(XcbGlobalHotKeys, aKeyCodeWithoutAKeyIsRefusedNamingTheModifiersAsAPcKeyboardDoes) {
    struct Row {
        std::uint32_t modifiers;
        const char* named;
    };
    const Row rows[] = {
        {controlOption, "Ctrl+Alt+key 250"},
        {Modifier::shift | Modifier::command, "Shift+Super+key 250"},
        {Modifier::control | Modifier::option | Modifier::shift | Modifier::command, "Ctrl+Alt+Shift+Super+key 250"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named);
        const auto refused = m_service->registerHotKey(250, row.modifiers, identity);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code, "unsupportedKey");
        EXPECT_EQ(refused.error().message, std::string("hot keys: no key on this keyboard for ") + row.named);
    }
}

TEST(XcbGlobalHotKeyService, withoutADisplayOpeningFails) {
    const auto opened = XcbGlobalHotKeyService::open(":987");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, "displayUnavailable");
}

} // namespace
