#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// KDE's global-shortcut service as the bus shows it (org.kde.kglobalaccel): components'
// actions, their keys, and the component's press signal, which a test sends with press().
class FakeKGlobalAccel {
public:
    static constexpr const char* serviceInterface = "org.kde.KGlobalAccel";
    static constexpr const char* componentInterface = "org.kde.kglobalaccel.Component";

    explicit FakeKGlobalAccel(const std::string& address)
        : m_connection(sdbus::createSessionBusConnectionWithAddress(address)) {
        m_connection->requestName("org.kde.kglobalaccel");
        m_service = sdbus::createObject(*m_connection, "/kglobalaccel");
        m_service->registerMethod("doRegister")
            .onInterface(serviceInterface)
            .implementedAs([this](const std::vector<std::string>& actionId) {
                std::unique_lock lock(m_mutex);
                ++m_waiting;
                m_released.wait(lock, [this] { return !m_holdingAnswers; });
                --m_waiting;
                m_actions.emplace(key(actionId), std::vector<std::int32_t>{});
                m_friendlyNames[key(actionId)] = actionId.size() > 3 ? actionId[3] : "";
            });
        m_service->registerMethod("setShortcut")
            .onInterface(serviceInterface)
            .implementedAs(
                [this](const std::vector<std::string>& actionId, const std::vector<std::int32_t>& keys, std::uint32_t) {
                    std::lock_guard lock(m_mutex);
                    std::vector<std::int32_t> granted;
                    for (const auto wanted : keys) {
                        if (!heldByAnother.contains(wanted)) {
                            granted.push_back(wanted);
                        }
                    }
                    m_actions[key(actionId)] = granted;
                    return granted;
                });
        m_service->registerMethod("getComponent")
            .onInterface(serviceInterface)
            .implementedAs([](const std::string& component) { return sdbus::ObjectPath("/component/" + component); });
        m_service->registerMethod("unregister")
            .onInterface(serviceInterface)
            .implementedAs([this](const std::string& component, const std::string& action) {
                std::lock_guard lock(m_mutex);
                return m_actions.erase(component + "/" + action) > 0;
            });
        m_service->finishRegistration();
        m_connection->enterEventLoopAsync();
    }
    FakeKGlobalAccel(const FakeKGlobalAccel&) = delete;
    FakeKGlobalAccel& operator=(const FakeKGlobalAccel&) = delete;
    ~FakeKGlobalAccel() {
        answer();
        m_connection->leaveEventLoop();
        m_components.clear();
        m_service.reset();
    }

    // Keys (Qt's codes with modifier bits) another program holds: setShortcut does not grant them.
    std::set<std::int32_t> heldByAnother;

    // A desktop slow to answer: registrations wait, unanswered, until answer().
    void holdAnswers() {
        std::lock_guard lock(m_mutex);
        m_holdingAnswers = true;
    }
    // How many registrations wait for answer().
    int waitingAnswers() const {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    void answer() {
        {
            std::lock_guard lock(m_mutex);
            m_holdingAnswers = false;
        }
        m_released.notify_all();
    }

    // "component/action" of every registered action, with its keys.
    std::map<std::string, std::vector<std::int32_t>> actions() const {
        std::lock_guard lock(m_mutex);
        return m_actions;
    }
    std::string friendlyName(const std::string& action) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_friendlyNames.find(action);
        return found == m_friendlyNames.end() ? std::string() : found->second;
    }

    // The component's signal for a press of one of its actions.
    void press(const std::string& component, const std::string& action) {
        auto& object = componentObject(component);
        object.emitSignal("globalShortcutPressed")
            .onInterface(componentInterface)
            .withArguments(component, action, std::int64_t{1234});
    }

private:
    static std::string key(const std::vector<std::string>& actionId) {
        return actionId.size() < 2 ? std::string() : actionId[0] + "/" + actionId[1];
    }

    sdbus::IObject& componentObject(const std::string& component) {
        std::lock_guard lock(m_mutex);
        auto& object = m_components[component];
        if (!object) {
            object = sdbus::createObject(*m_connection, "/component/" + component);
            object->registerSignal("globalShortcutPressed")
                .onInterface(componentInterface)
                .withParameters<std::string, std::string, std::int64_t>();
            object->finishRegistration();
        }
        return *object;
    }

    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_service;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holdingAnswers = false;                                       // Guarded by m_mutex.
    int m_waiting = 0;                                                   // Guarded by m_mutex.
    std::map<std::string, std::vector<std::int32_t>> m_actions;          // Guarded by m_mutex.
    std::map<std::string, std::string> m_friendlyNames;                  // Guarded by m_mutex.
    std::map<std::string, std::unique_ptr<sdbus::IObject>> m_components; // Guarded by m_mutex.
};

} // namespace testing_support
