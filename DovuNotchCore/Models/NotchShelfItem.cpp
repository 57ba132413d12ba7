#include "DovuNotchCore/Models/NotchShelfItem.hpp"

#include "DovuNotchCore/Models/NotchJson.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Text/Utf8.hpp"

#include <algorithm>

namespace notch {
namespace {

// The last non-empty segment of the URL's path, percent-decoded.
std::string lastPathComponent(std::string_view url) {
    const auto path = platform::FileUrl::toPath(url);
    if (!path) {
        return {};
    }
    std::string text = path->string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    const auto slash = text.rfind('/');
    return slash == std::string::npos || text.size() == 1 ? text : text.substr(slash + 1);
}

// The exact name back from the URL, when the stored one is its U+FFFD form.
std::string exactFileName(std::string stored, std::string_view url) {
    if (stored.find("\uFFFD") == std::string::npos) {
        return stored;
    }
    auto fromUrl = lastPathComponent(url);
    return !platform::Utf8::isValid(fromUrl) && platform::Utf8::decodeLossy(fromUrl) == stored ? fromUrl : stored;
}

} // namespace

NotchShelfItem::NotchShelfItem(platform::Uuid id, std::string_view url, std::optional<std::string> fileName,
                               std::int64_t byteSize, platform::SystemTime addedAt, bool isDirectory)
    : id(id), url(platform::FileUrl::standardized(url)),
      fileName(fileName ? std::move(*fileName) : lastPathComponent(url)), byteSize(std::max<std::int64_t>(byteSize, 0)),
      addedAt(addedAt), isDirectory(isDirectory) {}

std::optional<std::filesystem::path> NotchShelfItem::path() const {
    return platform::FileUrl::toPath(url);
}

nlohmann::json NotchShelfItem::encode() const {
    return {
        {"id", id.string()},
        {"url", url},
        {"fileName", storedFileName()},
        {"byteSize", byteSize},
        {"addedAt", platform::IsoDate::format(addedAt)},
        {"isDirectory", isDirectory},
    };
}

// Linux allows any bytes but "/" in a name, JSON only UTF-8 text.
std::string NotchShelfItem::storedFileName() const {
    return platform::Utf8::isValid(fileName) ? fileName : platform::Utf8::decodeLossy(fileName);
}

platform::Result<NotchShelfItem> NotchShelfItem::decode(const nlohmann::json& json) {
    std::string id;
    std::string url;
    std::string fileName;
    std::int64_t byteSize = 0;
    std::string addedAt;
    bool isDirectory = false;
    auto typed = decodeCatching<bool>([&] {
        using namespace json_field;
        const auto& fields = object(json, "shelf item");
        id = string(require(fields, "id"), "id");
        url = string(require(fields, "url"), "url");
        fileName = string(require(fields, "fileName"), "fileName");
        byteSize = integer(require(fields, "byteSize"), "byteSize");
        addedAt = string(require(fields, "addedAt"), "addedAt");
        isDirectory = boolean(require(fields, "isDirectory"), "isDirectory");
        return true;
    });
    if (!typed) {
        return typed.error();
    }
    return fromFields(id, std::move(url), std::move(fileName), byteSize, addedAt, isDirectory);
}

platform::Result<NotchShelfItem> NotchShelfItem::fromFields(std::string_view id, std::string url, std::string fileName,
                                                            std::int64_t byteSize, std::string_view addedAt,
                                                            bool isDirectory) {
    const auto uuid = platform::Uuid::fromString(id);
    if (!uuid) {
        return platform::makeError("decode", "\"id\" is not a UUID");
    }
    // A standard URL (what the shelf writes) is a file URL without decoding it.
    if (!platform::FileUrl::isStandard(url) && !platform::FileUrl::toPathText(url)) {
        return platform::makeError("decode", "\"url\" is not a file URL");
    }
    const auto date = platform::IsoDate::parse(addedAt);
    if (!date) {
        return platform::makeError("decode", "\"addedAt\" is not an ISO 8601 date");
    }
    NotchShelfItem item;
    item.id = *uuid;
    item.fileName = exactFileName(std::move(fileName), url);
    item.url = std::move(url);
    item.byteSize = byteSize;
    item.addedAt = *date;
    item.isDirectory = isDirectory;
    return item;
}

} // namespace notch
