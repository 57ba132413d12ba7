#pragma once

#include <optional>
#include <string_view>

namespace dovu {

// The kinds of folder whose first access asks the user for consent; raw value = case name.
// The two volume kinds exist for callers; the classification never returns them.
enum class DovuProtectedFolderCategory {
    desktop,
    documents,
    downloads,
    removableVolume,
    networkVolume,
    libraryAppData,
    photosLibrary,
    mediaLibrary,
};

std::string_view rawValue(DovuProtectedFolderCategory category);
std::optional<DovuProtectedFolderCategory> protectedFolderCategoryFromRawValue(std::string_view raw);

} // namespace dovu
