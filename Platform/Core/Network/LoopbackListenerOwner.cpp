#include "Platform/Core/Network/LoopbackListenerOwner.hpp"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace platform {
namespace {

constexpr const char* kListenState = "0A";

// Addresses in /proc/net/tcp{,6} are hexadecimal in the kernel's byte order.
bool reachesLoopbackV4(const std::string& address) {
    return address == "0100007F" || address == "00000000";
}

bool reachesLoopbackV6(const std::string& address) {
    return address == "00000000000000000000000000000000" || // ::
           address == "0000000000000000FFFF00000100007F";   // ::ffff:127.0.0.1
}

void collectListeners(const char* table, int port, uid_t user, bool v6, std::set<std::string>& inodes) {
    std::ifstream file(table);
    std::string line;
    std::getline(file, line); // header
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
              inode)) {
            continue;
        }
        const auto colon = local.find(':');
        if (colon == std::string::npos || state != kListenState) {
            continue;
        }
        const auto address = local.substr(0, colon);
        if (std::stoi(local.substr(colon + 1), nullptr, 16) != port ||
            !(v6 ? reachesLoopbackV6(address) : reachesLoopbackV4(address)) ||
            std::stoul(uid) != static_cast<unsigned long>(user)) {
            continue;
        }
        inodes.insert("socket:[" + inode + "]");
    }
}

bool heldByProcessOf(const std::set<std::string>& sockets, uid_t user) {
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = process.path().filename().string();
        struct stat info {};
        if (name.find_first_not_of("0123456789") != std::string::npos || ::stat(process.path().c_str(), &info) != 0 ||
            info.st_uid != user) {
            continue;
        }
        std::error_code fdError;
        for (const auto& descriptor : std::filesystem::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            const auto target = std::filesystem::read_symlink(descriptor.path(), linkError);
            if (!linkError && sockets.contains(target.string())) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool LoopbackListenerOwner::isOwnedBy(int port, uid_t user) {
    std::set<std::string> sockets;
    collectListeners("/proc/net/tcp", port, user, false, sockets);
    collectListeners("/proc/net/tcp6", port, user, true, sockets);
    return !sockets.empty() && heldByProcessOf(sockets, user);
}

} // namespace platform
