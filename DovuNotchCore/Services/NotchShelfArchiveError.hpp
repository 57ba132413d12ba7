#pragma once

#include <cstdint>
#include <string>

namespace notch {

// Why a shelf archive was not made. English only, like every archive diagnostic.
struct NotchShelfArchiveError {
    enum class Kind {
        dittoFailed,     // the archiver exited with `exitCode`
        emptySelection,  // nothing selected
        noExistingFiles, // none of the selected files exists
        invalidItemName, // an item's name would leave the staging folder
        fileSystem,      // a folder could not be made, a copy failed or the archiver did not start
    };

    Kind kind = Kind::fileSystem;
    std::int32_t exitCode = 0;
    std::string detail; // the system's reason, for fileSystem and invalidItemName

    static NotchShelfArchiveError dittoFailed(std::int32_t code) { return {Kind::dittoFailed, code, {}}; }
    static NotchShelfArchiveError emptySelection() { return {Kind::emptySelection, 0, {}}; }
    static NotchShelfArchiveError noExistingFiles() { return {Kind::noExistingFiles, 0, {}}; }
    static NotchShelfArchiveError invalidItemName(std::string name) {
        return {Kind::invalidItemName, 0, std::move(name)};
    }
    static NotchShelfArchiveError fileSystem(std::string reason) { return {Kind::fileSystem, 0, std::move(reason)}; }

    std::string description() const;

    bool operator==(const NotchShelfArchiveError&) const = default;
};

} // namespace notch
