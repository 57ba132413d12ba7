#pragma once

#include "DovuNotchApp/Views/Island/NotchIslandModel.hpp"
#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <memory>
#include <string>
#include <vector>

namespace notch::test {

inline const platform::ui::test::FakeTextSystem islandFakeText;

// A 1512-point-wide screen with a 200 x 32 camera notch in the middle, or the same screen without one.
inline NotchDisplayGeometry islandGeometry(NotchDisplayMode mode, const NotchSettings& settings = {}) {
    const platform::Rect screen{0, 0, 1512, 982};
    NotchScreenInput input(screen, screen, std::nullopt, std::nullopt, 0);
    if (mode == NotchDisplayMode::hardwareNotch) {
        input = NotchScreenInput(screen, screen, platform::Rect{0, 0, 656, 32}, platform::Rect{856, 0, 656, 32}, 32);
    }
    return NotchGeometryCalculator::calculate(input, settings);
}

// Every operation the views run, as one line each ("selectTab media", "toggleIsland").
struct IslandActionLog {
    std::vector<std::string> calls;
};

inline std::shared_ptr<const NotchIslandActions> recordingActions(const std::shared_ptr<IslandActionLog>& log) {
    auto actions = std::make_shared<NotchIslandActions>();
    actions->toggleIsland = [log] { log->calls.push_back("toggleIsland"); };
    actions->selectTab = [log](NotchTab tab) { log->calls.push_back("selectTab " + std::string(rawValue(tab))); };
    actions->toggleSearch = [log] { log->calls.push_back("toggleSearch"); };
    actions->applyStateEvent = [log](NotchStateMachine::Event event) {
        log->calls.push_back(event.kind == NotchStateMachine::Event::Kind::togglePin ? "togglePin" : "collapse");
    };
    actions->toggleMuteAudioApp = [log](const NotchActiveAudioApp& app) {
        log->calls.push_back("toggleMute " + app.id);
    };
    actions->muteAllActiveAudioApps = [log] { log->calls.push_back("muteAll"); };
    actions->unmuteAllAudioApps = [log] { log->calls.push_back("unmuteAll"); };
    actions->launchDiscoveredApp = [log](const DiscoveredDovuApp& app) { log->calls.push_back("launch " + app.name); };
    actions->launchTopSearchResult = [log] { log->calls.push_back("launchTop"); };
    actions->setSearchQuery = [log](const std::string& query) { log->calls.push_back("query '" + query + "'"); };
    actions->endSearch = [log] { log->calls.push_back("endSearch"); };
    return actions;
}

// The island on the notch screen in `state`, with default settings and nothing to show.
inline NotchIslandModel islandModel(NotchVisualState state, NotchDisplayMode mode = NotchDisplayMode::hardwareNotch) {
    NotchIslandModel model;
    model.visualState = state;
    model.geometry = islandGeometry(mode, model.settings);
    return model;
}

inline NotchSuiteCard suiteCard(dovu::DovuSuiteApp app, std::string metric,
                                NotchSuiteCard::Tone tone = NotchSuiteCard::Tone::neutral, bool standby = false) {
    return NotchSuiteCard(std::nullopt, app, "Card", "Kart", std::move(metric), std::nullopt, std::nullopt,
                          std::string("cpu.fill"), tone, 0, std::nullopt, standby);
}

inline NotchActiveAudioApp audioApp(std::string name, bool playing, bool muted) {
    NotchActiveAudioApp app;
    app.id = "id-" + name;
    app.bundleID = "org.example." + name;
    app.appName = std::move(name);
    app.isPlayingAudio = playing;
    app.isMuted = muted;
    return app;
}

inline NotchMediaTrack mediaTrack(std::string title, bool playing) {
    return NotchMediaTrack(std::move(title), "Artist", "Album", "Spotify", playing, 200, 20, std::nullopt,
                           std::nullopt);
}

inline NotchShelfItem shelfItem(std::string name) {
    return NotchShelfItem(platform::Uuid::random(), "file:///tmp/" + name, name, 10, {}, false);
}

inline platform::ui::LayoutTree laidOut(const platform::ui::View& view, platform::Size size) {
    return platform::ui::layout(view, size, islandFakeText);
}

} // namespace notch::test
