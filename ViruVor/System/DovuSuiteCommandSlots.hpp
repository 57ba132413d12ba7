#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandEnvelope.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// The command folder's files for each target app:
//   "<app>-cmd.json"             the slot: the newest command, the one file every build reads;
//   "<app>-cmd.<time>-<n>.json"  one file per command, so an unread older command is never
//                                replaced by a newer one (read oldest first).
// A reader claims a file by renaming it to a name of its own before reading it, so a command
// written meanwhile lands in a fresh file and is not lost. The folder is private to the user.
class DovuSuiteCommandSlots {
public:
    explicit DovuSuiteCommandSlots(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path slotFile(DovuSuiteApp app) const;

    // Writes the command's own file, then the slot, each atomically.
    platform::Result<void> write(const DovuSuiteCommandEnvelope& envelope) const;

    // The target's waiting files, oldest command first, the slot last.
    std::vector<std::filesystem::path> pendingFiles(DovuSuiteApp app) const;
    // Renames the file to a claimed name and returns its contents; none when another reader
    // claimed it first or it cannot be read. The claimed file is removed.
    std::optional<std::string> claim(const std::filesystem::path& file) const;
    // Reads without claiming.
    std::optional<std::string> peek(const std::filesystem::path& file) const;

    // Claimed files a reader left behind and per-command files older than this are removed
    // when a command is written.
    static constexpr std::chrono::minutes leftoverAge{10};

private:
    // Creates the folder 0700, or tightens it to 0700; refuses a folder that is not a real
    // folder of this user.
    platform::Result<void> prepareFolder() const;
    bool isTrustedFolder() const;
    void removeLeftovers(DovuSuiteApp app) const;

    std::filesystem::path m_folder;
};

} // namespace dovu
