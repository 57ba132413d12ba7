#include "Platform/Core/Desktop/DbusFileRevealer.hpp"

#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Processes/ChildProcess.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr auto fileManagerTimeout = std::chrono::seconds(3);

bool showInFileManager(const std::filesystem::path& file) {
    try {
        auto connection = sdbus::createSessionBusConnection();
        auto proxy = sdbus::createProxy(*connection, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1");
        const std::vector<std::string> uris{FileUrl::fromPath(file)};
        proxy->callMethod("ShowItems")
            .onInterface("org.freedesktop.FileManager1")
            .withArguments(uris, std::string())
            .withTimeout(fileManagerTimeout);
        return true;
    } catch (const sdbus::Error&) {
        return false;
    }
}

} // namespace

DbusFileRevealer::DbusFileRevealer(std::filesystem::path folderOpener) : m_folderOpener(std::move(folderOpener)) {}

bool DbusFileRevealer::reveal(const std::filesystem::path& file) {
    if (showInFileManager(file)) {
        return true;
    }
    auto opener = ChildProcess::spawn({m_folderOpener, {file.parent_path().string()}});
    if (!opener) {
        return false;
    }
    // The opener hands the folder to the desktop and exits; waiting on a thread of its own
    // keeps the caller free and reaps the child.
    std::thread([child = opener.value()] { child->wait([](ProcessStream, std::string_view) {}); }).detach();
    return true;
}

} // namespace platform
