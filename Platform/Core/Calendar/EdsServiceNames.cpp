#include "Platform/Core/Calendar/EdsServiceNames.hpp"

#include "Platform/Core/Bus/GioBus.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

constexpr const char* sourcesPath = "/org/gnome/evolution/dataserver/SourceManager";
constexpr const char* factoryPath = "/org/gnome/evolution/dataserver/CalendarFactory";

// A method or signal the store uses, with its arguments' types in order.
struct Member {
    const char* interface;
    const char* name;
    std::vector<const char*> in;
    std::vector<const char*> out;
    bool isSignal = false;
};

bool argumentsMatch(GDBusArgInfo** arguments, const std::vector<const char*>& types) {
    std::size_t count = 0;
    for (; arguments != nullptr && arguments[count] != nullptr; ++count) {
        if (count >= types.size() || std::string(arguments[count]->signature) != types[count]) {
            return false;
        }
    }
    return count == types.size();
}

bool has(GDBusNodeInfo* node, const Member& member) {
    GDBusInterfaceInfo* interface = g_dbus_node_info_lookup_interface(node, member.interface);
    if (interface == nullptr) {
        return false;
    }
    if (member.isSignal) {
        GDBusSignalInfo* signal = g_dbus_interface_info_lookup_signal(interface, member.name);
        return signal != nullptr && argumentsMatch(signal->args, member.out);
    }
    GDBusMethodInfo* method = g_dbus_interface_info_lookup_method(interface, member.name);
    return method != nullptr && argumentsMatch(method->in_args, member.in) &&
           argumentsMatch(method->out_args, member.out);
}

// Whether the object `path` of `name` has every one of `members`; none when it cannot be asked.
std::optional<bool> introspected(GDBusConnection* bus, GCancellable* cancellable, const std::string& name,
                                 const char* path, const std::vector<Member>& members) {
    const auto reply = gio::call(bus, name, path, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr,
                                 G_VARIANT_TYPE("(s)"), -1, nullptr, cancellable);
    if (!reply) {
        return std::nullopt;
    }
    const char* xml = nullptr;
    g_variant_get(reply.get(), "(&s)", &xml);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    if (node == nullptr) {
        return false;
    }
    const bool known =
        std::all_of(members.begin(), members.end(), [node](const Member& member) { return has(node, member); });
    g_dbus_node_info_unref(node);
    return known;
}

bool speaks(GDBusConnection* bus, GCancellable* cancellable, const std::string& name, const char* path,
            const std::vector<Member>& members) {
    return introspected(bus, cancellable, name, path, members).value_or(false);
}

std::vector<std::string> busNames(GDBusConnection* bus, GCancellable* cancellable, const char* method) {
    const auto reply = gio::call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                                 nullptr, G_VARIANT_TYPE("(as)"), -1, nullptr, cancellable);
    std::vector<std::string> names;
    if (!reply) {
        return names;
    }
    GVariantIter* iterator = nullptr;
    const char* name = nullptr;
    g_variant_get(reply.get(), "(as)", &iterator);
    while (g_variant_iter_next(iterator, "&s", &name)) {
        names.emplace_back(name);
    }
    g_variant_iter_free(iterator);
    return names;
}

} // namespace

std::vector<std::string> EdsServiceNames::versionsOf(const std::vector<std::string>& names, const std::string& prefix) {
    std::vector<std::pair<unsigned long, std::string>> versions;
    for (const auto& name : names) {
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 6) {
            continue;
        }
        const std::string number = name.substr(prefix.size());
        if (std::all_of(number.begin(), number.end(), [](char digit) { return digit >= '0' && digit <= '9'; })) {
            versions.emplace_back(std::strtoul(number.c_str(), nullptr, 10), name);
        }
    }
    std::sort(versions.begin(), versions.end(), [](const auto& left, const auto& right) { return left > right; });
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    std::vector<std::string> sorted;
    for (auto& [version, name] : versions) {
        sorted.push_back(std::move(name));
    }
    return sorted;
}

EdsServiceSearch findEdsServiceNames(GDBusConnection* bus, GCancellable* cancellable) {
    auto names = busNames(bus, cancellable, "ListActivatableNames");
    const auto owned = busNames(bus, cancellable, "ListNames");
    names.insert(names.end(), owned.begin(), owned.end());

    static const std::vector<Member> registryMembers{
        {"org.freedesktop.DBus.ObjectManager", "GetManagedObjects", {}, {"a{oa{sa{sv}}}"}},
        {"org.freedesktop.DBus.ObjectManager", "InterfacesAdded", {}, {"o", "a{sa{sv}}"}, true},
        {"org.freedesktop.DBus.ObjectManager", "InterfacesRemoved", {}, {"o", "as"}, true},
    };
    static const std::vector<Member> factoryMembers{
        {"org.gnome.evolution.dataserver.CalendarFactory", "OpenCalendar", {"s"}, {"s", "s"}},
    };
    EdsServiceSearch found;
    // The highest version that speaks the store's interface; every higher one is unknown.
    const auto pick = [&](const std::string& prefix, const char* path,
                          const std::vector<Member>& members) -> std::optional<std::string> {
        for (const auto& name : EdsServiceNames::versionsOf(names, prefix)) {
            if (speaks(bus, cancellable, name, path, members)) {
                return name;
            }
            found.unknown.push_back(name);
        }
        return std::nullopt;
    };
    const auto sources = pick(EdsServiceNames::sourcesPrefix, sourcesPath, registryMembers);
    const auto calendars = pick(EdsServiceNames::calendarsPrefix, factoryPath, factoryMembers);
    if (sources && calendars) {
        found.names = EdsServiceNames{*sources, *calendars};
    } else if (!found.unknown.empty()) {
        std::string list;
        for (const auto& name : found.unknown) {
            list += (list.empty() ? "" : ", ") + name;
        }
        found.failure = "the calendar server offers " + list + ", whose interface this app does not know";
    } else {
        found.failure = "no calendar server on the session bus";
    }
    return found;
}

std::optional<bool> edsCalendarIsKnown(GDBusConnection* bus, GCancellable* cancellable, const std::string& name,
                                       const std::string& path) {
    constexpr const char* calendar = "org.gnome.evolution.dataserver.Calendar";
    static const std::vector<Member> members{
        {calendar, "Open", {}, {"as"}},          {calendar, "Close", {}, {}},
        {calendar, "GetView", {"s"}, {"o"}},     {calendar, "GetObject", {"s", "s"}, {"s"}},
        {calendar, "GetTimezone", {"s"}, {"s"}},
    };
    return introspected(bus, cancellable, name, path.c_str(), members);
}

std::optional<bool> edsViewIsKnown(GDBusConnection* bus, GCancellable* cancellable, const std::string& name,
                                   const std::string& path) {
    constexpr const char* view = "org.gnome.evolution.dataserver.CalendarView";
    static const std::vector<Member> members{
        {view, "Start", {}, {}},
        {view, "Dispose", {}, {}},
        {view, "ObjectsAdded", {}, {"as"}, true},
        {view, "ObjectsModified", {}, {"as"}, true},
        {view, "ObjectsRemoved", {}, {"as"}, true},
        {view, "Complete", {}, {"s", "s"}, true},
    };
    return introspected(bus, cancellable, name, path.c_str(), members);
}

} // namespace platform
