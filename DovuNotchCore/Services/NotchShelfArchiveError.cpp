#include "DovuNotchCore/Services/NotchShelfArchiveError.hpp"

namespace notch {

std::string NotchShelfArchiveError::description() const {
    switch (kind) {
    case Kind::dittoFailed:
        return "Archive creation failed (ditto exit code " + std::to_string(exitCode) + ").";
    case Kind::emptySelection:
        return "No shelf items selected to archive.";
    case Kind::noExistingFiles:
        return "None of the selected shelf files exist on disk.";
    case Kind::invalidItemName:
        return "A shelf item's name cannot be used in the archive: \"" + detail + "\".";
    case Kind::fileSystem:
        return detail;
    }
    return detail;
}

} // namespace notch
