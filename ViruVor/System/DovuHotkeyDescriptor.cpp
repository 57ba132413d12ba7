#include "ViruVor/System/DovuHotkeyDescriptor.hpp"

#include <limits>

namespace dovu {
namespace {

platform::Result<std::uint32_t> unsignedField(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end()) {
        return platform::makeError("decodingFailed", std::string("hot key: missing \"") + key + "\"");
    }
    if (!found->is_number_unsigned() || found->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        return platform::makeError("decodingFailed",
                                   std::string("hot key: \"") + key + "\" is not an unsigned 32-bit integer");
    }
    return static_cast<std::uint32_t>(found->get<std::uint64_t>());
}

} // namespace

nlohmann::json DovuHotkeyDescriptor::encoded() const {
    return nlohmann::json{{"carbonModifiers", carbonModifiers}, {"keyCode", keyCode}};
}

platform::Result<DovuHotkeyDescriptor> DovuHotkeyDescriptor::decode(const nlohmann::json& json) {
    if (!json.is_object()) {
        return platform::makeError("decodingFailed", "hot key: not an object");
    }
    const auto keyCode = unsignedField(json, "keyCode");
    if (!keyCode) {
        return keyCode.error();
    }
    const auto modifiers = unsignedField(json, "carbonModifiers");
    if (!modifiers) {
        return modifiers.error();
    }
    return DovuHotkeyDescriptor{*keyCode, *modifiers};
}

} // namespace dovu
