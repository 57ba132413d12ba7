#include "ViruVor/Vision/DovuVisionServices.hpp"
#include "fakes/FakeTextRecognizer.hpp"

#include <gtest/gtest.h>

#include <cmath>

using dovu::DovuOCRLine;
using dovu::DovuOCRResult;
using dovu::DovuTextObservation;
using dovu::DovuTextRecognitionLevel;
using dovu::DovuVisionServices;
using platform::Bitmap;
using testing_support::FakeTextRecognizer;

namespace {

platform::Error engineError(const std::string& which) {
    return platform::makeError("recognitionFailed", which);
}

DovuTextObservation observation(const std::string& text, float confidence) {
    return DovuTextObservation{{0.1, 0.5, 0.8, 0.2}, DovuTextObservation::Candidate{text, confidence}};
}

// A picture with structure at several scales (blocks, stripes and a diagonal), on white.
Bitmap texturedPicture(int width, int height, int shiftX = 0, int shiftY = 0) {
    Bitmap image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int u = x - shiftX;
            const int v = y - shiftY;
            if (u < 0 || v < 0 || u >= width || v >= height) {
                continue;
            }
            const bool block = (u / 23 + v / 17) % 3 == 0;
            const bool stripe = (u * 7 + v * 3) % 41 < 6;
            const bool diagonal = std::abs(u - 2 * v) < 4;
            const std::uint8_t level = block ? 40 : stripe ? 120 : diagonal ? 0 : 255;
            image.at(x, y) = {level, level, level, 255};
        }
    }
    return image;
}

Bitmap halved(const Bitmap& image) {
    Bitmap half(image.width / 2, image.height / 2);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const int sum = image.at(2 * x, 2 * y).red + image.at(2 * x + 1, 2 * y).red +
                            image.at(2 * x, 2 * y + 1).red + image.at(2 * x + 1, 2 * y + 1).red;
            const auto level = std::uint8_t(sum / 4);
            half.at(x, y) = {level, level, level, 255};
        }
    }
    return half;
}

} // namespace

TEST(DovuOCRResult, fullTextJoinsTheLinesWithLineFeeds) {
    EXPECT_EQ((DovuOCRResult{{DovuOCRLine{"A", {}, 1}, DovuOCRLine{"B", {}, 1}}}.fullText()), "A\nB");
    EXPECT_EQ(DovuOCRResult{}.fullText(), "");
}

TEST(DovuVisionServicesRecognition, aFirstAttemptWithoutTextEndsTheLadder) {
    FakeTextRecognizer engine;
    engine.script({std::vector<DovuTextObservation>{}});
    const auto result = DovuVisionServices(engine).recognizeText(Bitmap(8, 8), {}, true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->lines.empty());
    ASSERT_EQ(engine.requests().size(), 1u);
    const auto request = engine.requests().front();
    EXPECT_EQ(request.level, DovuTextRecognitionLevel::accurate);
    EXPECT_FALSE(request.cpuOnly);
    EXPECT_TRUE(request.languages.empty());
    EXPECT_TRUE(request.automaticallyDetectsLanguage);
    EXPECT_TRUE(request.usesLanguageCorrection);
}

TEST(DovuVisionServicesRecognition, fallsBackToTheProcessorThenToTheFastLevel) {
    struct Case {
        const char* name;
        bool accurate;
        std::vector<FakeTextRecognizer::Outcome> outcomes;
        std::vector<std::pair<DovuTextRecognitionLevel, bool>> attempts;
        std::optional<std::string> error; // else the text read
        std::string text;
    };
    using Level = DovuTextRecognitionLevel;
    const std::vector<DovuTextObservation> read = {observation("read", 0.9f)};
    const Case cases[] = {
        {"second attempt on the processor",
         true,
         {engineError("1"), read},
         {{Level::accurate, false}, {Level::accurate, true}},
         std::nullopt,
         "read"},
        {"third attempt fast on the processor",
         true,
         {engineError("1"), engineError("2"), read},
         {{Level::accurate, false}, {Level::accurate, true}, {Level::fast, true}},
         std::nullopt,
         "read"},
        {"the third error is reported",
         true,
         {engineError("1"), engineError("2"), engineError("3")},
         {{Level::accurate, false}, {Level::accurate, true}, {Level::fast, true}},
         "3",
         ""},
        {"fast asks the same request twice",
         false,
         {engineError("1"), engineError("2"), engineError("3")},
         {{Level::fast, false}, {Level::fast, true}, {Level::fast, true}},
         "3",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextRecognizer engine;
        engine.script(c.outcomes);
        const auto result = DovuVisionServices(engine).recognizeText(Bitmap(8, 8), {"tr-TR"}, c.accurate);
        const auto requests = engine.requests();
        ASSERT_EQ(requests.size(), c.attempts.size());
        for (size_t index = 0; index < requests.size(); ++index) {
            EXPECT_EQ(requests[index].level, c.attempts[index].first) << "attempt " << index + 1;
            EXPECT_EQ(requests[index].cpuOnly, c.attempts[index].second) << "attempt " << index + 1;
            EXPECT_EQ(requests[index].languages, std::vector<std::string>{"tr-TR"});
        }
        if (c.error) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message, *c.error);
        } else {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->fullText(), c.text);
        }
    }
}

TEST(DovuVisionServicesRecognition, regionsWithoutAReadingAreLeftOut) {
    FakeTextRecognizer engine;
    engine.script({std::vector<DovuTextObservation>{observation("first", 0.75f), DovuTextObservation{{}, std::nullopt},
                                                    observation("second", 0.5f)}});
    const auto result = DovuVisionServices(engine).recognizeText(Bitmap(8, 8), {"en-US"}, false);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->lines.size(), 2u);
    EXPECT_EQ(result->lines[0], (DovuOCRLine{"first", {0.1, 0.5, 0.8, 0.2}, 0.75f}));
    EXPECT_EQ(result->fullText(), "first\nsecond");
}

TEST(DovuVisionServicesFeaturePrint, nearImagesGiveNearPrints) {
    const auto picture = DovuVisionServices::featurePrint(texturedPicture(200, 150));
    auto dimmed = texturedPicture(200, 150);
    for (auto& pixel : dimmed.pixels) {
        pixel.red = std::uint8_t(pixel.red * 0.9);
        pixel.green = std::uint8_t(pixel.green * 0.9);
        pixel.blue = std::uint8_t(pixel.blue * 0.9);
    }
    const auto dimmedPrint = DovuVisionServices::featurePrint(dimmed);
    const auto smaller = DovuVisionServices::featurePrint(halved(texturedPicture(200, 150)));
    auto mirrored = texturedPicture(200, 150);
    for (int y = 0; y < mirrored.height; ++y) {
        for (int x = 0; x < mirrored.width / 2; ++x) {
            std::swap(mirrored.at(x, y), mirrored.at(mirrored.width - 1 - x, y));
        }
    }
    const auto other = DovuVisionServices::featurePrint(mirrored);
    ASSERT_TRUE(picture && dimmedPrint && smaller && other);

    EXPECT_FLOAT_EQ(picture->distance(*picture).value(), 0.0f);
    const float dimmedDistance = picture->distance(*dimmedPrint).value();
    const float otherDistance = picture->distance(*other).value();
    EXPECT_LT(dimmedDistance, 0.05f);
    EXPECT_GT(otherDistance, 0.5f);
    EXPECT_LT(picture->distance(*smaller).value(), otherDistance);
}

TEST(DovuVisionServicesFeaturePrint, anImageWithoutPixelsHasNoPrint) {
    const auto print = DovuVisionServices::featurePrint(Bitmap());
    ASSERT_FALSE(print);
    EXPECT_EQ(print.error().code, "DovuVisionServices.1");
    EXPECT_EQ(print.error().message, "Could not compute image feature print.");
}

TEST(DovuVisionServicesFeaturePrint, printsOfDifferentKindsHaveNoDistance) {
    const dovu::DovuFeaturePrint shorter{{1.0f}};
    const auto print = DovuVisionServices::featurePrint(Bitmap(4, 4));
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->distance(shorter));
}

TEST(DovuVisionServicesOffset, findsTheShiftOfAMovedCopy) {
    struct Case {
        const char* name;
        int width;
        int height;
        int shiftX; // content moved right in the target
        int shiftY; // content moved down in the target
    };
    const Case cases[] = {
        {"same image", 160, 120, 0, 0},
        {"right and down", 160, 120, 12, 7},
        {"left and up", 160, 120, -9, -15},
        {"not a power of two", 150, 97, 5, -4},
        {"large image shrunk first", 900, 700, 40, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto offset = DovuVisionServices::translationalOffset(
            texturedPicture(c.width, c.height), texturedPicture(c.width, c.height, c.shiftX, c.shiftY));
        ASSERT_TRUE(offset);
        // Laying the target over the source moves it back; y counts upwards.
        const double tolerance = c.width > 512 ? 2.0 : 0.6;
        EXPECT_NEAR(offset->dx, -c.shiftX, tolerance);
        EXPECT_NEAR(offset->dy, c.shiftY, tolerance);
    }
}

TEST(DovuVisionServicesOffset, anImageWithoutPixelsIsAnError) {
    EXPECT_FALSE(DovuVisionServices::translationalOffset(Bitmap(), Bitmap(4, 4)));
    EXPECT_FALSE(DovuVisionServices::translationalOffset(Bitmap(4, 4), Bitmap()));
}
