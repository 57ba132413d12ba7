#pragma once

#include "Platform/Core/Preferences/UserDefaults.hpp"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace dovu {

// Remembers which explanatory prompts were shown, so each is shown only once: a map from the
// caller's prompt key to the time it was shown (seconds since 1970), kept in the user defaults
// under one storage key. May be used from any thread.
class DovuPermissionPromptLedger {
public:
    using Clock = std::chrono::system_clock;

    DovuPermissionPromptLedger(std::string storageKey, std::shared_ptr<platform::UserDefaults> defaults);

    bool hasPrompted(const std::string& key) const;
    void markPrompted(const std::string& key, Clock::time_point date);
    // True for exactly one caller per key: the first, which records `date` in the same locked
    // step. The caller shows its prompt only when it gets true.
    bool claimOneTimePrompt(const std::string& key, Clock::time_point date);
    void reset(const std::string& key);
    // Removes the whole value under the storage key.
    void resetAll();

private:
    // Guarded by m_mutex. The stored value counts only as a whole: anything but an object of
    // numbers reads as empty.
    std::map<std::string, double> readLocked() const;
    void writeLocked(const std::map<std::string, double>& entries);

    std::string m_storageKey;
    std::shared_ptr<platform::UserDefaults> m_defaults;
    mutable std::mutex m_mutex;
};

} // namespace dovu
