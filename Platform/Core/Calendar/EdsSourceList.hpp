#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

// The calendar server's sources (accounts, calendars, address books, ...) as its registry
// publishes them: a UID and a key-file description each, by the registry's object path.
// Answers which calendars are enabled: a calendar counts only when it and every source above
// it are enabled, and no account above it has its calendars switched off.
class EdsSourceList {
public:
    // Adds or replaces the source at `objectPath`; a description that does not parse is dropped.
    void set(const std::string& objectPath, const std::string& uid, const std::string& description);
    // Replaces the description of a source already listed; unknown paths are ignored.
    void describe(const std::string& objectPath, const std::string& description);
    void remove(const std::string& objectPath);
    void clear() { m_sources.clear(); }

    // The enabled calendars' display names (in the process's locale) by UID.
    std::map<std::string, std::string> enabledCalendars() const;

private:
    struct Source {
        std::string uid;
        std::string parentUid;
        std::string displayName;
        bool isEnabled = true;
        bool isCalendar = false;
        // Accounts only: whether the account's calendars are used.
        bool calendarsEnabled = true;
    };

    static std::optional<Source> parse(const std::string& uid, const std::string& description);
    bool isEffectivelyEnabled(const Source& source, const std::map<std::string, const Source*>& byUid) const;

    std::map<std::string, Source> m_sources; // by object path
};

} // namespace platform
