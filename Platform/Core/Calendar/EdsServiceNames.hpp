#pragma once

#include <gio/gio.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The versioned bus names the calendar server answers on: its source registry
// ("...Sources<N>") and its calendar factory ("...Calendar<N>"). The server bumps a number when
// its interface changes, so each is found on the bus rather than assumed.
struct EdsServiceNames {
    std::string sources;
    std::string calendars;

    static constexpr const char* sourcesPrefix = "org.gnome.evolution.dataserver.Sources";
    static constexpr const char* calendarsPrefix = "org.gnome.evolution.dataserver.Calendar";

    // Of `names`, the ones that are `prefix` followed by a version number, highest first.
    static std::vector<std::string> versionsOf(const std::vector<std::string>& names, const std::string& prefix);
};

// What the bus offers of the calendar server.
struct EdsServiceSearch {
    std::optional<EdsServiceNames> names;
    // Names the bus offers whose interface the store does not speak.
    std::vector<std::string> unknown;
    // Why no pair of names was taken.
    std::string failure;
};

// Lists the bus's activatable and owned names and takes, for each service, the highest version
// whose objects have the methods and signals the store uses (asked once each, which starts a
// service that is not running).
EdsServiceSearch findEdsServiceNames(GDBusConnection* bus, GCancellable* cancellable);

// Whether an open calendar at `path` of `name`, or one of its views, has the methods and signals
// the store uses; none when it could not be asked.
std::optional<bool> edsCalendarIsKnown(GDBusConnection* bus, GCancellable* cancellable, const std::string& name,
                                       const std::string& path);
std::optional<bool> edsViewIsKnown(GDBusConnection* bus, GCancellable* cancellable, const std::string& name,
                                   const std::string& path);

} // namespace platform
