#include "ViruVor/Design/Emblems/DovuEmblemArtworkMedia.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemArtworkProductivity.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemArtworkSystemNet.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemRenderer.hpp"

#include "Platform/UI/Qt/Snapshot.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace dovu {
namespace {

using Identity = DovuAppIdentity;
using platform::ui::Bitmap;
using platform::ui::Canvas;

std::vector<Identity> allIdentities() {
    const auto& all = DovuAppIdentities::all();
    return {all.begin(), all.end()};
}

bool drawsSomething(Identity identity, const DovuEmblemTone& tone) {
    bool drew = false;
    (void)platform::ui::renderToImage(
        [&](Canvas& canvas, platform::Size) { drew = DovuEmblemRenderer::drawFlatEmblem(identity, canvas, tone); },
        {16, 16});
    return drew;
}

std::vector<std::uint32_t> pixelsOf(const Bitmap& image) {
    return {image.data(), image.data() + static_cast<std::size_t>(image.width()) * image.height()};
}

class DovuEmblemArtwork : public testing::Test {
protected:
    void SetUp() override { platform::test::ensureGuiApplication(); }
};

TEST_F(DovuEmblemArtwork, EveryIdentityAnswersThatItDrew) {
    const auto flat = DovuEmblemTone::flatLight(platform::ui::Color::hex(0x3366CC), platform::ui::Color::hex(0xFF9900));
    for (const auto identity : allIdentities()) {
        SCOPED_TRACE(DovuAppIdentities::rawValue(identity));
        EXPECT_TRUE(drawsSomething(identity, DovuEmblemTone::whiteGlass()));
        EXPECT_TRUE(drawsSomething(identity, flat));
    }
}

TEST_F(DovuEmblemArtwork, EachFamilyDrawsOnlyItsOwnOrdinals) {
    using Draw = bool (*)(Identity, Canvas&, const DovuEmblemTone&);
    struct Family {
        const char* name;
        Draw draw;
        int first;
        int last;
    };
    const Family families[] = {
        {"productivity", &DovuEmblemArtworkProductivity::draw, 0, 34},
        {"media", &DovuEmblemArtworkMedia::draw, 35, 51},
        {"systemNet", &DovuEmblemArtworkSystemNet::draw, 52, 90},
    };
    const std::vector<std::uint32_t> empty(16 * 16, 0);
    for (const auto& family : families) {
        for (const auto identity : DovuAppIdentities::all()) {
            const int ordinal = DovuAppIdentities::ordinal(identity);
            const bool own = ordinal >= family.first && ordinal <= family.last;
            SCOPED_TRACE(std::string(family.name) + " " + std::string(DovuAppIdentities::rawValue(identity)));
            bool drew = false;
            const auto image = platform::ui::renderToImage(
                [&](Canvas& canvas, platform::Size) {
                    canvas.scale(0.16, 0.16);
                    drew = family.draw(identity, canvas, DovuEmblemTone::whiteGlass());
                },
                {16, 16});
            EXPECT_EQ(drew, own);
            EXPECT_EQ(pixelsOf(image) != empty, own);
        }
    }
}

TEST_F(DovuEmblemArtwork, EachEmblemDiffersFromEmptyAndFromEveryOther) {
    const std::vector<std::uint32_t> empty(64 * 64, 0);
    std::map<std::vector<std::uint32_t>, Identity> seen;
    for (const auto identity : allIdentities()) {
        SCOPED_TRACE(DovuAppIdentities::rawValue(identity));
        const auto pixels = pixelsOf(DovuEmblemRenderer::renderBitmap(identity, 64));
        EXPECT_NE(pixels, empty);
        const auto [existing, inserted] = seen.emplace(pixels, identity);
        EXPECT_TRUE(inserted) << "same image as " << DovuAppIdentities::rawValue(existing->second);
    }
}

TEST_F(DovuEmblemArtwork, NotePlusBadgeHasAGapOnlyInWhiteGlass) {
    const auto render = [](const DovuEmblemTone& tone) {
        return platform::ui::renderToImage(
            [&](Canvas& canvas, platform::Size) {
                DovuEmblemRenderer::drawFlatEmblem(Identity::dovuNotePlus, canvas, tone);
            },
            {100, 100});
    };
    // (53, 60) lies in the halo ring between the note and the badge.
    EXPECT_EQ(render(DovuEmblemTone::whiteGlass()).colorAt(53, 60).alpha, 0);
    const auto flat = DovuEmblemTone::flatLight(platform::ui::Color::hex(0x3366CC), platform::ui::Color::hex(0xFF9900));
    EXPECT_NEAR(render(flat).colorAt(53, 60).alpha, 1, 0.01);
}

// The contact sheet of every emblem on a dark ground, for looking at; regenerate with
// DOVU_UPDATE_GOLDENS=1 after a deliberate change of a drawing.
TEST_F(DovuEmblemArtwork, ContactSheetRendersAsTheStoredImage) {
    constexpr int cell = 64;
    constexpr int columns = 10;
    const auto identities = allIdentities();
    const int rows = static_cast<int>((identities.size() + columns - 1) / columns);
    std::vector<Bitmap> emblems;
    for (const auto identity : identities) {
        emblems.push_back(DovuEmblemRenderer::renderBitmap(identity, cell));
    }
    const Bitmap sheet = platform::ui::renderToImage(
        [&](Canvas& canvas, platform::Size size) {
            platform::ui::Path ground;
            ground.addRect({0, 0, size.width, size.height});
            canvas.fill(ground, platform::ui::Color::hex(0x1E2430));
            for (std::size_t index = 0; index < emblems.size(); ++index) {
                const double x = static_cast<double>(index % columns) * cell;
                const double y = static_cast<double>(index / columns) * cell;
                canvas.drawImage(emblems[index], {x, y, cell, cell}, platform::ui::Interpolation::none);
            }
        },
        {static_cast<double>(columns * cell), static_cast<double>(rows * cell)});
    const std::string path = std::string(DOVU_TEST_FIXTURES) + "/../golden/emblems/contact-sheet.png";
    if (std::getenv("DOVU_UPDATE_GOLDENS") != nullptr) {
        ASSERT_TRUE(platform::ui::writePng(sheet, path));
    }
    const auto expected = platform::ui::readPng(path);
    ASSERT_TRUE(expected) << expected.error().message;
    ASSERT_EQ(sheet.width(), expected->width());
    ASSERT_EQ(sheet.height(), expected->height());
    int differing = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const auto a = sheet.colorAt(x, y);
            const auto b = expected->colorAt(x, y);
            if (std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) +
                    std::abs(a.alpha - b.alpha) >
                0.1) {
                ++differing;
            }
        }
    }
    EXPECT_LT(differing, sheet.width() * sheet.height() / 200);
}

} // namespace
} // namespace dovu
