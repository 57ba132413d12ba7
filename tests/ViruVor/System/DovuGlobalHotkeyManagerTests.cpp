#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "ViruVor/System/DovuGlobalHotkeyManager.hpp"
#include "fakes/FakeGlobalHotKeyService.hpp"

#include <gtest/gtest.h>

using dovu::DovuGlobalHotkeyManager;
using dovu::DovuHotkeyDescriptor;
using platform::HotKeyEventStatus;
using platform::HotKeyIdentity;
using platform::ManualMainQueue;
using testing_support::FakeGlobalHotKeyService;

namespace {

constexpr DovuHotkeyDescriptor controlOptionN{45, 6144};
constexpr DovuHotkeyDescriptor commandShiftK{40, DovuHotkeyDescriptor::cmdShiftFlag};

class DovuGlobalHotkeyManagerTest : public testing::Test {
protected:
    FakeGlobalHotKeyService m_service;
    ManualMainQueue m_queue;
    int m_runs = 0;
    DovuGlobalHotkeyManager::Action count() {
        return [this] { ++m_runs; };
    }
};

TEST_F(DovuGlobalHotkeyManagerTest, identifiersCountUpAndARefusalSpendsOne) {
    DovuGlobalHotkeyManager manager(m_service, m_queue);
    EXPECT_EQ(manager.registerHotkey(controlOptionN, count()), 1u);
    EXPECT_EQ(manager.registerHotkey(commandShiftK, count()), 2u);
    m_service.refused.insert({12, DovuHotkeyDescriptor::cmdOptionFlag});
    EXPECT_EQ(manager.registerHotkey({12, DovuHotkeyDescriptor::cmdOptionFlag}, count()), std::nullopt);
    ASSERT_TRUE(manager.lastError());
    EXPECT_EQ(manager.lastError()->code, "hotKeyUnavailable");
    EXPECT_EQ(manager.registerHotkey({13, DovuHotkeyDescriptor::cmdOptionFlag}, count()), 4u);
    EXPECT_EQ(m_service.registrations().size(), 3u);
}

TEST_F(DovuGlobalHotkeyManagerTest, theActionRunsOnTheMainQueueNotOnTheDeliveringThread) {
    DovuGlobalHotkeyManager manager(m_service, m_queue);
    ASSERT_TRUE(manager.registerHotkey(controlOptionN, count()));
    ASSERT_EQ(m_service.registrations().front().identity.signature, DovuGlobalHotkeyManager::signature);
    EXPECT_EQ(m_service.press(45, 6144), HotKeyEventStatus::handled);
    EXPECT_EQ(m_runs, 0);
    m_queue.drain();
    EXPECT_EQ(m_runs, 1);
}

TEST_F(DovuGlobalHotkeyManagerTest, pressesOfOtherSignaturesPassOn) {
    DovuGlobalHotkeyManager manager(m_service, m_queue);
    ASSERT_TRUE(manager.registerHotkey(controlOptionN, count()));
    EXPECT_EQ(m_service.press(HotKeyIdentity{0x41424344, 1}), HotKeyEventStatus::notHandled);
    EXPECT_EQ(m_queue.pendingCount(), 0u);
}

TEST_F(DovuGlobalHotkeyManagerTest, unregisteringIsQuietAndStopsTheAction) {
    DovuGlobalHotkeyManager manager(m_service, m_queue);
    const auto id = manager.registerHotkey(controlOptionN, count());
    ASSERT_TRUE(id);
    // A press on its way to the main queue when the shortcut goes does nothing.
    m_service.press(45, 6144);
    manager.unregister(*id);
    manager.unregister(*id);
    manager.unregister(99);
    m_queue.drain();
    EXPECT_EQ(m_runs, 0);
    EXPECT_TRUE(m_service.registrations().empty());
    EXPECT_EQ(m_service.press(HotKeyIdentity{DovuGlobalHotkeyManager::signature, *id}), HotKeyEventStatus::handled);
    m_queue.drain();
    EXPECT_EQ(m_runs, 0);
}

TEST_F(DovuGlobalHotkeyManagerTest, afterUnregisterAllTheNextIdentifierFollowsAndItsActionRuns) {
    DovuGlobalHotkeyManager manager(m_service, m_queue);
    ASSERT_TRUE(manager.registerHotkey(controlOptionN, count()));
    ASSERT_TRUE(manager.registerHotkey(commandShiftK, count()));
    manager.unregisterAll();
    EXPECT_TRUE(m_service.registrations().empty());
    EXPECT_EQ(manager.registerHotkey(controlOptionN, count()), 3u);
    m_service.press(45, 6144);
    m_queue.drain();
    EXPECT_EQ(m_runs, 1);
}

TEST_F(DovuGlobalHotkeyManagerTest, destroyingTheManagerRemovesItsShortcutsAndHandler) {
    auto manager = std::make_unique<DovuGlobalHotkeyManager>(m_service, m_queue);
    EXPECT_TRUE(manager->hasEventHandler());
    ASSERT_TRUE(manager->registerHotkey(controlOptionN, count()));
    m_service.press(45, 6144);
    manager.reset();
    EXPECT_EQ(m_service.handlerCount(), 0u);
    EXPECT_TRUE(m_service.registrations().empty());
    m_queue.drain(); // the press already queued finds no manager
    EXPECT_EQ(m_runs, 0);
}

TEST_F(DovuGlobalHotkeyManagerTest, anActionMayUnregisterItself) {
    DovuGlobalHotkeyManager manager(m_service, m_queue);
    std::optional<std::uint32_t> id;
    id = manager.registerHotkey(controlOptionN, [&] {
        ++m_runs;
        manager.unregister(*id);
    });
    m_service.press(45, 6144);
    m_queue.drain();
    EXPECT_EQ(m_runs, 1);
    EXPECT_TRUE(m_service.registrations().empty());
}

TEST(DovuHotkeyDescriptor, encodesBothKeys) {
    const DovuHotkeyDescriptor descriptor{45, DovuHotkeyDescriptor::cmdOptionFlag};
    EXPECT_EQ(descriptor.encoded(), nlohmann::json::parse(R"({"keyCode": 45, "carbonModifiers": 2304})"));
    EXPECT_EQ(DovuHotkeyDescriptor::decode(descriptor.encoded()).value(), descriptor);
    EXPECT_EQ(DovuHotkeyDescriptor::cmdShiftFlag, 768u);
}

TEST(DovuHotkeyDescriptor, decodingNeedsBothKeysAsUnsigned32BitIntegers) {
    const char* rejected[] = {
        R"({"keyCode": 45})",
        R"({"carbonModifiers": 2304})",
        R"({"keyCode": "45", "carbonModifiers": 2304})",
        R"({"keyCode": 45, "carbonModifiers": -1})",
        R"({"keyCode": 45.5, "carbonModifiers": 2304})",
        R"({"keyCode": 45, "carbonModifiers": 4294967296})",
        R"([45, 2304])",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DovuHotkeyDescriptor::decode(nlohmann::json::parse(text)));
    }
    EXPECT_EQ(DovuHotkeyDescriptor::decode(nlohmann::json::parse(R"({"keyCode": 4294967295, "carbonModifiers": 0})"))
                  .value()
                  .keyCode,
              4294967295u);
}

} // namespace
