#include "ViruVor/Design/Controls/DovuGlassControls.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;

LayoutTree laidOut(const View& view) {
    return layout(view.fixedSize(), {400, 200}, fakeText);
}

std::optional<Color> fillColor(const ElementRef& element) {
    const auto fill = element.fill();
    if (!fill || fill->color() == nullptr) {
        return std::nullopt;
    }
    return *fill->color();
}

TEST(DovuPrimaryButtonStyle, DimsAndShrinksWhilePressed) {
    const auto style = DovuPrimaryButtonStyle();
    struct Row {
        const char* name;
        bool pressed;
        double fillOpacity;
        double width;
    };
    const auto idle = laidOut(style(Text("Save"), false));
    const double idleWidth = idle.root().frame().width;
    for (const Row& row : {Row{"idle", false, 0.96, idleWidth}, Row{"pressed", true, 0.82, idleWidth}}) {
        SCOPED_TRACE(row.name);
        const auto tree = laidOut(style(Text("Save").testId("label"), row.pressed));
        EXPECT_EQ(fillColor(tree.root()), Color::white.opacity(row.fillOpacity));
        EXPECT_EQ(tree.findText("Save").foregroundColor(), Color::black.opacity(0.9));
        EXPECT_EQ(tree.findText("Save").font(), Font::system(13, Weight::semibold));
        EXPECT_EQ(tree.find(TestId{"label"}).frame().x - tree.root().frame().x, 14);
    }
    // The scale is a drawing transform: a pressed button keeps its laid-out size.
    EXPECT_EQ(laidOut(style(Text("Save"), true)).root().frame().width, idleWidth);
}

TEST(DovuGlassButtonStyle, ActiveAndPressedLooks) {
    struct Row {
        const char* name;
        bool active;
        bool pressed;
        Color fill;
        Color border;
        double opacity;
    };
    const Row rows[] = {
        {"inactive", false, false, DovuGlassTokens::surface2, DovuGlassTokens::borderSubtle, 1},
        {"active", true, false, DovuGlassTokens::surface3, DovuGlassTokens::borderStrong, 1},
        {"pressed", false, true, DovuGlassTokens::surface2, DovuGlassTokens::borderSubtle, 0.78},
    };
    const double idleWidth = laidOut(DovuGlassButtonStyle(false)(Text("Copy"), false)).root().frame().width;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto tree = laidOut(DovuGlassButtonStyle(row.active)(Text("Copy"), row.pressed));
        const auto filled =
            tree.findFirst([](const Element& element) { return ElementRef(&element).fill().has_value(); });
        ASSERT_TRUE(filled);
        EXPECT_EQ(fillColor(filled), row.fill);
        const auto stroked =
            tree.findFirst([](const Element& element) { return ElementRef(&element).stroke().has_value(); });
        ASSERT_TRUE(stroked);
        EXPECT_EQ(*stroked.strokeColor()->color(), row.border);
        EXPECT_DOUBLE_EQ(tree.findText("Copy").opacity(), row.opacity);
        EXPECT_EQ(tree.root().frame().width, idleWidth);
    }
}

TEST(DovuToastBanner, ErrorsShowTheWarningTriangle) {
    const auto error = laidOut(DovuToastBanner{"Could not copy", true}.body());
    EXPECT_EQ(error.findSymbol("exclamationmark.triangle.fill").foregroundColor(), DovuGlassTokens::warning);
    const auto success = laidOut(DovuToastBanner{"Copied", false}.body());
    EXPECT_EQ(success.findSymbol("checkmark.circle.fill").foregroundColor(), DovuGlassTokens::success);
    EXPECT_FALSE(success.actionTarget(success.findText("Copied").frame().center()));
    EXPECT_FALSE(success.hitTest(success.findText("Copied").frame().center()));
}

// With real text widths the symbol beside the message left the text a hair less than it
// measured, and "Saved" was drawn cut.
TEST(DovuToastBanner, KeepsItsMessageWholeBesideTheSymbol) {
    for (const char* message : {"Saved", "Copied", "Could not save", "Moved to Trash"}) {
        SCOPED_TRACE(message);
        const auto tree =
            layout(HStack({DovuToastBanner{message, false}.body(), DovuToastBanner{message, true}.body()}).fixedSize(),
                   {600, 100});
        for (const ElementRef& text : tree.findAll([](const Element& element) { return element.text != nullptr; })) {
            ASSERT_NE(text.textLayout(), nullptr);
            EXPECT_FALSE(text.textLayout()->truncated);
            EXPECT_EQ(text.textLayout()->lines.at(0).text, message);
        }
    }
}

TEST(DovuToastBanner, RendersAsTheStoredImage) {
    test::expectMatchesGolden(
        VStack(HAlign::leading, Spacing{10},
               {DovuToastBanner{"Saved", false}.body(), DovuToastBanner{"Could not save", true}.body()})
            .padding(14)
            .frame(Frame::fill(Alignment::topLeading))
            .background(View(Color::hex(0x153445))),
        {190, 110}, "toast-banners");
}

TEST(DovuGlassTextField, ARealFieldTakesTheGlassFontAndColourInsideTheGlass) {
    std::string typed;
    const auto tree = layout(dovuGlassTextField("", [&](const std::string& text) { typed = text; },
                                                {.placeholder = "Search apps", .style = {.font = Font::system(20)}})
                                 .frame(Width{200})
                                 .testId("field"),
                             {300, 60}, fakeText);
    const auto controls = textEditingControls(tree);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls.front().editing->options.style.font, Font::system(12.5));
    EXPECT_EQ(controls.front().editing->options.style.textColor, DovuGlassTokens::textPrimary);
    EXPECT_EQ(controls.front().editing->options.placeholder, "Search apps");
    const platform::Rect glass = tree.find(TestId{"field"}).frame();
    EXPECT_EQ(controls.front().frame.x, glass.x + 10);
    EXPECT_EQ(controls.front().frame.width, glass.width - 20);
    EXPECT_TRUE(enterText(tree.find(TestId{"field"}), "notes"));
    EXPECT_EQ(typed, "notes");
}

TEST(DovuGlassCard, PadsItsContentOnACard) {
    const auto tree =
        laidOut(DovuGlassCard{12, 10, View(Color::clear).frame(Width{50}, Height{20}).testId("c")}.body());
    EXPECT_EQ(tree.root().frame().size(), (platform::Size{74, 44}));
    EXPECT_EQ(tree.find(TestId{"c"}).frame().x - tree.root().frame().x, 12);
    EXPECT_EQ(tree.find(TestId{"c"}).frame().y - tree.root().frame().y, 12);
}

View controlGallery() {
    return VStack(HAlign::leading, Spacing{10},
                  {
                      HStack(Spacing{8},
                             {
                                 DovuPrimaryButtonStyle()(Text("Send"), false),
                                 DovuPrimaryButtonStyle()(Text("Send"), true),
                                 DovuGlassButtonStyle(false)(Text("Copy"), false),
                                 DovuGlassButtonStyle(true)(Text("Active"), false),
                                 DovuGlassButtonStyle(false)(Text("Pressed"), true),
                             }),
                      dovuGlassInputField(Text("Search apps").frame(Width{180}, Alignment::leading)),
                      DovuGlassCard{12, 12,
                                    DovuFlowLayout(6, 6)({
                                                             DovuGlassButtonStyle(false)(Text("One"), false),
                                                             DovuGlassButtonStyle(true)(Text("Two"), false),
                                                             DovuGlassButtonStyle(false)(Text("Three"), false),
                                                             DovuGlassButtonStyle(false)(Text("Four"), false),
                                                         })
                                        .frame(Width{180})}
                          .body(),
                      HStack(Spacing{8},
                             {DovuToastBanner{"Saved", false}.body(), DovuToastBanner{"Could not save", true}.body()})
                          .fixedSize(),
                  })
        .padding(16)
        .frame(Frame::fill(Alignment::topLeading))
        .background(View(Color::hex(0x153445)));
}

TEST(DovuGlassControls, GalleryRendersAsTheStoredImage) {
    test::expectMatchesGolden(controlGallery(), {420, 230}, "glass-controls");
}

} // namespace
} // namespace dovu
