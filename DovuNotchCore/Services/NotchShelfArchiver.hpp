#pragma once

#include "DovuNotchCore/Models/NotchShelfItem.hpp"
#include "DovuNotchCore/Services/NotchShelfArchiveError.hpp"
#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <vector>

namespace notch {

// Packs shelf items into one ZIP archive with an archiver program (Info-ZIP's zip in place of
// the platform's ditto), keeping ditto's layout: one item keeps its own name at the archive's
// root (a folder with its contents below it); several items are staged side by side in a
// private folder and sit at the archive's root.
class NotchShelfArchiver {
public:
    explicit NotchShelfArchiver(std::filesystem::path program) : m_program(std::move(program)) {}

    // $XDG_DOWNLOAD_DIR when it is absolute, else ~/Downloads.
    static std::filesystem::path defaultDestination();

    // `items` are the ones that exist, in shelf order. Blocks until the archiver exits.
    platform::Result<std::filesystem::path, NotchShelfArchiveError>
    archive(const std::vector<NotchShelfItem>& items, const std::filesystem::path& destination) const;

private:
    platform::Result<void, NotchShelfArchiveError> run(const std::filesystem::path& workingDirectory,
                                                       const std::filesystem::path& archive,
                                                       const std::vector<std::string>& names) const;

    std::filesystem::path m_program;
};

} // namespace notch
