#include "DovuNotchCore/Models/NotchSuiteCard.hpp"

#include <algorithm>
#include <cmath>

namespace notch {
namespace {

std::optional<double> clampedProgress(std::optional<double> progress) {
    if (!progress) {
        return std::nullopt;
    }
    return std::isnan(*progress) ? 0.0 : std::clamp(*progress, 0.0, 1.0);
}

} // namespace

NotchSuiteCard::NotchSuiteCard(std::optional<std::string> id, dovu::DovuSuiteApp app, std::string titleEN,
                               std::string titleTR, std::string primaryMetric,
                               std::optional<std::string> secondaryMetric, std::optional<double> progress,
                               std::optional<std::string> symbolName, Tone tone, std::int64_t priority,
                               std::optional<NotchSuiteQuickAction> quickAction, bool isStandby)
    : id(id ? std::move(*id) : std::string(app.rawValue())), app(app), titleEN(std::move(titleEN)),
      titleTR(std::move(titleTR)), primaryMetric(std::move(primaryMetric)), secondaryMetric(std::move(secondaryMetric)),
      progress(clampedProgress(progress)),
      symbolName(symbolName ? std::move(*symbolName) : std::string(app.symbolName())), tone(tone), priority(priority),
      quickAction(std::move(quickAction)), isStandby(isStandby) {}

bool NotchSuiteCard::displayOrder(const NotchSuiteCard& first, const NotchSuiteCard& second) {
    if (first.isStandby != second.isStandby) {
        return !first.isStandby;
    }
    if (first.priority != second.priority) {
        return first.priority > second.priority;
    }
    return first.app.rawValue() < second.app.rawValue();
}

} // namespace notch
