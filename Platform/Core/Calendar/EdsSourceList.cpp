#include "Platform/Core/Calendar/EdsSourceList.hpp"

#include <glib.h>

#include <memory>

namespace platform {
namespace {

constexpr const char* sourceGroup = "Data Source";
constexpr const char* calendarGroup = "Calendar";
constexpr const char* accountGroup = "Collection";
// A chain of parents longer than this is taken for a loop.
constexpr int deepestAncestry = 32;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::string text(GKeyFile* file, const char* group, const char* key, bool localized) {
    gchar* value = localized ? g_key_file_get_locale_string(file, group, key, nullptr, nullptr)
                             : g_key_file_get_string(file, group, key, nullptr);
    std::string result = value != nullptr ? value : "";
    g_free(value);
    return result;
}

// Absent keys keep their default, as the server reads them.
bool flag(GKeyFile* file, const char* group, const char* key, bool fallback) {
    GError* error = nullptr;
    const gboolean value = g_key_file_get_boolean(file, group, key, &error);
    if (error != nullptr) {
        g_error_free(error);
        return fallback;
    }
    return value != FALSE;
}

} // namespace

void EdsSourceList::set(const std::string& objectPath, const std::string& uid, const std::string& description) {
    if (auto source = parse(uid, description)) {
        m_sources[objectPath] = std::move(*source);
    } else {
        m_sources.erase(objectPath);
    }
}

void EdsSourceList::describe(const std::string& objectPath, const std::string& description) {
    if (const auto known = m_sources.find(objectPath); known != m_sources.end()) {
        set(objectPath, known->second.uid, description);
    }
}

void EdsSourceList::remove(const std::string& objectPath) {
    m_sources.erase(objectPath);
}

std::map<std::string, std::string> EdsSourceList::enabledCalendars() const {
    std::map<std::string, const Source*> byUid;
    for (const auto& [path, source] : m_sources) {
        byUid[source.uid] = &source;
    }
    std::map<std::string, std::string> calendars;
    for (const auto& [path, source] : m_sources) {
        if (source.isCalendar && isEffectivelyEnabled(source, byUid)) {
            calendars[source.uid] = source.displayName;
        }
    }
    return calendars;
}

std::optional<EdsSourceList::Source> EdsSourceList::parse(const std::string& uid, const std::string& description) {
    if (uid.empty()) {
        return std::nullopt;
    }
    const std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), description.data(), description.size(), G_KEY_FILE_NONE, nullptr) ||
        !g_key_file_has_group(file.get(), sourceGroup)) {
        return std::nullopt;
    }
    Source source;
    source.uid = uid;
    source.parentUid = text(file.get(), sourceGroup, "Parent", false);
    source.displayName = text(file.get(), sourceGroup, "DisplayName", true);
    source.isEnabled = flag(file.get(), sourceGroup, "Enabled", true);
    source.isCalendar = g_key_file_has_group(file.get(), calendarGroup);
    source.calendarsEnabled = flag(file.get(), accountGroup, "CalendarEnabled", true);
    return source;
}

bool EdsSourceList::isEffectivelyEnabled(const Source& source,
                                         const std::map<std::string, const Source*>& byUid) const {
    const Source* current = &source;
    for (int depth = 0; depth < deepestAncestry; ++depth) {
        if (!current->isEnabled || (current != &source && !current->calendarsEnabled)) {
            return false;
        }
        const auto parent = byUid.find(current->parentUid);
        if (current->parentUid.empty() || parent == byUid.end()) {
            return true;
        }
        current = parent->second;
    }
    return false;
}

} // namespace platform
