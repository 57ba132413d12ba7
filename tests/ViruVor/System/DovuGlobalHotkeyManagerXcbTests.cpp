#include "Platform/Core/HotKeys/XcbGlobalHotKeyService.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "ViruVor/System/DovuGlobalHotkeyManager.hpp"
#include "support/PrivateXServer.hpp"
#include "support/XTestKeyboard.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>

using dovu::DovuGlobalHotkeyManager;
using platform::ManualMainQueue;
using platform::XcbGlobalHotKeyService;
using testing_support::PrivateXServer;
using testing_support::XTestKeyboard;

TEST(DovuGlobalHotkeyManagerOnX11, controlOptionNRunsTheActionOnceAndASecondClientIsRefused) {
    PrivateXServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "no virtual X display could be started";
    }
    XTestKeyboard keyboard(server.display());
    if (!keyboard.available()) {
        GTEST_SKIP() << "the X server has no XTEST extension";
    }
    auto service = XcbGlobalHotKeyService::open(server.display());
    ASSERT_TRUE(service) << service.error().message;
    ManualMainQueue queue;
    int runs = 0;
    {
        DovuGlobalHotkeyManager manager(*service.value(), queue);
        ASSERT_EQ(manager.registerHotkey({45, 6144}, [&] { ++runs; }), 1u);

        auto otherService = XcbGlobalHotKeyService::open(server.display());
        ASSERT_TRUE(otherService);
        DovuGlobalHotkeyManager other(*otherService.value(), queue);
        EXPECT_EQ(other.registerHotkey({45, 6144}, [] {}), std::nullopt);
        ASSERT_TRUE(other.lastError());
        EXPECT_EQ(other.lastError()->code, "hotKeyUnavailable");

        ASSERT_TRUE(keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (runs == 0 && std::chrono::steady_clock::now() < deadline) {
            queue.drainWaiting(std::chrono::milliseconds(100));
        }
        queue.drainWaiting(std::chrono::milliseconds(150));
        EXPECT_EQ(runs, 1);
    }
    // The manager is gone: its grab is released and a press reaches nothing.
    ASSERT_TRUE(keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
    queue.drainWaiting(std::chrono::milliseconds(150));
    EXPECT_EQ(runs, 1);
    auto later = XcbGlobalHotKeyService::open(server.display());
    ASSERT_TRUE(later);
    EXPECT_TRUE(later.value()->registerHotKey(45, 6144, {DovuGlobalHotkeyManager::signature, 1}));
}
