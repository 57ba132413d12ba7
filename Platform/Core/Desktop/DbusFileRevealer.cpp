#include "Platform/Core/Desktop/DbusFileRevealer.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Processes/ChildProcess.hpp"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

namespace platform {
namespace {

constexpr auto fileManagerTimeout = std::chrono::seconds(3);

bool showInFileManager(const std::filesystem::path& file) {
    std::string failure;
    const auto bus = gio::connectToBus(gio::sessionBusAddress(), failure);
    if (!bus) {
        return false;
    }
    const std::string uri = FileUrl::fromPath(file);
    const gchar* uris[] = {uri.c_str(), nullptr};
    return gio::call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                     "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                     static_cast<int>(std::chrono::milliseconds(fileManagerTimeout).count())) != nullptr;
}

} // namespace

DbusFileRevealer::DbusFileRevealer(std::filesystem::path folderOpener) : m_folderOpener(std::move(folderOpener)) {}

bool DbusFileRevealer::reveal(const std::filesystem::path& file) {
    const bool hasSessionBus = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
    if (!hasSessionBus && ::access(m_folderOpener.c_str(), X_OK) != 0) {
        return false;
    }
    // A file manager the bus has to start first may take seconds to answer: the caller, often
    // the UI thread, never waits for it. The opener hands the folder to the desktop and exits;
    // waiting on this thread reaps it.
    std::thread([file, opener = m_folderOpener] {
        if (showInFileManager(file)) {
            return;
        }
        if (auto child = ChildProcess::spawn({opener, {file.parent_path().string()}})) {
            child.value()->wait([](ProcessStream, std::string_view) {});
        }
    }).detach();
    return true;
}

} // namespace platform
