#pragma once

#include "DovuNotchApp/Views/Tabs/NotchTabModel.hpp"
#include "Platform/UI/State/State.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <string>

namespace notch {

// The media tab: the now-playing card with transport and volume, the idle card, and the
// per-app audio controls of the mixer app.
struct NotchMediaTabView {
    NotchTabModel model;

    platform::ui::View body() const;
    // The layout switch; `trackBesideAudio` names the track last shown beside the audio controls.
    platform::ui::View content(const platform::ui::State<std::string>& trackBesideAudio) const;
    platform::ui::View activeTrackView(const NotchMediaTrack& track, bool compactForMixer) const;
    platform::ui::View transportButton(std::string symbol, bool prominent, bool compact,
                                       std::function<void()> action) const;
    platform::ui::View idleMediaView() const;

    bool hasActiveAudioApps() const;
    platform::ui::View activeAudioMixerCard() const;
    platform::ui::View activeAudioCompactStrip() const;
    // Holds the compact strip's place while its apps are gone.
    platform::ui::View audioStripPlace() const;
    platform::ui::View audioAppChip(const NotchActiveAudioApp& app, bool compact) const;
    platform::ui::View bulkMuteButton(bool isAllMuted, bool compact) const;
    bool isAllMuted() const;

    // "artist · album", either alone, or empty.
    static std::string subtitle(const NotchMediaTrack& track);
    // A player's time as "mm:ss" or "h:mm:ss"; a time that is not finite or is negative reads "--:--".
    static std::string timeLabel(double seconds);
};

} // namespace notch
