#pragma once

#include "Platform/UI/Windowing/SwayIpcMessage.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A window manager's IPC socket at `path` that speaks sway's framing: it answers get_tree with the
// tree it was given, subscribe with success (or failure) and run_command with the results it was
// given (keeping the commands), and sends events to its subscribers. Serves on a thread of its own.
class FakeSwayServer {
public:
    explicit FakeSwayServer(std::filesystem::path path) : m_path(std::move(path)) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeSwayServer() {
        m_stopping = true;
        m_thread.join();
        for (const auto& client : m_clients) {
            ::close(client.fd);
        }
        ::close(m_listener);
    }
    FakeSwayServer(const FakeSwayServer&) = delete;
    FakeSwayServer& operator=(const FakeSwayServer&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    void setTree(std::string tree) {
        std::lock_guard lock(m_mutex);
        m_tree = std::move(tree);
    }
    void refuseSubscriptions() { m_refuseSubscriptions = true; }
    void setCommandResults(std::string results) {
        std::lock_guard lock(m_mutex);
        m_commandResults = std::move(results);
    }
    std::vector<std::string> commands() {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    // Sends an event to every subscriber.
    void sendEvent(std::uint32_t type, const std::string& payload) {
        std::lock_guard lock(m_mutex);
        for (const auto& client : m_clients) {
            if (client.subscribed) {
                write(client.fd, {type, payload});
            }
        }
    }
    int treeRequests() const { return m_treeRequests; }
    // Ends every connection, as a window manager that quits does.
    void dropClients() {
        std::lock_guard lock(m_mutex);
        for (auto& client : m_clients) {
            ::shutdown(client.fd, SHUT_RDWR);
        }
    }

private:
    struct Client {
        int fd;
        bool subscribed = false;
        platform::ui::SwayIpcMessageReader reader;
    };

    static void write(int fd, const platform::ui::SwayIpcMessage& message) {
        const std::string bytes = message.encoded();
        [[maybe_unused]] const auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    void serve() {
        while (!m_stopping) {
            std::vector<pollfd> ready{{m_listener, POLLIN, 0}};
            {
                std::lock_guard lock(m_mutex);
                for (const auto& client : m_clients) {
                    ready.push_back({client.fd, POLLIN, 0});
                }
            }
            if (::poll(ready.data(), ready.size(), 20) <= 0) {
                continue;
            }
            std::lock_guard lock(m_mutex);
            if ((ready[0].revents & POLLIN) != 0) {
                m_clients.push_back({::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)});
            }
            for (std::size_t index = 1; index < ready.size(); ++index) {
                if ((ready[index].revents & POLLIN) != 0) {
                    answer(m_clients[index - 1]);
                }
            }
        }
    }

    void answer(Client& client) {
        char buffer[4096];
        const ssize_t count = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count <= 0) {
            return;
        }
        client.reader.append({buffer, std::size_t(count)});
        while (auto message = client.reader.next()) {
            if (message->type == platform::ui::SwayIpcMessage::getTree) {
                ++m_treeRequests;
                write(client.fd, {message->type, m_tree});
            } else if (message->type == platform::ui::SwayIpcMessage::runCommand) {
                m_commands.push_back(message->payload);
                write(client.fd, {message->type, m_commandResults});
            } else if (message->type == platform::ui::SwayIpcMessage::subscribe) {
                client.subscribed = !m_refuseSubscriptions;
                write(client.fd,
                      {message->type, m_refuseSubscriptions ? R"({"success":false})" : R"({"success":true})"});
            }
        }
    }

    std::filesystem::path m_path;
    int m_listener = -1;
    std::mutex m_mutex;
    std::vector<Client> m_clients;
    std::string m_tree = "{}";
    std::string m_commandResults = R"([{"success":true}])";
    std::vector<std::string> m_commands;
    std::atomic<bool> m_refuseSubscriptions = false;
    std::atomic<bool> m_stopping = false;
    std::atomic<int> m_treeRequests = 0;
    std::thread m_thread;
};

} // namespace testing_support
