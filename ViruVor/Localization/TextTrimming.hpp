#pragma once

#include <string_view>

namespace dovu {

// `text` without Unicode white space (spaces and line breaks of any script) at either end.
std::string_view trimmedWhitespace(std::string_view text);

// ASCII-only case-insensitive equality, enough for language codes and "system".
bool equalsIgnoringASCIICase(std::string_view left, std::string_view right);

} // namespace dovu
