#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

namespace testing_support {

// The scripting side of a KWin on a test's bus: it takes scripts by plugin name (keeping their
// text), runs one when asked, and stands in for a running script by calling the receiver the
// script names.
class FakeKWin {
public:
    static constexpr const char* fullScreenPlugin = "orvonotch-fullscreen";
    static constexpr const char* pointerPlugin = "orvonotch-pointer";

    explicit FakeKWin(const std::string& busAddress, bool refusesScripts = false) {
        m_connection = sdbus::createSessionBusConnectionWithAddress(busAddress);
        m_connection->requestName("org.kde.KWin");
        m_scripting = sdbus::createObject(*m_connection, "/Scripting");
        m_scripting->registerMethod("loadScript")
            .onInterface("org.kde.kwin.Scripting")
            .implementedAs([this, refusesScripts](const std::string& path, const std::string& plugin) {
                std::lock_guard lock(m_mutex);
                if (refusesScripts || m_scripts.contains(plugin)) {
                    return -1;
                }
                std::ifstream file(path);
                const int id = m_nextId++ % scriptObjects;
                m_scripts[plugin] = {std::string(std::istreambuf_iterator<char>(file), {}), id, false};
                return id;
            });
        m_scripting->registerMethod("unloadScript")
            .onInterface("org.kde.kwin.Scripting")
            .implementedAs([this](const std::string& plugin) {
                std::lock_guard lock(m_mutex);
                return m_scripts.erase(plugin) > 0;
            });
        m_scripting->finishRegistration();
        for (int id = 0; id < scriptObjects; ++id) {
            auto script = sdbus::createObject(*m_connection, "/" + std::to_string(id));
            script->registerMethod("run").onInterface("org.kde.kwin.Script").implementedAs([this, id] {
                std::lock_guard lock(m_mutex);
                for (auto& [plugin, loaded] : m_scripts) {
                    loaded.running = loaded.running || loaded.id == id;
                }
            });
            script->finishRegistration();
            m_scriptObjects.push_back(std::move(script));
        }
        m_connection->enterEventLoopAsync();
    }
    FakeKWin(const FakeKWin&) = delete;
    FakeKWin& operator=(const FakeKWin&) = delete;
    ~FakeKWin() {
        m_connection->leaveEventLoop();
        m_reporter.reset();
    }

    std::string script(const std::string& plugin = fullScreenPlugin) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_scripts.find(plugin);
        return found != m_scripts.end() ? found->second.text : std::string();
    }
    bool scriptRuns(const std::string& plugin = fullScreenPlugin) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_scripts.find(plugin);
        return found != m_scripts.end() && found->second.running;
    }

    // Calls the script's receiver as the script would, from KWin's connection or, given
    // `fromBus`, from another program's connection to that bus. Returns at once; answered() and
    // refused() tell how it went.
    void report(const std::string& reason, const std::string& windows, const std::string& fromBus = {}) {
        call(
            fromBus, [&](sdbus::AsyncMethodInvoker& invoker) { invoker.withArguments(reason, windows); }, "Report");
    }
    // The pointer script's word that the pointer came onto its window or left it.
    void crossPointer(bool over, const std::string& fromBus = {}) {
        call(
            fromBus, [&](sdbus::AsyncMethodInvoker& invoker) { invoker.withArguments(over); }, "PointerCrossed");
    }
    bool answered() const { return m_answered; }
    bool refused() const { return m_refused; }

private:
    struct Loaded {
        std::string text;
        int id = 0;
        bool running = false;
    };
    static constexpr int scriptObjects = 8;

    template <typename Arguments>
    void call(const std::string& fromBus, Arguments arguments, const char* method) {
        std::smatch receiver;
        const std::string text = script();
        if (!std::regex_search(text, receiver, std::regex(R"re(var receiver = "([^"]+)")re"))) {
            return;
        }
        auto& connection = fromBus.empty() ? *m_connection : otherConnection(fromBus);
        m_reporter = sdbus::createProxy(connection, receiver[1], "/com/ruvazevu/orvonotch/KWinWindows");
        m_answered = false;
        m_refused = false;
        auto invoker = m_reporter->callMethodAsync(method);
        invoker.onInterface("com.ruvazevu.orvonotch.KWinWindows");
        arguments(invoker);
        invoker.uponReplyInvoke([this](const sdbus::Error* error) {
            m_refused = error != nullptr;
            m_answered = true;
        });
    }

    sdbus::IConnection& otherConnection(const std::string& busAddress) {
        if (!m_other) {
            m_other = sdbus::createSessionBusConnectionWithAddress(busAddress);
            m_other->enterEventLoopAsync();
        }
        return *m_other;
    }

    mutable std::mutex m_mutex;
    std::map<std::string, Loaded> m_scripts; // Guarded by m_mutex.
    int m_nextId = 0;                        // Guarded by m_mutex.
    std::atomic<bool> m_answered = false;
    std::atomic<bool> m_refused = false;
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IConnection> m_other;
    std::unique_ptr<sdbus::IObject> m_scripting;
    std::vector<std::unique_ptr<sdbus::IObject>> m_scriptObjects;
    std::unique_ptr<sdbus::IProxy> m_reporter;
};

} // namespace testing_support
