#include "ViruVor/Localization/DovuLocalizationPack.hpp"

namespace dovu {
namespace {

platform::Error typeError(std::string_view key, std::string_view expected) {
    return platform::makeError("invalidPack", "\"" + std::string(key) + "\" is not " + std::string(expected));
}

} // namespace

platform::Result<DovuLocalizationPack> DovuLocalizationPack::decode(const nlohmann::json& document) {
    if (!document.is_object()) {
        return platform::makeError("invalidPack", "a language pack is not a JSON object");
    }
    DovuLocalizationPack pack;
    for (const auto& [key, field] :
         {std::pair{"code", &pack.code}, {"nativeName", &pack.nativeName}, {"englishName", &pack.englishName}}) {
        if (const auto found = document.find(key); found != document.end()) {
            if (!found->is_string()) {
                return typeError(key, "a string");
            }
            *field = found->get<std::string>();
        }
    }
    if (const auto found = document.find("isRTL"); found != document.end()) {
        if (!found->is_boolean()) {
            return typeError("isRTL", "a Boolean");
        }
        pack.isRTL = found->get<bool>();
    }
    for (const auto& [key, field] : {std::pair{"strings", &pack.strings}, {"templates", &pack.templates}}) {
        if (const auto found = document.find(key); found != document.end()) {
            auto map = decodeFlatMap(*found);
            if (!map) {
                return typeError(key, "an object of strings");
            }
            *field = std::move(*map);
        }
    }
    return pack;
}

nlohmann::json DovuLocalizationPack::encode() const {
    return {{"code", code},   {"nativeName", nativeName}, {"englishName", englishName},
            {"isRTL", isRTL}, {"strings", strings},       {"templates", templates}};
}

std::optional<std::map<std::string, std::string>> DovuLocalizationPack::decodeFlatMap(const nlohmann::json& document) {
    if (!document.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> map;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            return std::nullopt;
        }
        map.emplace(key, value.get<std::string>());
    }
    return map;
}

} // namespace dovu
