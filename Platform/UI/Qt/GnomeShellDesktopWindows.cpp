#include "Platform/UI/Qt/GnomeShellDesktopWindows.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/UI/Windowing/ScreenPixels.hpp"

namespace platform::ui {
namespace {

constexpr const char* shellName = "org.gnome.Shell";
constexpr const char* objectPath = "/com/ruvazevu/orvonotch/FullScreenState";
constexpr const char* interfaceName = "com.ruvazevu.orvonotch.FullScreenState";
constexpr int callLimitMilliseconds = 2000;

// The frames of the monitors that show a full-screen window, from the extension's a(iiiib).
std::vector<Rect> fullScreenMonitors(GVariant* monitors) {
    std::vector<Rect> frames;
    GVariantIter iterator;
    g_variant_iter_init(&iterator, monitors);
    gint32 x = 0;
    gint32 y = 0;
    gint32 width = 0;
    gint32 height = 0;
    gboolean fullScreen = FALSE;
    while (g_variant_iter_next(&iterator, "(iiiib)", &x, &y, &width, &height, &fullScreen)) {
        if (fullScreen) {
            frames.push_back({double(x), double(y), double(width), double(height)});
        }
    }
    return frames;
}

} // namespace

class GnomeShellDesktopWindows::Session {
public:
    gio::Ref<GDBusConnection> bus;
    // The Shell's unique name: the only sender heard.
    std::string shell;
    guint subscription = 0;
    guint pointerSubscription = 0;

    ~Session() {
        for (const guint each : {subscription, pointerSubscription}) {
            if (each != 0) {
                g_dbus_connection_signal_unsubscribe(bus.get(), each);
            }
        }
    }

    void askShell(const char* method, GVariant* parameters) const {
        gio::callAsync(bus.get(), shell, objectPath, interfaceName, method, parameters, nullptr, callLimitMilliseconds,
                       nullptr, [](gio::Variant, const std::string&) {});
    }

    // Sent to us alone while we follow the pointer.
    static void handlePointerCrossed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                     GVariant* parameters, gpointer windows) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
            return;
        }
        gboolean over = FALSE;
        g_variant_get(parameters, "(b)", &over);
        static_cast<GnomeShellDesktopWindows*>(windows)->m_pointerFollowing.tell(over != FALSE);
    }

    static void handleSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                             GVariant* parameters, gpointer windows) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa(iiiib))"))) {
            return;
        }
        const gchar* reason = nullptr;
        GVariant* monitors = nullptr;
        g_variant_get(parameters, "(&s@a(iiiib))", &reason, &monitors);
        const gio::Variant owned(monitors);
        static_cast<GnomeShellDesktopWindows*>(windows)->takeMonitors(reason, fullScreenMonitors(monitors));
    }
};

std::unique_ptr<DesktopWindows> GnomeShellDesktopWindows::open(const std::string& busAddress) {
    auto session = std::make_unique<Session>();
    std::string failure;
    session->bus = gio::connectToBus(busAddress.empty() ? gio::sessionBusAddress() : busAddress, failure);
    if (!session->bus) {
        return nullptr;
    }
    session->shell = gio::nameOwner(session->bus.get(), shellName, callLimitMilliseconds);
    if (session->shell.empty()) {
        return nullptr;
    }
    // Subscribed before asking, so that no change falls between the answer and the first signal.
    std::unique_ptr<GnomeShellDesktopWindows> windows(new GnomeShellDesktopWindows(std::move(session)));
    auto& connected = *windows->m_session;
    const auto monitors = gio::call(connected.bus.get(), connected.shell, objectPath, interfaceName, "Monitors",
                                    nullptr, G_VARIANT_TYPE("(a(iiiib))"), callLimitMilliseconds);
    if (!monitors) {
        return nullptr;
    }
    const gio::Variant list(g_variant_get_child_value(monitors.get(), 0));
    windows->m_fullScreenMonitors = fullScreenMonitors(list.get());
    return windows;
}

GnomeShellDesktopWindows::GnomeShellDesktopWindows(std::unique_ptr<Session> connected)
    : m_session(std::move(connected)) {
    auto& session = *m_session;
    session.subscription = g_dbus_connection_signal_subscribe(session.bus.get(), session.shell.c_str(), interfaceName,
                                                              "Changed", objectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &Session::handleSignal, this, nullptr);
    session.pointerSubscription = g_dbus_connection_signal_subscribe(
        session.bus.get(), session.shell.c_str(), interfaceName, "PointerCrossed", objectPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &Session::handlePointerCrossed, this, nullptr);
}

GnomeShellDesktopWindows::~GnomeShellDesktopWindows() {
    if (m_pointerFollowing.isUnderWay()) {
        gio::call(m_session->bus.get(), m_session->shell, objectPath, interfaceName, "StopFollowingPointer", nullptr,
                  nullptr, callLimitMilliseconds);
    }
}

Subscription GnomeShellDesktopWindows::followPointerOver(std::uint32_t window, std::function<void(bool)> crossed) {
    auto following =
        m_pointerFollowing.start(std::move(crossed), [this] { m_session->askShell("StopFollowingPointer", nullptr); });
    // An extension older than this app answers that it has no such method: the window's own
    // crossings then tell alone.
    m_session->askShell("FollowPointer", g_variant_new("(u)", window));
    return following;
}

void GnomeShellDesktopWindows::takeMonitors(const std::string& reason, std::vector<Rect> monitors) {
    m_fullScreenMonitors = std::move(monitors);
    if (reason == "active") {
        tellActiveWindowChanged();
    } else if (reason == "workspace") {
        tellWorkspaceChanged();
    }
    tellWindowsChangedSoon();
}

bool GnomeShellDesktopWindows::hasFullScreenWindow(const ScreenDescription& screen) {
    // A monitor in full screen stands for the full-screen window that covers it.
    std::vector<DesktopWindow> windows;
    for (const Rect& monitor : m_fullScreenMonitors) {
        windows.push_back({.frame = rectFromDevicePixels(monitor, screen)});
    }
    return coversScreen(windows, screen);
}

} // namespace platform::ui
