#include "DovuNotchApp/Views/Island/NotchCollapsedView.hpp"

#include "DovuNotchApp/Views/Island/IslandTestModel.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Rect;
using platform::Size;
using namespace std::chrono_literals;
using test::islandModel;
using test::laidOut;
using Mode = NotchDisplayMode;
using State = NotchVisualState;
using Tone = NotchSuiteCard::Tone;
namespace tokens = dovu::DovuGlassTokens;
using dovu::DovuSuiteApp;

const Color accent = Color::hex(0x66D9EF);

LayoutTree collapsedTree(const NotchIslandModel& model) {
    return laidOut(NotchCollapsedView{model}.body(), model.geometry.rect(model.visualState).size());
}

NotchCalendarEvent meeting(platform::SystemTime start, std::chrono::seconds length) {
    NotchCalendarEvent event;
    event.id = "standup";
    event.title = "Standup";
    event.startDate = start;
    event.endDate = start + length;
    return event;
}

TEST(NotchCollapsedView, flushHiddenDrawsNothingYetTakesTheClickAndPeekShowsTheWings) {
    auto log = std::make_shared<test::IslandActionLog>();
    NotchIslandModel model = islandModel(State::collapsed);
    model.settings.collapsedStyle = NotchCollapsedStyle::flushHidden;
    model.actions = test::recordingActions(log);
    const auto hidden = collapsedTree(model);
    EXPECT_TRUE(hidden.texts().empty());
    EXPECT_FALSE(
        hidden.findFirst([](const Element& element) { return ElementRef(&element).symbolName().has_value(); }));
    EXPECT_TRUE(hidden.tap({1, 1}));
    EXPECT_EQ(log->calls, std::vector<std::string>{"toggleIsland"});

    model.visualState = State::peek;
    const auto peek = collapsedTree(model);
    EXPECT_TRUE(peek.find(TestId{"leftWing"}));
    EXPECT_TRUE(peek.find(TestId{"rightWing"}));
    // The notch gap is transparent, yet a click there opens the island too.
    EXPECT_TRUE(peek.tap(peek.find(TestId{"notchGap"}).frame().center()));
    EXPECT_EQ(log->calls.size(), 2u);
}

TEST(NotchCollapsedView, notchGapIsTheNotchWidthPlusFourButAtLeast140) {
    for (const auto& [notchWidth, gap] : {std::pair{100.0, 140.0}, std::pair{200.0, 204.0}}) {
        SCOPED_TRACE(notchWidth);
        NotchIslandModel model = islandModel(State::collapsed);
        model.geometry.notchRect.width = notchWidth;
        EXPECT_EQ(collapsedTree(model).find(TestId{"notchGap"}).frame().width, gap);
    }
}

TEST(NotchCollapsedView, peekMovesTheIndicatorsToTheOuterEnds) {
    for (const State state : {State::collapsed, State::peek}) {
        SCOPED_TRACE(rawValue(state).data());
        const NotchIslandModel model = islandModel(state);
        const auto tree = collapsedTree(model);
        const Rect wing = tree.find(TestId{"leftWing"}).frame();
        const Rect dot = tree.find(TestId{"restDot"}).frame();
        if (state == State::peek) {
            EXPECT_DOUBLE_EQ(dot.minX() - wing.minX(), 12);
        } else {
            EXPECT_NEAR(dot.midX(), wing.midX(), 1e-9);
        }
    }
}

struct IndicatorRow {
    const char* name;
    State state;
    std::function<void(NotchIslandModel&)> setUp;
    // A symbol name, "text:<text>", or "dot:<opacity>".
    std::string shows;
    Color color;
};

void expectIndicator(const IndicatorRow& row, const char* wing) {
    SCOPED_TRACE(row.name);
    NotchIslandModel model = islandModel(row.state);
    row.setUp(model);
    const auto tree = collapsedTree(model);
    const Rect area = tree.find(TestId{wing}).frame();
    const auto inWing = [&](const Element& element) {
        const ElementRef ref(&element);
        return area.contains(ref.frame().center()) && (ref.symbolName() || ref.text());
    };
    if (row.shows.rfind("dot:", 0) == 0) {
        const auto dot = tree.find(TestId{"restDot"});
        ASSERT_TRUE(dot);
        EXPECT_EQ(*dot.fill()->color(), accent.opacity(std::stod(row.shows.substr(4))));
        return;
    }
    const auto shown = tree.findFirst(inWing);
    ASSERT_TRUE(shown);
    if (row.shows.rfind("text:", 0) == 0) {
        EXPECT_EQ(shown.text(), row.shows.substr(5));
    } else {
        EXPECT_EQ(shown.symbolName(), row.shows);
    }
    // A playing waveform is the symbol at rest with its lit band drawn over it: the rule's colour
    // at a lower opacity.
    ASSERT_TRUE(shown.foregroundColor());
    Color color = *shown.foregroundColor();
    if (row.shows == "waveform") {
        EXPECT_LT(color.alpha, row.color.alpha);
        color.alpha = row.color.alpha;
    }
    EXPECT_EQ(color, row.color);
}

TEST(NotchCollapsedView, leftIndicatorShowsTheFirstRuleThatHolds) {
    const auto alerts = [](NotchIslandModel& model) {
        model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "81%", Tone::warning),
                            test::suiteCard(DovuSuiteApp::dovuMusic, "12%", Tone::danger)};
    };
    const auto mixerMutedAndPlaying = [](NotchIslandModel& model) {
        model.isDovuMixerInstalled = true;
        model.activeAudioApps = {test::audioApp("Chrome", true, false), test::audioApp("Zoom", false, true)};
    };
    const IndicatorRow rows[] = {
        {"firstAlertInListOrderWins", State::collapsed, alerts, "dot", tokens::warning},
        {"peekAlertAddsTheCardSymbol", State::peek, alerts, "cpu.fill", tokens::warning},
        {"playingTrackBeatsMutedApps", State::collapsed,
         [&](NotchIslandModel& model) {
             mixerMutedAndPlaying(model);
             model.mediaTrack = test::mediaTrack("Song", true);
         },
         "waveform", accent},
        {"mutedAppBeatsPlayingApp", State::collapsed, mixerMutedAndPlaying, "speaker.slash.fill", tokens::danger},
        {"playingApp", State::collapsed,
         [](NotchIslandModel& model) {
             model.isDovuMixerInstalled = true;
             model.activeAudioApps = {test::audioApp("Chrome", true, false)};
         },
         "waveform", tokens::success},
        {"soundServerAppsCountWithoutTheMixer", State::collapsed,
         [&](NotchIslandModel& model) {
             mixerMutedAndPlaying(model);
             model.isDovuMixerInstalled = false;
         },
         "speaker.slash.fill", tokens::danger},
        {"noAudioAppsKeepTheDot",
         State::collapsed,
         [](NotchIslandModel& model) { model.isDovuMixerInstalled = true; },
         "dot:0.38",
         {}},
        {"shelfTrayOnlyInPeek", State::peek,
         [](NotchIslandModel& model) { model.shelfItems = {test::shelfItem("a.pdf")}; }, "tray.full.fill", accent},
        {"shelfWhileCollapsedKeepsTheDot",
         State::collapsed,
         [](NotchIslandModel& model) { model.shelfItems = {test::shelfItem("a.pdf")}; },
         "dot:0.38",
         {}},
        {"cardsBrightenTheDot",
         State::collapsed,
         [](NotchIslandModel& model) { model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "40%")}; },
         "dot:0.85",
         {}},
    };
    for (const IndicatorRow& row : rows) {
        if (row.shows == "dot") {
            // The alert marker while collapsed is its circle alone.
            SCOPED_TRACE(row.name);
            NotchIslandModel model = islandModel(row.state);
            row.setUp(model);
            const auto tree = collapsedTree(model);
            const auto marker = tree.find(TestId{"alertMarker"});
            ASSERT_TRUE(marker);
            EXPECT_EQ(*marker.fill()->color(), row.color);
            EXPECT_EQ(marker.frame().size(), (platform::Size{6, 6}));
            continue;
        }
        expectIndicator(row, "leftWing");
    }
}

TEST(NotchCollapsedView, rightIndicatorShowsCountdownMetricTitleOrGlyphInPeekAndShelfCountWhileCollapsed) {
    const platform::SystemTime now = platform::SystemTime{} + 1000000s;
    const IndicatorRow rows[] = {
        {"meetingUnderWayIsLive", State::peek,
         [&](NotchIslandModel& model) {
             model.now = now;
             model.nextImminentMeeting = meeting(now - 600s, 1800s);
             model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "40%")};
         },
         "text:LIVE", tokens::warning},
        {"meetingInTurkish", State::peek,
         [&](NotchIslandModel& model) {
             model.now = now;
             model.language = dovu::DovuLanguage::tr;
             model.nextImminentMeeting = meeting(now + 1500s, 1800s);
         },
         "text:25dk", tokens::warning},
        {"endedMeetingCountsUnderAMinute", State::peek,
         [&](NotchIslandModel& model) {
             model.now = now;
             model.nextImminentMeeting = meeting(now - 1200s, 600s);
             model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "40%")};
         },
         "text:<1m", tokens::warning},
        {"playingTitle", State::peek,
         [](NotchIslandModel& model) { model.mediaTrack = test::mediaTrack("Song", true); }, "text:Song",
         tokens::textPrimary},
        {"pausedTrackShowsTheGlyph", State::peek,
         [](NotchIslandModel& model) { model.mediaTrack = test::mediaTrack("Song", false); },
         "rectangle.topthird.inset.filled", tokens::textSecondary},
        {"emptyShelfChevron", State::collapsed, [](NotchIslandModel&) {}, "chevron.down", tokens::textMuted},
        {"shelfCount", State::collapsed,
         [](NotchIslandModel& model) {
             model.shelfItems = {test::shelfItem("a.pdf"), test::shelfItem("b.pdf"), test::shelfItem("c.pdf")};
         },
         "text:3", accent},
    };
    for (const IndicatorRow& row : rows) {
        expectIndicator(row, "rightWing");
    }
}

TEST(NotchCollapsedView, longTrackTitleIsCutToOneLineWithin96Points) {
    NotchIslandModel model = islandModel(State::peek);
    model.mediaTrack = test::mediaTrack("A very long track title that goes on and on", true);
    const auto tree = collapsedTree(model);
    const auto title = tree.find(TestId{"trackTitle"});
    ASSERT_TRUE(title);
    EXPECT_LE(title.frame().width, 96);
    EXPECT_EQ(title.textLayout()->lines.size(), 1u);
}

TEST(NotchCollapsedView, thePillNamesAPlayingTrackOrAMetricOnce) {
    struct Row {
        const char* name;
        std::function<void(NotchIslandModel&)> setUp;
        std::string headline;
        // What the right end shows instead: a text, or the glyph's symbol name.
        std::string right;
    };
    const Row rows[] = {
        {"playingTrack", [](NotchIslandModel& model) { model.mediaTrack = test::mediaTrack("Evening Tune", true); },
         "Evening Tune", "rectangle.topthird.inset.filled"},
        {"metricOfTheFirstCard",
         [](NotchIslandModel& model) {
             model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "62%")};
             model.mediaTrack = test::mediaTrack("Evening Tune", true);
         },
         "62%", "Evening Tune"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotchIslandModel model = islandModel(State::peek, Mode::floatingPill);
        row.setUp(model);
        model.primaryPeekHeadline = row.headline;
        const auto tree = collapsedTree(model);
        const auto texts = tree.texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), row.headline), 1);
        EXPECT_TRUE(tree.findText(row.right) || tree.findSymbol(row.right)) << row.right;
    }
    // Beside a notch there is no headline: the wing shows the title.
    NotchIslandModel notch = islandModel(State::peek);
    notch.mediaTrack = test::mediaTrack("Evening Tune", true);
    notch.primaryPeekHeadline = "Evening Tune";
    EXPECT_TRUE(collapsedTree(notch).find(TestId{"trackTitle"}));
}

TEST(NotchCollapsedView, thePillCountsDownToAMeetingOnce) {
    const platform::SystemTime now = platform::SystemTime{} + 1000000s;
    for (const bool withCard : {false, true}) {
        SCOPED_TRACE(withCard ? "withCard" : "alone");
        NotchIslandModel model = islandModel(State::peek, Mode::floatingPill);
        model.now = now;
        model.language = dovu::DovuLanguage::tr;
        model.nextImminentMeeting = meeting(now + 60s, 1800s);
        if (withCard) {
            model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "40%")};
        }
        const std::string countdown = model.nextImminentMeeting->countdownLabel(now, model.language);
        model.primaryPeekHeadline = countdown + " \u00B7 Standup";
        const auto tree = collapsedTree(model);
        const auto texts = tree.texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [&](const std::string& text) { return text.find(countdown) != std::string::npos; }),
                  1);
        EXPECT_TRUE(withCard ? bool(tree.findText("40%")) : bool(tree.findSymbol("rectangle.topthird.inset.filled")));
    }
    // Beside a notch the headline is not shown: the wing keeps the countdown.
    NotchIslandModel notch = islandModel(State::peek);
    notch.now = now;
    notch.nextImminentMeeting = meeting(now + 60s, 1800s);
    notch.primaryPeekHeadline = "1m \u00B7 Standup";
    EXPECT_TRUE(collapsedTree(notch).findText(notch.nextImminentMeeting->countdownLabel(now, notch.language)));
}

TEST(NotchCollapsedView, pillHeadlineShowsOnlyInPeek) {
    struct Row {
        const char* name;
        State state;
        std::optional<std::string> headline;
        std::string text;
        Color color;
    };
    const Row rows[] = {
        {"collapsedKeepsTheName", State::collapsed, "DovuRAM · 81%", "DovuNotch", tokens::textSecondary},
        {"peekWithoutHeadline", State::peek, std::nullopt, "DovuNotch", tokens::textSecondary},
        {"peekHeadline", State::peek, "DovuRAM · 81%", "DovuRAM · 81%", tokens::textPrimary},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotchIslandModel model = islandModel(row.state, Mode::floatingPill);
        model.primaryPeekHeadline = row.headline;
        const auto tree = collapsedTree(model);
        const auto text = tree.findText(row.text);
        ASSERT_TRUE(text);
        EXPECT_EQ(text.foregroundColor(), row.color);
        EXPECT_EQ(text.font(), Font::system(11, Weight::semibold));
    }
}

} // namespace
} // namespace notch
