#include "ViruVor/System/DovuPermissionPromptLedger.hpp"

namespace dovu {
namespace {

double secondsSince1970(DovuPermissionPromptLedger::Clock::time_point date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

} // namespace

DovuPermissionPromptLedger::DovuPermissionPromptLedger(std::string storageKey,
                                                       std::shared_ptr<platform::UserDefaults> defaults)
    : m_storageKey(std::move(storageKey)), m_defaults(std::move(defaults)) {}

std::map<std::string, double> DovuPermissionPromptLedger::readLocked() const {
    std::map<std::string, double> entries;
    const auto stored = m_defaults->value(m_storageKey);
    if (!stored || !stored->is_object()) {
        return entries;
    }
    for (const auto& [key, value] : stored->items()) {
        if (!value.is_number()) {
            return {};
        }
        entries[key] = value.get<double>();
    }
    return entries;
}

void DovuPermissionPromptLedger::writeLocked(const std::map<std::string, double>& entries) {
    // A failed write keeps the value in memory for this run; the ledger has no one to tell.
    [[maybe_unused]] const auto written = m_defaults->set(m_storageKey, nlohmann::json(entries));
}

bool DovuPermissionPromptLedger::hasPrompted(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return readLocked().contains(key);
}

void DovuPermissionPromptLedger::markPrompted(const std::string& key, Clock::time_point date) {
    std::lock_guard lock(m_mutex);
    auto entries = readLocked();
    entries[key] = secondsSince1970(date);
    writeLocked(entries);
}

bool DovuPermissionPromptLedger::claimOneTimePrompt(const std::string& key, Clock::time_point date) {
    std::lock_guard lock(m_mutex);
    auto entries = readLocked();
    if (entries.contains(key)) {
        return false;
    }
    entries[key] = secondsSince1970(date);
    writeLocked(entries);
    return true;
}

void DovuPermissionPromptLedger::reset(const std::string& key) {
    std::lock_guard lock(m_mutex);
    auto entries = readLocked();
    entries.erase(key);
    writeLocked(entries);
}

void DovuPermissionPromptLedger::resetAll() {
    std::lock_guard lock(m_mutex);
    [[maybe_unused]] const auto removed = m_defaults->remove(m_storageKey);
}

} // namespace dovu
