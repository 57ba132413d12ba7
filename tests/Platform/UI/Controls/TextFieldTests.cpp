#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

const TextEditingStyle searchStyle{.font = Font::system(12, Weight::medium),
                                   .textColor = Color::white.opacity(0.95),
                                   .placeholderFont = Font::system(11.5),
                                   .placeholderColor = Color::white.opacity(0.45)};

// A search bar: the field takes what the symbol and the badge leave.
View searchBar(std::string query, std::function<void(const std::string&)> onChange, TextFieldOptions options) {
    return HStack(Spacing{8}, {Symbol("magnifyingglass").frame(Width{12}),
                               TextField(std::move(query), std::move(onChange), std::move(options)).testId("field"),
                               Text("3").font(Font::system(9.5))})
        .padding(Edges::horizontal, 10);
}

std::vector<std::string> drawnTexts(const LayoutTree& tree) {
    std::vector<std::string> texts;
    const DisplayList list = tree.displayList();
    for (const auto& command : list.commands()) {
        if (const auto* text = std::get_if<draw::DrawText>(&command.operation)) {
            for (const auto& line : text->layout->lines) {
                texts.push_back(line.text);
            }
        }
    }
    return texts;
}

TEST(TextField, takesTheWidthLeftAndOneLineOfItsLargerFontHigh) {
    const LayoutTree tree =
        layout(searchBar("", nullptr, {.placeholder = "Search", .style = searchStyle}), {300, 40}, fakeText);
    const Rect field = tree.find(TestId{"field"}).frame();
    // 300 - 2 * 10 padding - 12 symbol - 2 * 8 spacing - badge 9.5 * 0.6.
    EXPECT_DOUBLE_EQ(field.width, 300 - 20 - 12 - 16 - 9.5 * 0.6);
    EXPECT_DOUBLE_EQ(field.height, 15) << "12 pt text, 1.25 line factor";
    const auto controls = textEditingControls(tree);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].frame, field);
    EXPECT_EQ(controls[0].visibleFrame, field);
    EXPECT_EQ(controls[0].editing->options.placeholder, "Search");
}

TEST(TextField, drawsItsTextOrPlaceholderOnlyWhereNoWidgetCoversIt) {
    struct Row {
        const char* name;
        View control;
        bool hosted;
        std::vector<std::string> drawn;
    };
    const std::vector<Row> rows = {
        {"placeholder when empty", TextField("", nullptr, {.placeholder = "Search"}), false, {"Search"}},
        {"the text otherwise", TextField("ram", nullptr, {.placeholder = "Search"}), false, {"ram"}},
        {"secure text as dots", SecureField("pa\xC3\xA9", nullptr), false, {"\u2022\u2022\u2022"}},
        {"editor lines", TextEditor("first note", nullptr), false, {"first note"}},
        {"nothing under a widget", TextField("ram", nullptr), true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EnvironmentValues environment;
        environment.set(hostedTextEditingKey, row.hosted);
        const LayoutTree tree = layout(row.control.frame(Width{200}), {200, 60}, fakeText, environment);
        EXPECT_EQ(drawnTexts(tree), row.drawn);
    }
}

TEST(TextField, isDrivenWithoutAWindowAndReportsToTheCaller) {
    std::string query = "pd";
    int submits = 0;
    int cancels = 0;
    const auto build = [&] {
        return searchBar(query, [&](const std::string& text) { query = text; },
                         {.onSubmit = [&] { ++submits; }, .onCancel = [&] { ++cancels; }});
    };
    LayoutTree tree = layout(build(), {300, 40}, fakeText);
    EXPECT_TRUE(enterText(tree.find(TestId{"field"}), "pdf"));
    EXPECT_EQ(query, "pdf");
    tree = layout(build(), {300, 40}, fakeText);
    EXPECT_EQ(textEditingAt(tree.find(TestId{"field"}))->text, "pdf");
    EXPECT_TRUE(submitText(tree.find(TestId{"field"})));
    EXPECT_TRUE(cancelText(tree.find(TestId{"field"})));
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(cancels, 1);

    const LayoutTree editor = layout(TextEditor("", nullptr).testId("notes"), {200, 80}, fakeText);
    EXPECT_FALSE(submitText(editor.find(TestId{"notes"}))) << "Return is a line break in an editor";
    EXPECT_FALSE(enterText(editor.find(TestId{"notes"}), "x")) << "no one to report to";
}

TEST(TextField, knowsWhichPartAScrollViewLeavesVisible) {
    std::vector<View> rows;
    for (int index = 0; index < 6; ++index) {
        // 16 pt lines are 20 high.
        rows.push_back(TextField("row " + std::to_string(index), nullptr, {.style = {.font = Font::system(16)}}));
    }
    const LayoutTree tree =
        layout(ScrollView(VStack(Spacing{0}, rows)).frame(Width{100}, Height{50}), {100, 50}, fakeText);
    const auto controls = textEditingControls(tree);
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_DOUBLE_EQ(controls[0].visibleFrame.height, 20);
    EXPECT_DOUBLE_EQ(controls[2].visibleFrame.height, 10) << "cut by the bottom edge";
    EXPECT_TRUE(controls[4].visibleFrame.isEmpty());
}

TEST(TextEditor, fillsTheSpaceOffered) {
    const LayoutTree tree = layout(TextEditor("", nullptr).testId("notes").padding(10), {240, 120}, fakeText);
    EXPECT_EQ(tree.find(TestId{"notes"}).frame(), (Rect{10, 10, 220, 100}));
}

TEST(TextFieldDemo, rendersToPng) {
    const View demo = VStack(HAlign::leading, Spacing{10},
                             {
                                 searchBar("", nullptr, {.placeholder = "Search 12 apps", .style = searchStyle})
                                     .padding(Edges::vertical, 6)
                                     .background(RoundedRectangle(10).fill(Color::white.opacity(0.08))),
                                 SecureField("secret", nullptr).frame(Height{20}),
                                 TextEditor("A note\nover two lines", nullptr).frame(Height{40}),
                             })
                          .padding(14)
                          .background(Color::hex(0x0C1F2B));
    const Bitmap image = renderToImage(demo, {280, 140}, 2);
    EXPECT_EQ(image.width(), 560);
    if (const char* folder = std::getenv("DOVU_SNAPSHOT_DIR")) {
        EXPECT_TRUE(writePng(image, std::string(folder) + "/text-fields-demo.png"));
    }
}

} // namespace
} // namespace platform::ui
