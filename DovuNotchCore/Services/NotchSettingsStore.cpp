#include "DovuNotchCore/Services/NotchSettingsStore.hpp"

#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Text/JsonText.hpp"

namespace notch {

NotchSettingsStore::NotchSettingsStore(std::optional<std::filesystem::path> file)
    : m_file(file ? std::move(*file) : dataDirectory() / "settings.json") {}

std::filesystem::path NotchSettingsStore::dataDirectory() {
    return platform::AppPaths::suiteDirectory() / "DovuNotch";
}

NotchSettings NotchSettingsStore::load() const {
    return loadWithState().settings;
}

NotchSettingsLoad NotchSettingsStore::loadWithState() const {
    return read().load;
}

NotchSettingsStore::Reading NotchSettingsStore::read() const {
    auto contents = platform::AtomicFile::read(m_file, {maximumFileSize});
    if (!contents) {
        const bool missing = contents.error().code == "notFound";
        return {{NotchSettings(), missing ? NotchSettingsFileState::missing : NotchSettingsFileState::unreadable,
                 missing ? std::string() : contents.error().message},
                {}};
    }
    const auto json = platform::JsonText::parse(*contents);
    if (json.is_discarded()) {
        return {{NotchSettings(), NotchSettingsFileState::undecodable, m_file.string() + " is not JSON"},
                std::move(*contents)};
    }
    auto settings = NotchSettings::decode(json);
    if (!settings) {
        return {
            {NotchSettings(), NotchSettingsFileState::undecodable, m_file.string() + ": " + settings.error().message},
            std::move(*contents)};
    }
    return {{std::move(settings.value()), NotchSettingsFileState::loaded, {}}, {}};
}

platform::Result<void> NotchSettingsStore::save(const NotchSettings& settings) const {
    const auto text = settings.encode().dump(2) + "\n";
    // A file over the read cap would load as the defaults from then on.
    if (auto fits = platform::AtomicFile::fitsWithin(m_file, text, {maximumFileSize}); !fits) {
        return platform::makeError("tooLarge",
                                   "the settings, with " + std::to_string(settings.calendarSources.size()) +
                                       " calendar source(s), are too large to save: " + fits.error().message);
    }
    const auto current = read();
    switch (current.load.fileState) {
    case NotchSettingsFileState::unreadable:
        // What the file holds is unknown, so it is not ours to replace.
        return platform::makeError("unreadable", current.load.problem + "; it is left unchanged");
    case NotchSettingsFileState::undecodable:
        if (auto kept = platform::AtomicFile::keepCopy(m_file, current.contents); !kept) {
            return kept.error();
        }
        break;
    case NotchSettingsFileState::loaded:
    case NotchSettingsFileState::missing:
        break;
    }
    return platform::AtomicFile::write(m_file, text);
}

} // namespace notch
