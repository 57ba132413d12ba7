#pragma once

#include "Platform/Core/Files/AtomicFile.hpp"
#include "ViruVor/Localization/DovuLocalizationStore.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace localization_test {

// The fixed pack folders of a store, all inside one temporary folder.
struct PackFolders {
    testing_support::TemporaryDirectory root;

    std::filesystem::path custom() const { return root / "Localizations" / "Custom"; }
    std::filesystem::path bundle() const { return root / "Bundle" / "Resources" / "Localizations"; }
    std::filesystem::path shared() const { return root / "Localizations"; }

    dovu::DovuLocalizationDirectories directories() const { return {custom(), bundle(), shared()}; }

    static void write(const std::filesystem::path& file, std::string_view contents) {
        ASSERT_TRUE(platform::AtomicFile::write(file, contents));
    }
    static void writeJson(const std::filesystem::path& file, const nlohmann::json& document) {
        write(file, document.dump());
    }
};

// An LZFSE stream of one uncompressed block: enough to exercise the compressed pack path.
inline std::string storedLzfse(std::string_view contents) {
    std::string stream = "bvx-";
    const auto size = static_cast<std::uint32_t>(contents.size());
    for (int shift = 0; shift < 32; shift += 8) {
        stream += static_cast<char>((size >> shift) & 0xff);
    }
    stream.append(contents);
    return stream + "bvx$";
}

} // namespace localization_test
