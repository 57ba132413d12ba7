#include "Platform/UI/Qt/KWinDesktopWindows.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/UI/Windowing/KWinWindowReport.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform::ui {
namespace {

constexpr const char* kwinName = "org.kde.KWin";
constexpr const char* objectPath = "/com/ruvazevu/orvonotch/KWinWindows";
constexpr const char* interfaceName = "com.ruvazevu.orvonotch.KWinWindows";
constexpr const char* pluginName = "orvonotch-fullscreen";
constexpr const char* pointerPluginName = "orvonotch-pointer";
constexpr const char* introspection =
    "<node><interface name='com.ruvazevu.orvonotch.KWinWindows'>"
    "<method name='Report'><arg type='s' name='reason' direction='in'/>"
    "<arg type='s' name='windows' direction='in'/></method>"
    "<method name='PointerCrossed'><arg type='b' name='over' direction='in'/></method>"
    "</interface></node>";
constexpr int callLimitMilliseconds = 2000;

// Runs inside KWin. Geometry changes are reported only for full-screen windows: every other
// window's moves would otherwise call us at every step.
constexpr const char* scriptTemplate = R"JS(
var receiver = @RECEIVER@;
function report(reason) {
    var windows = [];
    var clients = workspace.clientList();
    for (var i = 0; i < clients.length; ++i) {
        var client = clients[i];
        if (!client.fullScreen) {
            continue;
        }
        var frame = client.frameGeometry;
        windows.push({x: frame.x, y: frame.y, width: frame.width, height: frame.height, pid: client.pid,
                      shown: !client.minimized && (client.onAllDesktops || client.desktop == workspace.currentDesktop)});
    }
    callDBus(receiver, "@PATH@", "@INTERFACE@", "Report", reason, JSON.stringify(windows));
}
function watch(client) {
    client.fullScreenChanged.connect(function () { report("windows"); });
    client.minimizedChanged.connect(function () { report("windows"); });
    client.desktopChanged.connect(function () { report("windows"); });
    client.frameGeometryChanged.connect(function () {
        if (client.fullScreen) {
            report("windows");
        }
    });
}
workspace.clientList().forEach(watch);
workspace.clientAdded.connect(function (client) { watch(client); report("windows"); });
workspace.clientRemoved.connect(function () { report("windows"); });
workspace.clientActivated.connect(function () { report("active"); });
workspace.currentDesktopChanged.connect(function () { report("workspace"); });
report("windows");
)JS";

// Runs inside KWin only while the app follows the pointer over one of its windows: reports
// when the pointer comes onto that window or leaves it, not each move.
constexpr const char* pointerScriptTemplate = R"JS(
var receiver = @RECEIVER@;
var watched = null;
var over = null;
function tell() {
    var frame = watched.frameGeometry;
    var pointer = workspace.cursorPos;
    var now = pointer.x >= frame.x && pointer.x < frame.x + frame.width && pointer.y >= frame.y &&
              pointer.y < frame.y + frame.height;
    if (now !== over) {
        over = now;
        callDBus(receiver, "@PATH@", "@INTERFACE@", "PointerCrossed", now);
    }
}
var clients = workspace.clientList();
for (var i = 0; i < clients.length; ++i) {
    if (clients[i].windowId === @WINDOW@) {
        watched = clients[i];
    }
}
if (watched !== null) {
    watched.frameGeometryChanged.connect(tell);
    workspace.cursorPosChanged.connect(tell);
    tell();
}
)JS";

std::string replaced(std::string text, const std::string& marker, const std::string& value) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// A private file for KWin to read `script` from: the runtime folder is the user's alone.
std::filesystem::path writeScript(std::string script, const std::string& receiver) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path folder = runtime != nullptr && *runtime != '\0'
                                             ? std::filesystem::path(runtime)
                                             : std::filesystem::temp_directory_path();
    std::string pattern = (folder / "orvonotch-kwin-XXXXXX.js").string();
    const int fd = ::mkostemps(pattern.data(), 3, O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    script = replaced(script, "@RECEIVER@", nlohmann::json(receiver).dump());
    script = replaced(script, "@PATH@", objectPath);
    script = replaced(script, "@INTERFACE@", interfaceName);
    const bool written = ::write(fd, script.data(), script.size()) == ssize_t(script.size());
    ::close(fd);
    if (!written) {
        std::filesystem::remove(pattern);
        return {};
    }
    return pattern;
}

void removeFile(const std::filesystem::path& file) {
    if (!file.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

} // namespace

class KWinDesktopWindows::Session {
public:
    gio::Ref<GDBusConnection> bus;
    // KWin's unique name: the only caller heard.
    std::string kwin;
    guint registration = 0;
    std::filesystem::path scriptFile;
    // The pointer script, written once for the window it watches.
    std::filesystem::path pointerScriptFile;
    std::uint32_t pointerScriptWindow = 0;
    bool scriptLoaded = false;
    bool scriptRuns = false;

    ~Session() {
        if (registration != 0) {
            g_dbus_connection_unregister_object(bus.get(), registration);
        }
        if (scriptLoaded) {
            gio::call(bus.get(), kwin, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                      g_variant_new("(s)", pluginName), G_VARIANT_TYPE("(b)"), callLimitMilliseconds);
        }
        removeFile(scriptFile);
        removeFile(pointerScriptFile);
    }

    void unloadPointerScript() const {
        gio::callAsync(bus.get(), kwin, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                       g_variant_new("(s)", pointerPluginName), G_VARIANT_TYPE("(b)"), callLimitMilliseconds, nullptr,
                       [](gio::Variant, const std::string&) {});
    }

    static void handleCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer windows) {
        auto* owner = static_cast<KWinDesktopWindows*>(windows);
        if (sender == nullptr || owner->m_session->kwin != sender) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                       "only the window manager reports windows");
            return;
        }
        if (g_strcmp0(method, "PointerCrossed") == 0) {
            gboolean over = FALSE;
            g_variant_get(parameters, "(b)", &over);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            owner->m_pointerFollowing.tell(over != FALSE);
            return;
        }
        if (g_strcmp0(method, "Report") != 0) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "no such method");
            return;
        }
        const gchar* reason = nullptr;
        const gchar* report = nullptr;
        g_variant_get(parameters, "(&s&s)", &reason, &report);
        owner->takeReport(reason, report);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
};

std::unique_ptr<DesktopWindows> KWinDesktopWindows::open(const std::string& busAddress) {
    auto session = std::make_unique<Session>();
    std::string failure;
    session->bus = gio::connectToBus(busAddress.empty() ? gio::sessionBusAddress() : busAddress, failure);
    if (!session->bus) {
        return nullptr;
    }
    session->kwin = gio::nameOwner(session->bus.get(), kwinName, callLimitMilliseconds);
    if (session->kwin.empty()) {
        return nullptr;
    }
    std::unique_ptr<KWinDesktopWindows> windows(new KWinDesktopWindows(std::move(session)));
    if (!windows->m_session->scriptRuns) {
        return nullptr;
    }
    return windows;
}

KWinDesktopWindows::KWinDesktopWindows(std::unique_ptr<Session> connected) : m_session(std::move(connected)) {
    auto& session = *m_session;

    GError* raw = nullptr;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, &raw);
    gio::Error error(raw);
    static const GDBusInterfaceVTable vtable{&Session::handleCall, nullptr, nullptr, {}};
    if (node != nullptr) {
        session.registration = g_dbus_connection_register_object(session.bus.get(), objectPath, node->interfaces[0],
                                                                 &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
    }
    const char* receiver = g_dbus_connection_get_unique_name(session.bus.get());
    if (session.registration == 0 || receiver == nullptr) {
        return;
    }
    session.scriptFile = writeScript(scriptTemplate, receiver);
    if (session.scriptFile.empty()) {
        return;
    }
    // A script of an earlier run that ended without unloading it would report to a name gone.
    gio::call(session.bus.get(), session.kwin, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
              g_variant_new("(s)", pluginName), G_VARIANT_TYPE("(b)"), callLimitMilliseconds);
    const auto loaded = gio::call(session.bus.get(), session.kwin, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                  g_variant_new("(ss)", session.scriptFile.c_str(), pluginName), G_VARIANT_TYPE("(i)"),
                                  callLimitMilliseconds);
    gint32 id = -1;
    if (loaded) {
        g_variant_get(loaded.get(), "(i)", &id);
    }
    if (id < 0) {
        return;
    }
    session.scriptLoaded = true;
    const std::string scriptPath = "/" + std::to_string(id);
    session.scriptRuns = gio::call(session.bus.get(), session.kwin, scriptPath.c_str(), "org.kde.kwin.Script", "run",
                                   nullptr, nullptr, callLimitMilliseconds) != nullptr;
}

KWinDesktopWindows::~KWinDesktopWindows() {
    if (m_pointerFollowing.isUnderWay()) {
        gio::call(m_session->bus.get(), m_session->kwin, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                  g_variant_new("(s)", pointerPluginName), G_VARIANT_TYPE("(b)"), callLimitMilliseconds);
    }
}

void KWinDesktopWindows::takeReport(const std::string& reason, std::string windows) {
    m_report = std::move(windows);
    if (reason == "active") {
        tellActiveWindowChanged();
    } else if (reason == "workspace") {
        tellWorkspaceChanged();
    }
    tellWindowsChangedSoon();
}

Subscription KWinDesktopWindows::followPointerOver(std::uint32_t window, std::function<void(bool)> crossed) {
    m_pointerFollowing.end();
    auto& session = *m_session;
    if (session.pointerScriptWindow != window || session.pointerScriptFile.empty()) {
        removeFile(session.pointerScriptFile);
        const char* receiver = g_dbus_connection_get_unique_name(session.bus.get());
        session.pointerScriptFile =
            receiver != nullptr
                ? writeScript(replaced(pointerScriptTemplate, "@WINDOW@", std::to_string(window)), receiver)
                : std::filesystem::path();
        session.pointerScriptWindow = window;
    }
    if (session.pointerScriptFile.empty()) {
        return {};
    }
    auto following = m_pointerFollowing.start(std::move(crossed), [this] { m_session->unloadPointerScript(); });
    // KWin takes one connection's calls in order: this unload, of a copy an earlier run left,
    // lands before the load.
    session.unloadPointerScript();
    gio::callAsync(session.bus.get(), session.kwin, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                   g_variant_new("(ss)", session.pointerScriptFile.c_str(), pointerPluginName), G_VARIANT_TYPE("(i)"),
                   callLimitMilliseconds, nullptr,
                   [this, asked = m_pointerFollowing.current()](gio::Variant loaded, const std::string&) {
                       gint32 id = -1;
                       if (loaded) {
                           g_variant_get(loaded.get(), "(i)", &id);
                       }
                       if (id < 0 || asked.expired()) {
                           return;
                       }
                       const std::string scriptPath = "/" + std::to_string(id);
                       gio::callAsync(m_session->bus.get(), m_session->kwin, scriptPath.c_str(), "org.kde.kwin.Script",
                                      "run", nullptr, nullptr, callLimitMilliseconds, nullptr,
                                      [](gio::Variant, const std::string&) {});
                   });
    return following;
}

bool KWinDesktopWindows::hasFullScreenWindow(const ScreenDescription& screen) {
    return coversScreen(kwinFullScreenWindows(m_report, screen, ::getpid()), screen);
}

} // namespace platform::ui
