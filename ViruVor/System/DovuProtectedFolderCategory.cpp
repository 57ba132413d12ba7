#include "ViruVor/System/DovuProtectedFolderCategory.hpp"

#include <array>

namespace dovu {
namespace {

constexpr std::array<std::string_view, 8> rawValues = {
    "desktop",       "documents",      "downloads",     "removableVolume",
    "networkVolume", "libraryAppData", "photosLibrary", "mediaLibrary",
};

} // namespace

std::string_view rawValue(DovuProtectedFolderCategory category) {
    return rawValues[static_cast<size_t>(category)];
}

std::optional<DovuProtectedFolderCategory> protectedFolderCategoryFromRawValue(std::string_view raw) {
    for (size_t index = 0; index < rawValues.size(); ++index) {
        if (rawValues[index] == raw) {
            return static_cast<DovuProtectedFolderCategory>(index);
        }
    }
    return std::nullopt;
}

} // namespace dovu
