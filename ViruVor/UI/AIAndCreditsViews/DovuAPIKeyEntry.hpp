#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <functional>
#include <optional>
#include <string>

namespace dovu {

// The host's answer to a key being saved or removed: true when its key store did it.
using DovuSaveAPIKey = std::function<bool(const std::string& key)>;
using DovuClearAPIKey = std::function<bool()>;

// The message under the key field, coloured by whether the host succeeded.
struct DovuAPIKeyFeedback {
    std::string text;
    bool succeeded = false;

    bool operator==(const DovuAPIKeyFeedback&) const = default;
};

// The own-key field: the typed key lives only here until the host takes it.
struct DovuAPIKeyEntry {
    std::string input;
    std::optional<DovuAPIKeyFeedback> feedback;

    bool canSave() const;
    // Hands the trimmed key to the host; the field empties only when the host stored it.
    void save(const DovuSaveAPIKey& onSave, DovuLanguage language);
    void clear(const DovuClearAPIKey& onClear, DovuLanguage language);
};

} // namespace dovu
