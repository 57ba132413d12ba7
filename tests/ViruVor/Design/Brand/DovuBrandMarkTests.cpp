#include "ViruVor/Design/Brand/DovuBrandMark.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;
const auto someApp = DovuAppIdentities::all().front();

DovuBrandMark mark(double size, DovuBrandMarkStyle style, std::optional<bool> lockup,
                   std::optional<DovuAppIdentity> running = std::nullopt) {
    return {size, style, lockup, [running] { return running; }};
}

LayoutTree laidOut(const DovuBrandMark& brand) {
    return layout(brand.body().fixedSize(), {300, 100}, fakeText);
}

TEST(DovuBrandMark, ChoosesBetweenMarkEmblemAndLockup) {
    struct Row {
        const char* name;
        DovuBrandMark brand;
        bool lockup;
        bool emblem;
    };
    const Row rows[] = {
        {"unknownRunningApp", mark(28, DovuBrandMarkStyle::currentApp(), true), false, false},
        {"suiteEvenWhenAsked", mark(28, DovuBrandMarkStyle::zizivoSuite(), true), false, false},
        {"justBelowTheLockupSize", mark(17.9, DovuBrandMarkStyle::app(someApp), std::nullopt), false, true},
        {"atTheLockupSize", mark(18, DovuBrandMarkStyle::app(someApp), std::nullopt), true, true},
        {"lockupForbidden", mark(28, DovuBrandMarkStyle::app(someApp), false), false, true},
        {"runningAppKnown", mark(28, DovuBrandMarkStyle::currentApp(), std::nullopt, someApp), true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.brand.rendersSuiteLockup(), row.lockup);
        const auto tree = laidOut(row.brand);
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{"divider"})), row.lockup);
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{"emblem"})), row.emblem);
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{"suiteMark"})), row.lockup || !row.emblem);
    }
}

TEST(DovuBrandMark, LockupMeasuresFollowTheSize) {
    const auto worked = laidOut(mark(28, DovuBrandMarkStyle::app(someApp), std::nullopt));
    EXPECT_EQ(worked.root().frame().size(), (platform::Size{77, 34}));
    EXPECT_EQ(worked.find(TestId{"divider"}).frame().size(), (platform::Size{1, 17}));

    const auto small = laidOut(mark(12, DovuBrandMarkStyle::app(someApp), true));
    EXPECT_EQ(small.find(TestId{"suiteMark"}).frame().size(), (platform::Size{15, 15}));
    EXPECT_EQ(small.find(TestId{"divider"}).frame().height, 12);
    EXPECT_EQ(small.find(TestId{"divider"}).frame().x - small.find(TestId{"suiteMark"}).frame().maxX(), 5);
    EXPECT_EQ(DovuBrandMark::suiteMarkSize(24), 29);
}

TEST(DovuBrandMark, GeometryHasThreeClosedPiecesInTheBox) {
    const auto& pieces = DovuBrandMarkGeometry::allPieces();
    EXPECT_EQ(pieces[0], DovuBrandMarkGeometry::topRightPiece());
    EXPECT_EQ(pieces[2], DovuBrandMarkGeometry::bottomRightPiece());
    for (const auto& piece : pieces) {
        for (const auto& point : piece) {
            EXPECT_TRUE(point.x > 0 && point.x < 64 && point.y > 0 && point.y < 64);
        }
    }
}

TEST(DovuBrandMark, RendersAsTheStoredImage) {
    const View scene = HStack(Spacing{12}, {mark(28, DovuBrandMarkStyle::zizivoSuite(), std::nullopt).body(),
                                            mark(28, DovuBrandMarkStyle::app(someApp), std::nullopt).body(),
                                            dovuSuiteMark().frame(Width{40}, Height{20})})
                           .padding(8)
                           .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene.fixedSize(), {210, 50}, "brand-mark");
}

} // namespace
} // namespace dovu
