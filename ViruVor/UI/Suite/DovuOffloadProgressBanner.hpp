#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuRAMLiveStatus.hpp"

#include <functional>
#include <string>

namespace dovu {

// One snapshot of the RAM app's memory offload: phase, step, bar, bytes and the four steps.
struct DovuOffloadProgressBanner {
    enum class StepState { done, current, pending };
    struct StepPill {
        StepState state;
        // Done while also the running step: drawn with the current step's fill.
        bool isAlsoCurrent;
    };

    DovuRAMOffloadLiveProgress progress;
    DovuLanguage language = DovuLanguage::en;
    bool compact = false;
    std::function<void()> onCancel;
    std::function<void()> onDismiss;

    platform::ui::Color accentColor() const;
    // The fraction made finite and kept within 0...1.
    double fraction() const;
    // Whole percent of fraction(), halves away from zero.
    int percentage() const;
    // The bar's fill inside a track of that width: at least 6 once anything is done, never
    // beyond the track.
    double fillWidth(double trackWidth) const;
    std::string stepBadgeText() const;
    StepPill stepPill(int index) const;

    platform::ui::View body() const;

private:
    platform::ui::View headerRow() const;
    platform::ui::View progressBar() const;
    platform::ui::View stepPills() const;
};

} // namespace dovu
