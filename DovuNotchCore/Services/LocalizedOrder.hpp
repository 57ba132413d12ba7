#pragma once

#include <string>

namespace notch {

// The order of names shown to the user: the user's locale, ignoring case (but not accents).
bool localizedCaseInsensitiveLess(const std::string& left, const std::string& right);

} // namespace notch
