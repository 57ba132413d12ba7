#include "ViruVor/Vision/DovuTesseractTextRecognizer.hpp"
#include "ViruVor/Vision/DovuVisionServices.hpp"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <filesystem>

using dovu::DovuTesseractTextRecognizer;
using dovu::DovuVisionServices;
using platform::Bitmap;

namespace {

// Black text lines on white, drawn with leptonica's built-in bitmap font (its largest size,
// about 45 pixels from cap to baseline).
Bitmap textImage(const std::vector<std::string>& lines) {
    L_BMF* font = bmfCreate(nullptr, 20);
    const int lineHeight = 70;
    PIX* canvas = pixCreate(900, 30 + lineHeight * int(lines.size()), 1);
    for (size_t index = 0; index < lines.size(); ++index) {
        pixSetTextline(canvas, font, lines[index].c_str(), 1, 30, 60 + lineHeight * int(index), nullptr, nullptr);
    }
    bmfDestroy(&font);
    Bitmap image(pixGetWidth(canvas), pixGetHeight(canvas));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            l_uint32 ink = 0;
            pixGetPixel(canvas, x, y, &ink);
            const std::uint8_t level = ink ? 0 : 255;
            image.at(x, y) = {level, level, level, 255};
        }
    }
    pixDestroy(&canvas);
    return image;
}

class TesseractRecognition : public testing::Test {
protected:
    void SetUp() override {
        const auto languages = m_engine.installedLanguages();
        if (std::find(languages.begin(), languages.end(), "eng") == languages.end()) {
            GTEST_SKIP() << "English recognition data is not installed";
        }
    }
    DovuTesseractTextRecognizer m_engine;
    DovuVisionServices m_vision{m_engine};
};

TEST_F(TesseractRecognition, readsLinesTopFirstWithBoxesFromTheLowerLeft) {
    const auto result = m_vision.recognizeText(textImage({"HELLO WORLD", "DOVU NOTCH 42"}), {"en-US"}, true);
    ASSERT_TRUE(result) << result.error().message;
    ASSERT_EQ(result->lines.size(), 2u) << result->fullText();
    EXPECT_EQ(result->fullText(), "HELLO WORLD\nDOVU NOTCH 42");
    const auto& top = result->lines[0];
    const auto& bottom = result->lines[1];
    EXPECT_GT(top.boundingBox.y, bottom.boundingBox.y) << "y counts from the bottom";
    for (const auto& line : result->lines) {
        SCOPED_TRACE(line.text);
        EXPECT_GT(line.confidence, 0.5f);
        EXPECT_LE(line.confidence, 1.0f);
        EXPECT_GE(line.boundingBox.x, 0.0);
        EXPECT_LE(line.boundingBox.maxX(), 1.0);
        EXPECT_GE(line.boundingBox.y, 0.0);
        EXPECT_LE(line.boundingBox.maxY(), 1.0);
    }
}

TEST_F(TesseractRecognition, theFastLevelAndAnEmptyLanguageListReadToo) {
    const auto result = m_vision.recognizeText(textImage({"QUICK TEST 7"}), {}, false);
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->fullText(), "QUICK TEST 7");
}

TEST_F(TesseractRecognition, aBlankImageHasNoText) {
    const auto result = m_vision.recognizeText(Bitmap(300, 120), {"en"}, true);
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_TRUE(result->lines.empty());
}

TEST_F(TesseractRecognition, aLanguageWithoutDataIsTheLastAttemptsError) {
    const auto result = m_vision.recognizeText(textImage({"HELLO"}), {"en", "xx-YY"}, true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, "unsupportedLanguage");
    EXPECT_NE(result.error().message.find("xx-YY"), std::string::npos);
}

TEST(DovuTesseractTextRecognizer, aFolderWithoutDataCannotRecognise) {
    DovuTesseractTextRecognizer engine(std::filesystem::temp_directory_path() / "dovu-no-such-tessdata");
    EXPECT_TRUE(engine.installedLanguages().empty());
    const auto result = engine.recognize(Bitmap(10, 10), {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, "unsupportedLanguage");
}

} // namespace
