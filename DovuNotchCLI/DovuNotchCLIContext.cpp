#include "DovuNotchCLI/DovuNotchCLIContext.hpp"

#include "Platform/Core/Text/Utf8.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace notch {
namespace {

// Numbers as the platform's JSON writer gives them: a whole number without a fraction.
nlohmann::json wholeNumbersAsIntegers(const nlohmann::json& value) {
    if (value.is_object() || value.is_array()) {
        nlohmann::json copy = value;
        for (auto& element : copy) {
            element = wholeNumbersAsIntegers(element);
        }
        return copy;
    }
    // Within ±2^53 a double holds every whole number exactly.
    constexpr double exactLimit = 9007199254740992.0;
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= exactLimit) {
            return static_cast<std::int64_t>(number);
        }
    }
    return value;
}

// Valid UTF-8 with every control character (C0, DEL and C1) written as an escape, so a line
// printed to a terminal is never read by it as a command.
std::string terminalText(std::string_view bytes) {
    const std::string text = platform::Utf8::decodeLossy(bytes);
    std::string shown;
    shown.reserve(text.size());
    constexpr char digits[] = "0123456789ABCDEF";
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x20 || byte == 0x7F) {
            shown += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        } else if (byte == 0xC2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) < 0xA0) {
            const auto code = static_cast<unsigned char>(text[++index]);
            shown += {'\\', 'u', '0', '0', digits[code >> 4], digits[code & 0xF]};
        } else {
            shown += text[index];
        }
    }
    return shown;
}

} // namespace

std::optional<std::string> DovuNotchCLIContext::valueAfter(std::string_view option) const {
    const auto found = std::find(args.begin(), args.end(), option);
    if (found == args.end() || std::next(found) == args.end()) {
        return std::nullopt;
    }
    return *std::next(found);
}

bool DovuNotchCLIContext::has(std::string_view option) const {
    return std::find(args.begin(), args.end(), option) != args.end();
}

void DovuNotchCLIContext::printLine(std::string_view line) const {
    out << terminalText(line) << '\n';
}

void DovuNotchCLIContext::printJson(const nlohmann::json& object) const {
    auto result = wholeNumbersAsIntegers(object);
    if (!warnings.empty() && result.is_object()) {
        result["warnings"] = warnings;
    }
    std::string text = result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The platform writer escapes every "/"; outside strings the text holds none to mistake.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        if (character == '/') {
            escaped += '\\';
        }
        escaped += character;
    }
    out << escaped << '\n';
}

void DovuNotchCLIContext::warn(std::string_view message) const {
    warnings.emplace_back(message);
    err << "Warning: " << terminalText(message) << '\n';
}

void DovuNotchCLIContext::printError(std::string_view line) const {
    err << terminalText(line) << '\n';
}

int DovuNotchCLIContext::fail(std::string_view message) const {
    if (json) {
        printJson({{"error", message}, {"ok", false}});
    } else {
        err << "Error: " << terminalText(message) << '\n';
    }
    return failure;
}

} // namespace notch
