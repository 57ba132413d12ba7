#include "DovuNotchApp/Views/Studio/NotchStudioSection.hpp"

namespace notch {

std::string_view rawValue(NotchStudioSection section) {
    switch (section) {
    case NotchStudioSection::general:
        return "general";
    case NotchStudioSection::ecosystem:
        return "ecosystem";
    case NotchStudioSection::shelfAndPrivacy:
        return "shelfAndPrivacy";
    case NotchStudioSection::versionAndLogs:
        return "versionAndLogs";
    }
    return "";
}

std::optional<NotchStudioSection> studioSectionFromRawValue(std::string_view raw) {
    for (const NotchStudioSection section : allStudioSections) {
        if (rawValue(section) == raw) {
            return section;
        }
    }
    return std::nullopt;
}

} // namespace notch
