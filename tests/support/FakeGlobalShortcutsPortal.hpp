#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// The desktop's GlobalShortcuts portal as the bus shows it (org.freedesktop.portal.Desktop):
// sessions, their bound shortcuts, each request's answer as a Response signal, and Activated,
// which a test sends with activate().
class FakeGlobalShortcutsPortal {
public:
    static constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

    struct Options {
        // False: the portal answers BindShortcuts as if the user declined in its dialog.
        bool grants = true;
        // True: asked for its version, the portal answers only after answerNow(), as one that the
        // bus is still starting does.
        bool answersLate = false;
    };

    FakeGlobalShortcutsPortal(const std::string& address, Options options)
        : m_options(options), m_connection(sdbus::createSessionBusConnectionWithAddress(address)) {
        m_connection->requestName("org.freedesktop.portal.Desktop");
        m_portal = sdbus::createObject(*m_connection, "/org/freedesktop/portal/desktop");
        m_portal->registerMethod(shortcutsInterface, "CreateSession", "a{sv}", "o",
                                 [this](sdbus::MethodCall call) { createSession(std::move(call)); });
        m_portal->registerMethod(shortcutsInterface, "BindShortcuts", "oa(sa{sv})sa{sv}", "o",
                                 [this](sdbus::MethodCall call) { bindShortcuts(std::move(call)); });
        m_portal->registerProperty("version").onInterface(shortcutsInterface).withGetter([this] {
            std::unique_lock lock(m_mutex);
            m_askedForVersion = true;
            // Bounded, so that a test that never lets it answer fails instead of hanging.
            m_answerGate.wait_for(lock, std::chrono::seconds(30), [this] { return !m_options.answersLate; });
            return std::uint32_t{1};
        });
        m_portal->registerSignal(shortcutsInterface, "Activated", "osta{sv}");
        m_portal->finishRegistration();
        m_connection->enterEventLoopAsync();
    }
    FakeGlobalShortcutsPortal(const FakeGlobalShortcutsPortal&) = delete;
    FakeGlobalShortcutsPortal& operator=(const FakeGlobalShortcutsPortal&) = delete;
    ~FakeGlobalShortcutsPortal() {
        answerNow();
        m_connection->leaveEventLoop();
        m_objects.clear();
        m_portal.reset();
    }

    // The open sessions' shortcuts as last bound: shortcut id to preferred trigger.
    std::map<std::string, std::string> bound() const {
        std::lock_guard lock(m_mutex);
        std::map<std::string, std::string> shortcuts;
        for (const auto& [session, list] : m_bound) {
            if (std::find(m_closed.begin(), m_closed.end(), session) == m_closed.end()) {
                shortcuts.insert(list.begin(), list.end());
            }
        }
        return shortcuts;
    }
    std::vector<std::string> openSessions() const {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> open;
        for (const auto& session : m_sessions) {
            if (std::find(m_closed.begin(), m_closed.end(), session) == m_closed.end()) {
                open.push_back(session);
            }
        }
        return open;
    }

    bool askedForVersion() const {
        std::lock_guard lock(m_mutex);
        return m_askedForVersion;
    }
    // A portal that answers late answers now.
    void answerNow() {
        {
            std::lock_guard lock(m_mutex);
            m_options.answersLate = false;
        }
        m_answerGate.notify_all();
    }

    // A press of a shortcut of `session`.
    void activate(const std::string& session, const std::string& shortcut) {
        auto signal = m_portal->createSignal(shortcutsInterface, "Activated");
        signal << sdbus::ObjectPath(session) << shortcut << std::uint64_t{1234}
               << std::map<std::string, sdbus::Variant>{};
        m_portal->emitSignal(signal);
    }

private:
    using Vardict = std::map<std::string, sdbus::Variant>;

    static std::string requestPath(const sdbus::MethodCall& call, const Vardict& options) {
        std::string sender = call.getSender();
        sender.erase(0, 1);
        std::replace(sender.begin(), sender.end(), '.', '_');
        return "/org/freedesktop/portal/desktop/request/" + sender + "/" +
               options.at("handle_token").get<std::string>();
    }

    // A new object at `path`, kept until the portal goes.
    sdbus::IObject& objectAt(const std::string& path) {
        m_objects.push_back(sdbus::createObject(*m_connection, path));
        return *m_objects.back();
    }

    void respond(const std::string& path, std::uint32_t response, const Vardict& results) {
        auto& request = objectAt(path);
        auto signal = request.createSignal("org.freedesktop.portal.Request", "Response");
        signal << response << results;
        request.emitSignal(signal);
    }

    void createSession(sdbus::MethodCall call) {
        Vardict options;
        call >> options;
        const auto path = requestPath(call, options);
        std::string sender = call.getSender();
        sender.erase(0, 1);
        std::replace(sender.begin(), sender.end(), '.', '_');
        const std::string session = "/org/freedesktop/portal/desktop/session/" + sender + "/" +
                                    options.at("session_handle_token").get<std::string>();
        {
            std::lock_guard lock(m_mutex);
            m_sessions.push_back(session);
            auto& object = objectAt(session);
            object.registerMethod("org.freedesktop.portal.Session", "Close", "", "",
                                  [this, session](sdbus::MethodCall close) {
                                      {
                                          std::lock_guard closing(m_mutex);
                                          m_closed.push_back(session);
                                      }
                                      close.createReply().send();
                                  });
            object.finishRegistration();
        }
        auto reply = call.createReply();
        reply << sdbus::ObjectPath(path);
        reply.send();
        respond(path, 0, {{"session_handle", sdbus::Variant(session)}});
    }

    void bindShortcuts(sdbus::MethodCall call) {
        sdbus::ObjectPath session;
        std::vector<sdbus::Struct<std::string, Vardict>> shortcuts;
        std::string parent;
        Vardict options;
        call >> session >> shortcuts >> parent >> options;
        const auto path = requestPath(call, options);
        if (m_options.grants) {
            std::lock_guard lock(m_mutex);
            auto& list = m_bound[session];
            list.clear();
            for (const auto& shortcut : shortcuts) {
                const auto& properties = shortcut.get<1>();
                list[shortcut.get<0>()] = properties.at("preferred_trigger").get<std::string>();
            }
        }
        auto reply = call.createReply();
        reply << sdbus::ObjectPath(path);
        reply.send();
        respond(path, m_options.grants ? 0 : 1, {});
    }

    Options m_options; // answersLate guarded by m_mutex.
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_portal;
    // Touched on the connection's thread only, where every call is answered.
    std::vector<std::unique_ptr<sdbus::IObject>> m_objects;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_sessions;                               // Guarded by m_mutex.
    std::vector<std::string> m_closed;                                 // Guarded by m_mutex.
    std::map<std::string, std::map<std::string, std::string>> m_bound; // Guarded by m_mutex.
    bool m_askedForVersion = false;                                    // Guarded by m_mutex.
    std::condition_variable m_answerGate;
};

} // namespace testing_support
