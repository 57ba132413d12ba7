#pragma once

#include "Platform/Core/Bundle/ProgramBundle.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace dovu {

// Finds a sibling tool by name: in the bundle's resources, then the given folders, then the
// usual program folders, then PATH; the first executable file wins.
struct DovuBinaryLocator {
    static std::optional<std::filesystem::path>
    locate(std::string_view name, const platform::ProgramBundle& bundle,
           const std::vector<std::filesystem::path>& extraSearchDirectories = {});
};

} // namespace dovu
