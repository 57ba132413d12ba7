#include "Platform/Core/Bus/SdbusDistributedNotificationCenter.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <syslog.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

constexpr const char* objectPath = "/com/ruvazevu/suite";
constexpr const char* interfaceName = "com.ruvazevu.suite.DistributedNotifications";
constexpr const char* memberName = "Posted";
constexpr const char* matchRule =
    "type='signal',path='/com/ruvazevu/suite',interface='com.ruvazevu.suite.DistributedNotifications',"
    "member='Posted'";
constexpr std::size_t senderCacheLimit = 1024;
constexpr auto senderQueryTimeout = std::chrono::seconds(2);

} // namespace

struct SdbusDistributedNotificationCenter::Implementation {
    struct Entry {
        Token token;
        std::string name;
        std::shared_ptr<ObjectObserver> observer;
    };

    std::unique_ptr<sdbus::IConnection> events;
    std::unique_ptr<sdbus::IConnection> queries;
    std::unique_ptr<sdbus::IObject> emitter;
    std::unique_ptr<sdbus::IProxy> busDriver;
    sdbus::Slot match;
    // Runs the events connection's loop; it ends when the center goes or the bus does.
    std::thread loop;
    const uid_t ownUser = ::getuid();
    // Set once before delivery starts: every connection of the bus is this user's.
    bool sendersAreOwnUser = false;

    // Unique bus names are never reused while the bus runs, so a sender's user can be kept.
    // Touched only on the event-loop thread.
    std::unordered_map<std::string, uid_t> senderUsers;

    std::optional<uid_t> userOf(const std::string& connection) {
        std::uint32_t user = 0;
        try {
            busDriver->callMethod("GetConnectionUnixUser")
                .onInterface("org.freedesktop.DBus")
                .withTimeout(senderQueryTimeout)
                .withArguments(connection)
                .storeResultsTo(user);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return static_cast<uid_t>(user);
    }

    std::mutex mutex;
    Token lastToken = 0;        // Guarded by mutex.
    std::vector<Entry> entries; // Guarded by mutex.

    bool isFromOwnUser(const std::string& sender) {
        if (sender.empty()) {
            return false;
        }
        if (sendersAreOwnUser) {
            return true;
        }
        if (auto known = senderUsers.find(sender); known != senderUsers.end()) {
            return known->second == ownUser;
        }
        const auto user = userOf(sender);
        if (!user) {
            // Gone already, or the bus would not say: not trusted.
            ::syslog(LOG_NOTICE, "distributed notifications: refused a signal from %s, whose user cannot be told",
                     sender.c_str());
            return false;
        }
        if (senderUsers.size() >= senderCacheLimit) {
            senderUsers.clear();
        }
        senderUsers.emplace(sender, *user);
        return *user == ownUser;
    }

    void deliver(sdbus::Message& message) {
        std::string name;
        std::optional<std::string> object;
        try {
            message >> name;
        } catch (const std::exception&) {
            return;
        }
        // A notification posted with an object carries it as a second string.
        try {
            std::string text;
            message >> text;
            object = std::move(text);
        } catch (const std::exception&) {
        }
        if (!isFromOwnUser(message.getSender())) {
            return;
        }
        std::vector<Entry> matching;
        {
            std::lock_guard lock(mutex);
            for (const auto& entry : entries) {
                if (entry.name == name) {
                    matching.push_back(entry);
                }
            }
        }
        for (const auto& entry : matching) {
            if (isObserving(entry.token)) {
                (*entry.observer)(name, object);
            }
        }
    }

    bool isObserving(Token token) {
        std::lock_guard lock(mutex);
        return std::any_of(entries.begin(), entries.end(),
                           [token](const Entry& entry) { return entry.token == token; });
    }
};

namespace {

Result<std::unique_ptr<SdbusDistributedNotificationCenter::Implementation>>
makeImplementation(const std::function<std::unique_ptr<sdbus::IConnection>()>& openConnection, BusUsers users) {
    auto implementation = std::make_unique<SdbusDistributedNotificationCenter::Implementation>();
    try {
        implementation->events = openConnection();
        implementation->queries = openConnection();
        implementation->emitter = sdbus::createObject(*implementation->events, objectPath);
        implementation->busDriver =
            sdbus::createProxy(*implementation->queries, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        // Asking about every sender cannot work for one that posts and leaves at once (dbus-send),
        // so where the bus itself keeps other users out, nobody is asked about.
        if (users == BusUsers::owner) {
            implementation->sendersAreOwnUser =
                implementation->userOf("org.freedesktop.DBus") == implementation->ownUser;
            if (!implementation->sendersAreOwnUser) {
                ::syslog(LOG_NOTICE, "distributed notifications: the session bus runs as another user; each "
                                     "sender is checked");
            }
        }
        auto* raw = implementation.get();
        implementation->match =
            implementation->events->addMatch(matchRule, [raw](sdbus::Message& message) { raw->deliver(message); });
        implementation->loop = std::thread([raw] {
            try {
                raw->events->enterEventLoop();
            } catch (const std::exception& error) {
                // The bus daemon stopped: notifications end here, the app goes on.
                ::syslog(LOG_NOTICE, "distributed notifications: the session bus connection ended: %s", error.what());
            }
        });
    } catch (const std::exception& error) {
        return makeError("busUnavailable", error.what());
    }
    return implementation;
}

} // namespace

SdbusDistributedNotificationCenter::SdbusDistributedNotificationCenter(std::unique_ptr<Implementation> implementation)
    : m_implementation(std::move(implementation)) {}

Result<std::unique_ptr<SdbusDistributedNotificationCenter>> SdbusDistributedNotificationCenter::connectToSessionBus() {
    auto implementation = makeImplementation([] { return sdbus::createSessionBusConnection(); }, BusUsers::owner);
    if (!implementation) {
        return implementation.error();
    }
    return std::unique_ptr<SdbusDistributedNotificationCenter>(
        new SdbusDistributedNotificationCenter(std::move(implementation.value())));
}

Result<std::unique_ptr<SdbusDistributedNotificationCenter>>
SdbusDistributedNotificationCenter::connect(const std::string& address, BusUsers users) {
    auto implementation =
        makeImplementation([&address] { return sdbus::createSessionBusConnectionWithAddress(address); }, users);
    if (!implementation) {
        return implementation.error();
    }
    return std::unique_ptr<SdbusDistributedNotificationCenter>(
        new SdbusDistributedNotificationCenter(std::move(implementation.value())));
}

SdbusDistributedNotificationCenter::~SdbusDistributedNotificationCenter() {
    // Stop delivery first: the loop thread calls into the implementation.
    m_implementation->events->leaveEventLoop();
    if (m_implementation->loop.joinable()) {
        m_implementation->loop.join();
    }
    m_implementation->match.reset();
}

void SdbusDistributedNotificationCenter::post(std::string_view name, std::optional<std::string_view> object) {
    try {
        auto signal = m_implementation->emitter->createSignal(interfaceName, memberName);
        signal << std::string(name);
        if (object) {
            signal << std::string(*object);
        }
        m_implementation->emitter->emitSignal(signal);
    } catch (const std::exception& error) {
        ::syslog(LOG_WARNING, "distributed notifications: cannot post %.*s: %s", static_cast<int>(name.size()),
                 name.data(), error.what());
    }
}

DistributedNotificationCenter::Token SdbusDistributedNotificationCenter::addObserver(std::string name,
                                                                                     ObjectObserver observer) {
    std::lock_guard lock(m_implementation->mutex);
    const Token token = ++m_implementation->lastToken;
    m_implementation->entries.push_back(
        {token, std::move(name), std::make_shared<ObjectObserver>(std::move(observer))});
    return token;
}

void SdbusDistributedNotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(m_implementation->mutex);
    std::erase_if(m_implementation->entries,
                  [token](const Implementation::Entry& entry) { return entry.token == token; });
}

std::unique_ptr<DistributedNotificationCenter> openDistributedNotificationCenter() {
    auto center = SdbusDistributedNotificationCenter::connectToSessionBus();
    if (center) {
        return std::move(center.value());
    }
    ::syslog(LOG_WARNING, "distributed notifications: %s", center.error().message.c_str());
    return std::make_unique<NullDistributedNotificationCenter>();
}

} // namespace platform
