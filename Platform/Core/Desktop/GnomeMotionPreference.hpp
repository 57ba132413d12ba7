#pragma once

#include "Platform/Core/Desktop/MotionPreference.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Where the desktop's answer came from.
enum class MotionPreferenceSource {
    // Not answered yet.
    pending,
    // org.freedesktop.portal.Settings on the session bus, followed through SettingChanged.
    portal,
    // GSettings, followed through its change notices.
    gsettings,
    // Neither knows the setting: animations stay on.
    none,
};

// GNOME's "enable-animations" of org.gnome.desktop.interface, read from the desktop's Settings
// portal when one answers for it, else from GSettings, and followed live from the same place.
// All GLib work runs on a thread of its own, in a main context of its own; answers reach the
// main thread through `mainQueue`, which must outlive this object. When neither source knows the
// setting, animations stay on and `log` (called on the worker's thread) says so once.
class GnomeMotionPreference final : public MotionPreference {
public:
    using Log = std::function<void(const std::string& line)>;

    struct Options {
        // Where GSettings looks for schemas; the system's schemas when empty.
        std::optional<std::filesystem::path> schemaDirectory;
        // How long the portal may take to answer; the bus may have to start it.
        std::chrono::milliseconds portalTimeout{5000};
    };

    GnomeMotionPreference(MainQueue& mainQueue, Log log, Options options);
    GnomeMotionPreference(MainQueue& mainQueue, Log log) : GnomeMotionPreference(mainQueue, std::move(log), {}) {}
    ~GnomeMotionPreference() override;
    GnomeMotionPreference(const GnomeMotionPreference&) = delete;
    GnomeMotionPreference& operator=(const GnomeMotionPreference&) = delete;

    bool reducesMotion() const override;
    ChangeSignal& changed() override;
    // Main thread.
    MotionPreferenceSource source() const;

    struct Published;
    class Worker;

private:
    std::shared_ptr<Published> m_published;
    std::unique_ptr<Worker> m_worker;
};

} // namespace platform
