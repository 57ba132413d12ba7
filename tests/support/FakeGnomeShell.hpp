#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace testing_support {

// The Shell's side of our full-screen extension on a test's bus: org.gnome.Shell answering which
// monitors show a full-screen window, and signalling changes; or, `withExtension` false, a Shell
// without it. An extension of today follows the pointer for its caller; `followsPointer` false,
// one of an older version, which cannot.
class FakeGnomeShell {
public:
    using Monitor = sdbus::Struct<int32_t, int32_t, int32_t, int32_t, bool>;

    explicit FakeGnomeShell(const std::string& busAddress, bool withExtension = true, bool followsPointer = true) {
        m_connection = sdbus::createSessionBusConnectionWithAddress(busAddress);
        m_connection->requestName("org.gnome.Shell");
        if (withExtension) {
            m_object = sdbus::createObject(*m_connection, path);
            m_object->registerMethod("Monitors").onInterface(interface).implementedAs([this] {
                std::lock_guard lock(m_mutex);
                return m_monitors;
            });
            m_object->registerSignal("Changed")
                .onInterface(interface)
                .withParameters<std::string, std::vector<Monitor>>();
            if (followsPointer) {
                registerPointerFollowing();
            }
            m_object->finishRegistration();
        }
        m_connection->enterEventLoopAsync();
    }
    FakeGnomeShell(const FakeGnomeShell&) = delete;
    FakeGnomeShell& operator=(const FakeGnomeShell&) = delete;
    ~FakeGnomeShell() { m_connection->leaveEventLoop(); }

    // Sets what the monitors show and signals it, as the extension does.
    void change(const std::string& reason, std::vector<Monitor> monitors) {
        {
            std::lock_guard lock(m_mutex);
            m_monitors = monitors;
        }
        m_object->emitSignal("Changed").onInterface(interface).withArguments(reason, monitors);
    }

    // The window the caller follows the pointer over, 0 while nobody does.
    uint32_t followedWindow() const {
        std::lock_guard lock(m_mutex);
        return m_followedWindow;
    }
    // Tells the follower where the pointer went, as the extension does.
    void crossPointer(bool over) {
        std::string follower;
        {
            std::lock_guard lock(m_mutex);
            follower = m_follower;
        }
        auto signal = m_object->createSignal(interface, "PointerCrossed");
        signal.setDestination(follower);
        signal << over;
        m_object->emitSignal(signal);
    }

    // The same signal from another program's connection to the bus.
    static void signalFromAnotherProgram(const std::string& busAddress, std::vector<Monitor> monitors) {
        auto connection = sdbus::createSessionBusConnectionWithAddress(busAddress);
        auto object = sdbus::createObject(*connection, path);
        object->registerSignal("Changed").onInterface(interface).withParameters<std::string, std::vector<Monitor>>();
        object->finishRegistration();
        object->emitSignal("Changed").onInterface(interface).withArguments(std::string("windows"), monitors);
        connection->processPendingRequest();
    }

    static constexpr const char* path = "/com/ruvazevu/orvonotch/FullScreenState";
    static constexpr const char* interface = "com.ruvazevu.orvonotch.FullScreenState";

private:
    void registerPointerFollowing() {
        m_object->registerMethod("FollowPointer").onInterface(interface).implementedAs([this](uint32_t window) {
            std::lock_guard lock(m_mutex);
            m_follower = m_object->getCurrentlyProcessedMessage()->getSender();
            m_followedWindow = window;
        });
        m_object->registerMethod("StopFollowingPointer").onInterface(interface).implementedAs([this] {
            std::lock_guard lock(m_mutex);
            m_follower.clear();
            m_followedWindow = 0;
        });
        m_object->registerSignal("PointerCrossed").onInterface(interface).withParameters<bool>();
    }

    mutable std::mutex m_mutex;
    std::string m_follower;                                     // Guarded by m_mutex.
    uint32_t m_followedWindow = 0;                              // Guarded by m_mutex.
    std::vector<Monitor> m_monitors{{0, 0, 1920, 1080, false}}; // Guarded by m_mutex.
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_object;
};

} // namespace testing_support
