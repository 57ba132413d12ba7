#pragma once

#include "Platform/Core/Media/MediaPlayers.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace fakes {

// Players a test puts on a pretend bus; records every question and command. Safe to use from
// several threads.
class FakeMediaPlayers final : public platform::MediaPlayers {
public:
    struct Command {
        std::string player;
        platform::MediaPlayerCommand command;
        bool operator==(const Command&) const = default;
    };

    void add(std::string name, platform::MediaPlayerState state) {
        std::lock_guard lock(m_mutex);
        m_order.push_back(name);
        m_states[std::move(name)] = std::move(state);
    }
    std::vector<Command> commands() const {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    std::vector<std::string> asked() const {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }

    std::vector<std::string> playerNames() override {
        std::lock_guard lock(m_mutex);
        return m_order;
    }
    std::optional<platform::MediaPlayerState> state(const std::string& player) override {
        std::lock_guard lock(m_mutex);
        m_asked.push_back(player);
        const auto found = m_states.find(player);
        return found == m_states.end() ? std::nullopt : std::optional(found->second);
    }
    bool send(const std::string& player, platform::MediaPlayerCommand command) override {
        std::lock_guard lock(m_mutex);
        if (m_states.count(player) == 0) {
            return false;
        }
        m_commands.push_back({player, command});
        return true;
    }
    bool setVolume(const std::string& player, double volume) override {
        std::lock_guard lock(m_mutex);
        const auto found = m_states.find(player);
        if (found == m_states.end()) {
            return false;
        }
        found->second.volume = volume;
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_order;                           // Guarded by m_mutex.
    std::map<std::string, platform::MediaPlayerState> m_states; // Guarded by m_mutex.
    std::vector<Command> m_commands;                            // Guarded by m_mutex.
    std::vector<std::string> m_asked;                           // Guarded by m_mutex.
};

} // namespace fakes
