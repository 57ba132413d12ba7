#pragma once

#include "Platform/Core/Identity/Uuid.hpp"
#include "Platform/Core/Result.hpp"
#include "Platform/Core/Time/IsoDate.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace notch {

// One staged file of the drop shelf; identified by `id`.
struct NotchShelfItem {
    platform::Uuid id{platform::Uuid::Bytes{}};
    std::string url; // absolute file URL, percent-encoded path
    std::string fileName;
    std::int64_t byteSize = 0;
    platform::SystemTime addedAt;
    bool isDirectory = false;

    NotchShelfItem() = default;
    // Standardizes the URL ("." and ".." resolved, repeated slashes removed), takes the URL's
    // last path component when no file name is given, and stores a negative size as 0.
    NotchShelfItem(platform::Uuid id, std::string_view url, std::optional<std::string> fileName, std::int64_t byteSize,
                   platform::SystemTime addedAt, bool isDirectory);

    // The item's path, when its URL is a file URL.
    std::optional<std::filesystem::path> path() const;

    // All six keys; "addedAt" as an ISO 8601 UTC date with whole seconds.
    nlohmann::json encode() const;
    // Every key required; "id" a UUID in either case, "url" a file URL, "addedAt" ISO 8601.
    static platform::Result<NotchShelfItem> decode(const nlohmann::json& json);
    // What decode() asks of the six values once each has its JSON type.
    static platform::Result<NotchShelfItem> fromFields(std::string_view id, std::string url, std::string fileName,
                                                       std::int64_t byteSize, std::string_view addedAt,
                                                       bool isDirectory);
    // The "fileName" as written: a name that is not UTF-8 goes with U+FFFD, its exact bytes live
    // on in the percent-encoded URL.
    std::string storedFileName() const;

    bool operator==(const NotchShelfItem&) const = default;
};

} // namespace notch
