#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// A music player on a test's bus that speaks the MPRIS interfaces, reports what the test sets
// and records the commands it gets. A hanging player never answers a command and is slow to
// report its state.
class FakeMprisPlayer {
public:
    struct Setup {
        std::string identity = "Fake Player";
        std::string status = "Playing";
        std::map<std::string, sdbus::Variant> metadata;
        int64_t positionMicroseconds = 0;
        double volume = 0.5;
        bool hangs = false;
        std::chrono::milliseconds stateDelay{0};
    };

    FakeMprisPlayer(const std::string& busAddress, const std::string& busName, Setup setup)
        : m_setup(std::move(setup)) {
        m_connection = sdbus::createSessionBusConnectionWithAddress(busAddress);
        m_connection->requestName(busName);
        m_object = sdbus::createObject(*m_connection, "/org/mpris/MediaPlayer2");
        const char* root = "org.mpris.MediaPlayer2";
        const char* player = "org.mpris.MediaPlayer2.Player";
        m_object->registerProperty("Identity").onInterface(root).withGetter([this] { return read().identity; });
        m_object->registerProperty("PlaybackStatus").onInterface(player).withGetter([this] {
            delayState();
            return read().status;
        });
        m_object->registerProperty("Metadata").onInterface(player).withGetter([this] { return read().metadata; });
        m_object->registerProperty("Position").onInterface(player).withGetter([this] {
            return read().positionMicroseconds;
        });
        m_object->registerProperty("Volume")
            .onInterface(player)
            .withGetter([this] { return read().volume; })
            .withSetter([this](const double& volume) {
                std::lock_guard lock(m_mutex);
                m_setup.volume = volume;
            });
        for (const char* method : {"PlayPause", "Next", "Previous"}) {
            const std::string name = method;
            if (m_setup.hangs) {
                m_object->registerMethod(name).onInterface(player).implementedAs([this](sdbus::Result<>&& result) {
                    std::lock_guard lock(m_mutex);
                    m_unanswered.push_back(std::move(result));
                });
            } else {
                m_object->registerMethod(name).onInterface(player).implementedAs([this, name] {
                    std::lock_guard lock(m_mutex);
                    m_commands.push_back(name);
                });
            }
        }
        m_object->finishRegistration();
        m_connection->enterEventLoopAsync();
    }
    FakeMprisPlayer(const FakeMprisPlayer&) = delete;
    FakeMprisPlayer& operator=(const FakeMprisPlayer&) = delete;
    ~FakeMprisPlayer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_connection->leaveEventLoop();
        m_unanswered.clear(); // They hold messages of the connection, which goes first.
        m_object.reset();
    }

    std::vector<std::string> commands() const {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    double volume() const {
        std::lock_guard lock(m_mutex);
        return m_setup.volume;
    }
    void setStatus(std::string status) {
        std::lock_guard lock(m_mutex);
        m_setup.status = std::move(status);
    }

private:
    Setup read() const {
        std::lock_guard lock(m_mutex);
        return m_setup;
    }
    // A slow player: the state takes stateDelay to come, unless the player is going away.
    void delayState() {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, m_setup.stateDelay, [this] { return m_stopping; });
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;                   // Guarded by m_mutex.
    Setup m_setup;                             // Guarded by m_mutex.
    std::vector<std::string> m_commands;       // Guarded by m_mutex.
    std::vector<sdbus::Result<>> m_unanswered; // Guarded by m_mutex.
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_object;
};

} // namespace testing_support
