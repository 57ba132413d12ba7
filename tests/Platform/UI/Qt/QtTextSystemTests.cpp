#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Qt/QtTextSystem.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::ui {
namespace {

const std::string longText = "Stage files for copy, Finder reveal, or 1-click ZIP";

TEST(QtTextSystem, drawsEachDesignInItsNamedFamily) {
    struct Row {
        FontDesign design;
        const char* family;
    };
    for (const Row& row : {Row{FontDesign::standard, "Inter"}, Row{FontDesign::rounded, "Inter"},
                           Row{FontDesign::monospaced, "DejaVu Sans Mono"}, Row{FontDesign::serif, "DejaVu Serif"}}) {
        SCOPED_TRACE(row.family);
        EXPECT_EQ(QFontInfo(qtFont(Font::system(13, Weight::regular, row.design))).family().toStdString(), row.family);
    }
}

TEST(QtTextSystem, truncatesOneLineAtTheEndTheModeAsks) {
    struct Row {
        const char* name;
        TruncationMode mode;
        bool ellipsisFirst;
        bool ellipsisLast;
    };
    for (const Row& row :
         {Row{"tail", TruncationMode::tail, false, true}, Row{"head", TruncationMode::head, true, false},
          Row{"middle", TruncationMode::middle, false, false}}) {
        SCOPED_TRACE(row.name);
        const TextLayout layout =
            QtTextSystem::shared().layout(longText, TextStyle{Font::system(11), 1, row.mode, 1}, 120.0, std::nullopt);
        ASSERT_EQ(layout.lines.size(), 1u);
        const std::string& line = layout.lines.front().text;
        EXPECT_TRUE(layout.truncated);
        EXPECT_NE(line.find("…"), std::string::npos);
        EXPECT_EQ(line.rfind("…", 0) == 0, row.ellipsisFirst);
        EXPECT_EQ(line.size() >= 3 && line.compare(line.size() - 3, 3, "…") == 0, row.ellipsisLast);
        EXPECT_LE(layout.size.width, 120.0);
    }
}

TEST(QtTextSystem, wrapsWithinTheWidthAndKeepsEveryWord) {
    const TextLayout layout = QtTextSystem::shared().layout(longText, TextStyle{Font::system(11)}, 100.0, std::nullopt);
    EXPECT_GT(layout.lines.size(), 1u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 100.0 + 0.01);
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, longText);
    EXPECT_DOUBLE_EQ(layout.size.height, layout.lines.size() * layout.lineHeight);
}

TEST(QtTextSystem, minimumScaleFactorShrinksBeforeTruncating) {
    const TextLayout natural =
        QtTextSystem::shared().layout("DovuNotch", TextStyle{Font::system(20)}, std::nullopt, std::nullopt);
    const TextLayout shrunk = QtTextSystem::shared().layout(
        "DovuNotch", TextStyle{Font::system(20), 1, TruncationMode::tail, 0.5}, natural.size.width * 0.8, std::nullopt);
    EXPECT_FALSE(shrunk.truncated);
    EXPECT_LT(shrunk.font.size, 20);
    EXPECT_GE(shrunk.font.size, 10);
    EXPECT_EQ(shrunk.lines.front().text, "DovuNotch");
}

TEST(QtTextSystem, textIsPlainWhateverItHolds) {
    const TextLayout markup =
        QtTextSystem::shared().layout("<b>x</b>", TextStyle{Font::system(13)}, std::nullopt, std::nullopt);
    const TextLayout plain =
        QtTextSystem::shared().layout("x", TextStyle{Font::system(13)}, std::nullopt, std::nullopt);
    EXPECT_EQ(markup.lines.front().text, "<b>x</b>");
    EXPECT_GT(markup.size.width, plain.size.width * 3);
}

TEST(QtTextSystem, heavierWeightsAreWider) {
    const auto width = [](Weight weight) {
        return QtTextSystem::shared()
            .layout("Drop onto DovuShelf", TextStyle{Font::system(13.5, weight)}, std::nullopt, std::nullopt)
            .size.width;
    };
    EXPECT_LT(width(Weight::regular), width(Weight::bold));
    EXPECT_LT(width(Weight::bold), width(Weight::heavy));
}

TEST(QtTextSystem, fractionalSizesMeasureBetweenTheirNeighbours) {
    const auto height = [](double size) {
        return QtTextSystem::shared()
            .layout("Ag", TextStyle{Font::system(size)}, std::nullopt, std::nullopt)
            .lineHeight;
    };
    EXPECT_LT(height(13), height(13.5));
    EXPECT_LT(height(13.5), height(14));
}

TEST(QtTextSystem, monospacedDigitsGiveEveryNumberOfTheSameLengthOneWidth) {
    const auto width = [](const std::string& text, Font font) {
        return QtTextSystem::shared().layout(text, TextStyle{font}, std::nullopt, std::nullopt).size.width;
    };
    const Font tabular = Font::system(12, Weight::bold).monospacedDigit();
    EXPECT_DOUBLE_EQ(width("11:11", tabular), width("00:48", tabular));
    const Bitmap image = renderToImage(VStack({Text("11:11").font(tabular), Text("00:48").font(tabular)})
                                           .frame(Frame::fill())
                                           .background(Color::black),
                                       {60, 40}, 2);
    if (const char* folder = std::getenv("DOVU_SNAPSHOT_DIR")) {
        EXPECT_TRUE(writePng(image, std::string(folder) + "/tabular-digits.png"));
    }
}

// A symbol's parts are its separate shapes side by side: the bars of a waveform at the sizes
// and weight it plays at, one part for a ring and its hole or for the placeholder.
TEST(QtTextSystem, findsTheSeparateShapesOfASymbolLeftToRight) {
    struct Row {
        const char* name;
        double pointSize;
        Weight weight;
        std::size_t parts;
    };
    for (const Row& row : {Row{"waveform", 16, Weight::semibold, 5}, Row{"waveform", 10, Weight::semibold, 5},
                           Row{"waveform", 16, Weight::regular, 5}, Row{"pause.fill", 20, Weight::regular, 2},
                           Row{"circle", 16, Weight::semibold, 1}, Row{"no.such.symbol", 16, Weight::semibold, 1}}) {
        SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(row.pointSize));
        const std::optional<SymbolEntry> entry = lookupSymbol(row.name);
        const std::optional<char32_t> codepoint = entry ? std::optional(entry->codepoint) : std::nullopt;
        const std::vector<SymbolPart> parts = QtTextSystem::shared().symbolParts(codepoint, row.pointSize, row.weight);
        ASSERT_EQ(parts.size(), row.parts);
        for (std::size_t index = 0; index < parts.size(); ++index) {
            EXPECT_LT(parts[index].left, parts[index].right);
            EXPECT_LT(index == 0 ? 0.0 : parts[index - 1].right, parts[index].left) << "apart, left to right";
            // The symbols are symmetric about their centre line, and so are their parts.
            const SymbolPart& mirrored = parts[parts.size() - 1 - index];
            EXPECT_NEAR(parts[index].left, 1 - mirrored.right, 0.04);
        }
        EXPECT_LE(parts.back().right, 1.0);
    }
}

TEST(SystemLayout, lineLimitFromTheEnvironmentTruncatesAText) {
    const LayoutTree tree = layout(Text(longText).lineLimit(1).frame(Width{80}), {200, 100});
    const TextLayout* text = tree.findText(longText).textLayout();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lines.size(), 1u);
    EXPECT_TRUE(text->truncated);
}

} // namespace
} // namespace platform::ui
