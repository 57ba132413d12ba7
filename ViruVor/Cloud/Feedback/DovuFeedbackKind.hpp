#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// What a feedback message is about.
enum class DovuFeedbackKind { bug, feature, newApp, general };

inline constexpr std::array<DovuFeedbackKind, 4> allFeedbackKinds{DovuFeedbackKind::bug, DovuFeedbackKind::feature,
                                                                  DovuFeedbackKind::newApp, DovuFeedbackKind::general};

std::string_view rawValue(DovuFeedbackKind kind);
// Exactly one of the four raw values, letter case counting.
std::optional<DovuFeedbackKind> feedbackKindFromRawValue(std::string_view raw);
std::string_view symbolName(DovuFeedbackKind kind);
std::string title(DovuFeedbackKind kind, DovuLanguage language);

} // namespace dovu
