#include "Platform/UI/Qt/SwayDesktopWindows.hpp"

#include "Platform/UI/Windowing/SwayIpcMessage.hpp"
#include "Platform/UI/Windowing/SwayIpcSocket.hpp"
#include "Platform/UI/Windowing/SwayTree.hpp"

#include <QSocketNotifier>

#include <nlohmann/json.hpp>

#include <optional>
#include <unistd.h>

namespace platform::ui {
namespace {

bool succeeded(const std::optional<std::string>& reply) {
    const auto answer = nlohmann::json::parse(reply.value_or(""), nullptr, false);
    const auto success = answer.is_object() ? answer.find("success") : answer.end();
    return success != answer.end() && success->is_boolean() && success->get<bool>();
}

std::string changeOf(const std::string& payload) {
    const auto event = nlohmann::json::parse(payload, nullptr, false);
    if (!event.is_object()) {
        return {};
    }
    const auto change = event.find("change");
    return change != event.end() && change->is_string() ? change->get<std::string>() : std::string();
}

} // namespace

// Two connections: requests wait for their replies on one, and the subscribed events arrive on
// the other, so a reply never has to be picked out from between events.
class SwayDesktopWindows::Connections {
public:
    std::string path;
    SwayIpcSocket query;
    SwayIpcSocket events;
    SwayIpcMessageReader eventReader;
    std::unique_ptr<QSocketNotifier> notifier;
};

std::unique_ptr<DesktopWindows> SwayDesktopWindows::open(const std::string& socketPath) {
    auto connections = std::make_unique<Connections>();
    connections->path = socketPath;
    connections->query = SwayIpcSocket(socketPath);
    connections->events = SwayIpcSocket(socketPath);
    if (!connections->query.isOpen() || !connections->events.isOpen()) {
        return nullptr;
    }
    if (!succeeded(connections->events.ask({SwayIpcMessage::subscribe, R"(["window","workspace"])"},
                                           connections->eventReader))) {
        return nullptr;
    }
    return std::unique_ptr<DesktopWindows>(new SwayDesktopWindows(std::move(connections)));
}

SwayDesktopWindows::SwayDesktopWindows(std::unique_ptr<Connections> connections)
    : m_connections(std::move(connections)) {
    m_connections->notifier = std::make_unique<QSocketNotifier>(m_connections->events.fd(), QSocketNotifier::Read);
    QObject::connect(m_connections->notifier.get(), &QSocketNotifier::activated, m_connections->notifier.get(),
                     [this] { readEvents(); });
    // Events that came with the subscription's reply wait in the reader already.
    readEvents();
}

SwayDesktopWindows::~SwayDesktopWindows() = default;

void SwayDesktopWindows::readEvents() {
    auto& connections = *m_connections;
    const bool open = connections.events.receive(connections.eventReader);
    bool windowsChanged = false;
    while (auto message = connections.eventReader.next()) {
        const std::string change = changeOf(message->payload);
        if (message->type == SwayIpcMessage::windowEvent) {
            // Titles, marks and urgency move no window.
            if (change == "focus") {
                tellActiveWindowChanged();
            }
            windowsChanged = windowsChanged || (change != "title" && change != "mark" && change != "urgent");
        } else if (message->type == SwayIpcMessage::workspaceEvent) {
            if (change == "focus") {
                tellWorkspaceChanged();
            }
            windowsChanged = windowsChanged || change == "focus" || change == "move";
        }
    }
    if (!open || connections.eventReader.isCorrupt()) {
        connections.notifier->setEnabled(false);
    }
    if (windowsChanged) {
        tellWindowsChangedSoon();
    }
}

bool SwayDesktopWindows::hasFullScreenWindow(const ScreenDescription& screen) {
    auto& query = m_connections->query;
    if (!query.isOpen()) {
        query = SwayIpcSocket(m_connections->path);
    }
    SwayIpcMessageReader reader;
    const auto tree = query.ask({SwayIpcMessage::getTree, {}}, reader);
    return tree && coversScreen(swayFullScreenWindows(*tree, screen, ::getpid()), screen);
}

} // namespace platform::ui
