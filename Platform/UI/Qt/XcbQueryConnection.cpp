#include "Platform/UI/Qt/XcbQueryConnection.hpp"

#include "Platform/UI/Qt/XcbScreen.hpp"

#include <map>
#include <mutex>

namespace platform::ui {

std::shared_ptr<XcbQueryConnection> XcbQueryConnection::of(const std::string& display) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<XcbQueryConnection>> open;
    const std::lock_guard lock(mutex);
    if (auto shared = open[display].lock()) {
        return shared;
    }
    const auto connected = connectToDisplay(display);
    if (!connected) {
        return nullptr;
    }
    std::shared_ptr<XcbQueryConnection> shared(new XcbQueryConnection(connected->connection, connected->root));
    open[display] = shared;
    return shared;
}

XcbQueryConnection::XcbQueryConnection(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection), m_root(root) {}

XcbQueryConnection::~XcbQueryConnection() {
    xcb_disconnect(m_connection);
}

} // namespace platform::ui
