#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/Localization/LoadedLanguageCatalog.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// The fixed folders language packs come from, below the registered ones.
struct DovuLocalizationDirectories {
    std::filesystem::path customPacks;
    // The running program's Resources/Localizations; none when it has no resource folder.
    std::optional<std::filesystem::path> bundleResources;
    std::filesystem::path sharedSuite;

    // The folders of this user and program, read anew on every call.
    static DovuLocalizationDirectories standard();
};

// Resolves English/Turkish text pairs in the interface language: custom overrides first, then
// English or Turkish directly, then the language's catalog (loaded lazily from its packs and
// cached), then the parent language's catalog, then English. Lookups never fail.
class DovuLocalizationStore {
public:
    // `searchDirectories` come before the fixed folders, highest priority first.
    explicit DovuLocalizationStore(std::vector<std::filesystem::path> searchDirectories = {});
    // Fixed folders given explicitly in place of the user's (tests).
    DovuLocalizationStore(std::vector<std::filesystem::path> searchDirectories,
                          DovuLocalizationDirectories directories);

    DovuLocalizationStore(const DovuLocalizationStore&) = delete;
    DovuLocalizationStore& operator=(const DovuLocalizationStore&) = delete;

    // The process-wide store that dovuText uses; no extra folders at start.
    static DovuLocalizationStore& shared();

    // <suite folder>/Localizations and its "Custom" subfolder; nothing creates them.
    static std::filesystem::path sharedSuiteLocalizationsDirectory();
    static std::filesystem::path customLanguagePacksDirectory();

    std::string resolve(std::optional<std::string_view> key, std::string_view en, std::string_view tr,
                        DovuLanguage language);
    std::string string(std::string_view key, std::string_view en, std::string_view tr, DovuLanguage language) {
        return resolve(key, en, tr, language);
    }

    // Loads the language's catalog now (not for English and Turkish, which need none).
    void preloadIfNeeded(DovuLanguage language);
    // Empties the catalog cache so packs are read again on next use.
    void reloadCatalogs();
    // Adds a folder of the highest priority (unless already registered) and empties the cache.
    void registerSearchDirectory(const std::filesystem::path& directory);

    // Replaces the custom overrides with the pack at `file` (plain or ".lzfse"); on any error
    // they stay as they were.
    platform::Result<void> loadJSONPack(const std::filesystem::path& file);
    void clearCustomPack();

    // The cached catalog of a language, loaded on a miss.
    std::shared_ptr<const LoadedLanguageCatalog> catalog(DovuLanguage language);
    // The search list, highest priority first.
    std::vector<std::filesystem::path> candidateDirectories() const;
    // Every pack of `code` along the search list, merged; never fails.
    LoadedLanguageCatalog loadCatalogFromDisk(std::string_view code) const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::string, std::less<>> m_customOverrides; // Guarded by m_lock.
    std::map<std::string, std::shared_ptr<const LoadedLanguageCatalog>, std::less<>>
        m_loadedCatalogs;                                        // Guarded by m_lock.
    std::vector<std::filesystem::path> m_extraSearchDirectories; // Guarded by m_lock; newest first.
    // Guarded by m_lock; bumped by every cache clearing, so a load that began before one is
    // not stored after it.
    std::uint64_t m_cacheGeneration = 0;
    const std::optional<DovuLocalizationDirectories> m_fixedDirectories;
};

} // namespace dovu
