#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <regex>
#include <string>

namespace testing_support {

// The scripting side of a KWin on a test's bus: it takes a script (keeping its text), runs it
// when asked, and stands in for the running script by calling the receiver the script names.
class FakeKWin {
public:
    explicit FakeKWin(const std::string& busAddress, bool refusesScripts = false) {
        m_connection = sdbus::createSessionBusConnectionWithAddress(busAddress);
        m_connection->requestName("org.kde.KWin");
        m_scripting = sdbus::createObject(*m_connection, "/Scripting");
        m_scripting->registerMethod("loadScript")
            .onInterface("org.kde.kwin.Scripting")
            .implementedAs([this, refusesScripts](const std::string& path, const std::string& plugin) {
                std::lock_guard lock(m_mutex);
                std::ifstream file(path);
                m_script.assign(std::istreambuf_iterator<char>(file), {});
                m_plugin = plugin;
                return refusesScripts ? -1 : 0;
            });
        m_scripting->registerMethod("unloadScript")
            .onInterface("org.kde.kwin.Scripting")
            .implementedAs([this](const std::string& plugin) {
                std::lock_guard lock(m_mutex);
                const bool loaded = plugin == m_plugin;
                if (loaded) {
                    m_plugin.clear();
                    m_running = false;
                }
                return loaded;
            });
        m_scripting->finishRegistration();
        m_script0 = sdbus::createObject(*m_connection, "/0");
        m_script0->registerMethod("run").onInterface("org.kde.kwin.Script").implementedAs([this] {
            std::lock_guard lock(m_mutex);
            m_running = true;
        });
        m_script0->finishRegistration();
        m_connection->enterEventLoopAsync();
    }
    FakeKWin(const FakeKWin&) = delete;
    FakeKWin& operator=(const FakeKWin&) = delete;
    ~FakeKWin() {
        m_connection->leaveEventLoop();
        m_reporter.reset();
    }

    std::string script() const {
        std::lock_guard lock(m_mutex);
        return m_script;
    }
    bool scriptRuns() const {
        std::lock_guard lock(m_mutex);
        return m_running && !m_plugin.empty();
    }

    // Calls the script's receiver as the script would, from KWin's connection or, given
    // `fromBus`, from another program's connection to that bus. Returns at once; answered() and
    // refused() tell how it went.
    void report(const std::string& reason, const std::string& windows, const std::string& fromBus = {}) {
        std::smatch receiver;
        const std::string text = script();
        if (!std::regex_search(text, receiver, std::regex(R"re(var receiver = "([^"]+)")re"))) {
            return;
    }
    auto& connection = fromBus.empty() ? *m_connection : otherConnection(fromBus);
    m_reporter = sdbus::createProxy(connection, receiver[1], "/com/ruvazevu/orvonotch/KWinWindows");
    m_answered = false;
    m_refused = false;
    m_reporter->callMethodAsync("Report")
        .onInterface("com.ruvazevu.orvonotch.KWinWindows")
        .withArguments(reason, windows)
        .uponReplyInvoke([this](const sdbus::Error* error) {
            m_refused = error != nullptr;
            m_answered = true;
        });
} bool answered() const {
    return m_answered;
}
bool refused() const {
    return m_refused;
}

private:
sdbus::IConnection& otherConnection(const std::string& busAddress) {
    if (!m_other) {
        m_other = sdbus::createSessionBusConnectionWithAddress(busAddress);
        m_other->enterEventLoopAsync();
    }
    return *m_other;
}

mutable std::mutex m_mutex;
std::string m_script;   // Guarded by m_mutex.
std::string m_plugin;   // Guarded by m_mutex.
bool m_running = false; // Guarded by m_mutex.
std::atomic<bool> m_answered = false;
std::atomic<bool> m_refused = false;
std::unique_ptr<sdbus::IConnection> m_connection;
std::unique_ptr<sdbus::IConnection> m_other;
std::unique_ptr<sdbus::IObject> m_scripting;
std::unique_ptr<sdbus::IObject> m_script0;
std::unique_ptr<sdbus::IProxy> m_reporter;
};

} // namespace testing_support
