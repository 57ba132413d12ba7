#include "Platform/Core/HotKeys/DesktopHotKeyChooser.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"
#include "Platform/Core/HotKeys/GnomeCustomShortcutHotKeyService.hpp"
#include "Platform/Core/HotKeys/KGlobalAccelHotKeyService.hpp"
#include "Platform/Core/HotKeys/PortalGlobalHotKeyService.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Words of plain characters stay as they are, so the line reads as one would type it.
std::string shellQuoted(const std::string& word) {
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return g_ascii_isalnum(c) || std::string_view("/._-+=:,@%").find(c) != std::string_view::npos;
    });
    if (plain) {
        return word;
    }
    gchar* quoted = g_shell_quote(word.c_str());
    std::string text = quoted;
    g_free(quoted);
    return text;
}

std::string commandOf(const HotKeyRequest& request) {
    std::string command = shellQuoted(request.toggleProgram.string());
    for (const auto& argument : request.toggleArguments) {
        command += " " + shellQuoted(argument);
    }
    return command;
}

std::string configurationLine(const DesktopSession& session, const HotKeyRequest& request, const std::string& command) {
    const auto key = desktopKeyFor(request.keyCode);
    if (!key) {
        return {};
    }
    if (session.sway) {
        // sway runs a binding again at each key repeat while the keys are held, which would
        // toggle the island back and forth.
        return "bindsym --no-repeat " + swayBinding(*key, request.modifiers) + " exec " + command;
    }
    if (session.hyprland) {
        return "bind = " + hyprlandModifiers(request.modifiers) + ", " + key->keysymName + ", exec, " + command;
    }
    return {};
}

} // namespace

DesktopSession DesktopSession::current() {
    DesktopSession session;
    session.wayland = !environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland";
    std::stringstream names(environment("XDG_CURRENT_DESKTOP"));
    for (std::string name; std::getline(names, name, ':');) {
        if (!name.empty()) {
            session.desktops.push_back(name);
        }
    }
    session.sway = !environment("SWAYSOCK").empty() || session.isDesktop("sway");
    session.hyprland = !environment("HYPRLAND_INSTANCE_SIGNATURE").empty() || session.isDesktop("Hyprland");
    session.busAddress = gio::sessionBusAddress();
    return session;
}

bool DesktopSession::isDesktop(const std::string& name) const {
    return std::any_of(desktops.begin(), desktops.end(), [&](const std::string& desktop) {
        return g_ascii_strcasecmp(desktop.c_str(), name.c_str()) == 0;
    });
}

struct DesktopHotKeyChooser::Attempt : std::enable_shared_from_this<Attempt> {
    DesktopSession session;
    HotKeyRequest request;
    Chosen chosen;
    gio::Ref<GCancellable> cancellable{g_cancellable_new()};
    HotKeyRoute route;

    std::unique_ptr<GlobalHotKeyService> openKeyGrab() const {
        return request.openKeyGrab ? request.openKeyGrab() : nullptr;
    }

    void choose(std::unique_ptr<GlobalHotKeyService> service, HotKeyWay way) {
        route.way = way;
        chosen({std::move(service), route});
    }

    // From an idle of the caller's context, so that the choice does not come inside the constructor.
    void askBusSoon() {
        GSource* idle = g_idle_source_new();
        g_source_set_callback(
            idle,
            [](gpointer data) {
                auto& self = *static_cast<std::shared_ptr<Attempt>*>(data);
                if (!g_cancellable_is_cancelled(self->cancellable.get())) {
                    self->askPortal();
                }
                return G_SOURCE_REMOVE;
            },
            new std::shared_ptr<Attempt>(shared_from_this()),
            [](gpointer data) { delete static_cast<std::shared_ptr<Attempt>*>(data); });
        GMainContext* context = g_main_context_ref_thread_default();
        g_source_attach(idle, context);
        g_source_unref(idle);
        g_main_context_unref(context);
    }

    void askPortal() {
        PortalGlobalHotKeyService::connect(session.busAddress, request.shortcutName, request.log, cancellable.get(),
                                           [self = shared_from_this()](auto portal) {
                                               if (portal) {
                                                   self->choose(std::move(*portal), HotKeyWay::shortcutsPortal);
                                               } else {
                                                   self->askKde();
                                               }
                                           });
    }

    void askKde() {
        KGlobalAccelHotKeyService::connect(
            session.busAddress,
            {.component = "dovunotch", .componentFriendly = request.appName, .actionFriendly = request.shortcutName},
            request.settled, cancellable.get(), [self = shared_from_this()](auto kde) {
                if (kde) {
                    self->choose(std::move(*kde), HotKeyWay::kdeGlobalShortcuts);
                } else {
                    self->chooseWithoutBus();
                }
            });
    }

    void chooseWithoutBus() {
        if (session.isDesktop("GNOME")) {
            if (auto gnome = GnomeCustomShortcutHotKeyService::open({.name = request.shortcutName,
                                                                     .command = route.command,
                                                                     .schemaDirectory = request.schemaDirectory})) {
                choose(std::move(*gnome), HotKeyWay::gnomeCustomShortcut);
                return;
            }
        }
        route.configurationLine = configurationLine(session, request, route.command);
        choose(openKeyGrab(), HotKeyWay::compositorBinding);
    }
};

DesktopHotKeyChooser::DesktopHotKeyChooser(DesktopSession session, HotKeyRequest request, Chosen chosen)
    : m_attempt(std::make_shared<Attempt>()) {
    m_attempt->route.command = commandOf(request);
    m_attempt->session = std::move(session);
    m_attempt->request = std::move(request);
    m_attempt->chosen = std::move(chosen);
    if (m_attempt->session.wayland) {
        m_attempt->askBusSoon();
        return;
    }
    auto grab = m_attempt->openKeyGrab();
    const auto way = grab ? HotKeyWay::keyGrab : HotKeyWay::unavailable;
    m_attempt->choose(std::move(grab), way);
}

DesktopHotKeyChooser::~DesktopHotKeyChooser() {
    g_cancellable_cancel(m_attempt->cancellable.get());
}

} // namespace platform
