#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// The desktop's Settings portal as the bus shows it (org.freedesktop.portal.Desktop,
// org.freedesktop.portal.Settings), knowing GNOME's enable-animations; a test flips the setting
// and the portal announces it with SettingChanged.
class FakeSettingsPortal {
public:
    struct Options {
        // False: the portal's first version, with Read only, which wraps the value in one more variant.
        bool hasReadOne = true;
        // False: asked for the setting, the portal answers that it does not know it.
        bool knowsAnimations = true;
        // False: calls are taken and never answered.
        bool answers = true;
    };

    static constexpr const char* interfaceName = "org.freedesktop.portal.Settings";
    static constexpr const char* gnomeInterface = "org.gnome.desktop.interface";
    static constexpr const char* animationsKey = "enable-animations";

    FakeSettingsPortal(const std::string& address, bool enableAnimations, Options options)
        : m_options(options), m_enableAnimations(enableAnimations),
          m_connection(sdbus::createSessionBusConnectionWithAddress(address)) {
        m_connection->requestName("org.freedesktop.portal.Desktop");
        m_object = sdbus::createObject(*m_connection, "/org/freedesktop/portal/desktop");
        if (m_options.hasReadOne) {
            m_object->registerMethod(interfaceName, "ReadOne", "ss", "v",
                                     [this](sdbus::MethodCall call) { answer(std::move(call), 1); });
        }
        m_object->registerMethod(interfaceName, "Read", "ss", "v",
                                 [this](sdbus::MethodCall call) { answer(std::move(call), 2); });
        m_object->registerSignal(interfaceName, "SettingChanged", "ssv");
        m_object->finishRegistration();
        m_connection->enterEventLoopAsync();
    }
    FakeSettingsPortal(const FakeSettingsPortal&) = delete;
    FakeSettingsPortal& operator=(const FakeSettingsPortal&) = delete;
    ~FakeSettingsPortal() {
        m_connection->leaveEventLoop();
        // Calls left unanswered go while their connection is still there.
        m_unanswered.clear();
        m_object.reset();
    }

    // Changes the setting and announces it.
    void setEnableAnimations(bool enabled) {
        {
            std::lock_guard lock(m_mutex);
            m_enableAnimations = enabled;
        }
        announce(gnomeInterface, animationsKey, enabled);
    }

    // Announces a setting without changing the one it answers for.
    void announce(const std::string& space, const std::string& key, bool value) {
        auto signal = m_object->createSignal(interfaceName, "SettingChanged");
        signal << space << key;
        signal.openVariant("b");
        signal << value;
        signal.closeVariant();
        m_object->emitSignal(signal);
    }

    int callCount() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    // Replies with the value wrapped in `variants` variants.
    void answer(sdbus::MethodCall call, int variants) {
        std::string space;
        std::string key;
        call >> space >> key;
        std::lock_guard lock(m_mutex);
        ++m_calls;
        if (!m_options.answers) {
            m_unanswered.push_back(std::move(call));
            return;
        }
        if (!m_options.knowsAnimations || space != gnomeInterface || key != animationsKey) {
            call.createErrorReply(sdbus::Error("org.freedesktop.portal.Error.NotFound", "Requested setting not found"))
                .send();
            return;
        }
        auto reply = call.createReply();
        if (variants == 2) {
            reply.openVariant("v");
        }
        reply.openVariant("b");
        reply << m_enableAnimations;
        reply.closeVariant();
        if (variants == 2) {
            reply.closeVariant();
        }
        reply.send();
    }

    Options m_options;
    mutable std::mutex m_mutex;
    bool m_enableAnimations; // Guarded by m_mutex, like the two below.
    int m_calls = 0;
    std::vector<sdbus::MethodCall> m_unanswered;
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_object;
};

} // namespace testing_support
