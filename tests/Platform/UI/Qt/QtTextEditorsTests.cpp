#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/QtEventPump.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using test::pumpUntil;

template <typename Widget>
Widget* onlyChild(const HostingWindow& window) {
    const auto found = window.qtWidget()->findChildren<Widget*>();
    return found.size() == 1 ? found.front() : nullptr;
}

// A search bar in a window; the test plays the view model that keeps the query.
struct SearchWindow {
    std::string query;
    std::vector<std::string> edits;
    int submits = 0;
    int cancels = 0;
    int windowEscapes = 0;
    bool withCancel = true;
    std::optional<bool> focused;
    std::vector<bool> focusReports;
    TextEditingKind kind = TextEditingKind::singleLine;
    HostingWindow window{{WindowKind::titled, "Search"}, [this] { return body(); }};

    SearchWindow() {
        window.onEscapePressed = [this] { ++windowEscapes; };
        window.setFrame({40, 40, 320, 60});
    }

    View body() {
        TextFieldOptions options{
            .placeholder = "Search apps",
            .style = {.font = Font::system(12, Weight::medium), .placeholderFont = Font::system(11.5)},
            .onSubmit = [this] { ++submits; },
            .onCancel = withCancel ? std::function<void()>([this] { ++cancels; }) : nullptr,
            .focused = focused,
            .onFocusChange = [this](bool now) { focusReports.push_back(now); },
        };
        const auto report = [this](const std::string& text) {
            edits.push_back(text);
            query = text;
            window.invalidate();
        };
        View field = kind == TextEditingKind::secure      ? SecureField(query, report, options)
                     : kind == TextEditingKind::multiLine ? TextEditor(query, report, options).frame(Height{40})
                                                          : TextField(query, report, options).frame(Height{20});
        return HStack(Spacing{8}, {Symbol("magnifyingglass").frame(Width{12}), field})
            .padding(10)
            .background(Color::hex(0x101418));
    }

    void showAndWaitForWidget() {
        window.show();
        ASSERT_TRUE(
            pumpUntil([this] { return window.paintCount() > 0 && editorWidget() && editorWidget()->isVisible(); }));
    }

    QWidget* editorWidget() const {
        if (kind == TextEditingKind::multiLine) {
            return onlyChild<QPlainTextEdit>(window);
        }
        return onlyChild<QLineEdit>(window);
    }
    QLineEdit* line() const { return onlyChild<QLineEdit>(window); }

    void activate() {
        window.qtWindow()->requestActivate();
        ASSERT_TRUE(pumpUntil([this] { return window.qtWidget()->isActiveWindow(); }));
    }
};

TEST(QtTextField, typingReportsEachEditAndTheCallersValueComesBack) {
    SearchWindow search;
    search.showAndWaitForWidget();
    QLineEdit* field = search.line();
    ASSERT_NE(field, nullptr);
    // At its laid-out place: 10 padding + 12 symbol + 8 spacing from the left, no bezel.
    EXPECT_EQ(field->geometry().x(), 30);
    EXPECT_EQ(field->geometry().width(), 320 - 30 - 10);
    EXPECT_FALSE(field->hasFrame());
    EXPECT_EQ(field->palette().color(QPalette::Base).alpha(), 0) << "the tree shows through";
    EXPECT_NEAR(field->font().pointSizeF() * field->logicalDpiY() / 72.0, 12, 0.01);

    QTest::keyClicks(field, "pdf");
    EXPECT_EQ(search.edits, (std::vector<std::string>{"p", "pd", "pdf"}));
    ASSERT_TRUE(pumpUntil([&] { return search.window.paintCount() > 1; }));
    EXPECT_EQ(field->text(), QStringLiteral("pdf")) << "an equal value leaves the field alone";
    EXPECT_EQ(field->cursorPosition(), 3);

    search.query.clear(); // the clear button
    search.window.invalidate();
    ASSERT_TRUE(pumpUntil([&] { return field->text().isEmpty(); }));
    EXPECT_EQ(search.line(), field) << "the same widget across rebuilds";
    EXPECT_EQ(search.edits.size(), 3u) << "a value set by the caller is not reported back";
}

TEST(QtTextField, returnSubmitsAndEscapeCancelsWithoutReachingTheWindow) {
    struct Row {
        const char* name;
        bool withCancel;
        int submits, cancels, windowEscapes;
    };
    for (const Row& row : {Row{"with a cancel action", true, 1, 1, 0}, Row{"without one", false, 1, 0, 1}}) {
        SCOPED_TRACE(row.name);
        SearchWindow search;
        search.withCancel = row.withCancel;
        search.showAndWaitForWidget();
        QTest::keyClick(search.line(), Qt::Key_Return);
        QTest::keyClick(search.line(), Qt::Key_Escape);
        EXPECT_EQ(search.submits, row.submits);
        EXPECT_EQ(search.cancels, row.cancels);
        EXPECT_EQ(search.windowEscapes, row.windowEscapes);
    }
}

TEST(QtTextField, takesFocusWhenAskedAndReportsTheUsersChanges) {
    SearchWindow search;
    search.focused = true;
    search.showAndWaitForWidget();
    search.activate();
    ASSERT_TRUE(pumpUntil([&] { return search.line()->hasFocus(); })) << "focused once it appeared";

    search.focused = false;
    search.window.invalidate();
    ASSERT_TRUE(pumpUntil([&] { return !search.line()->hasFocus(); }));
    ASSERT_FALSE(search.focusReports.empty());
    EXPECT_FALSE(search.focusReports.back());

    search.line()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(search.focusReports.back()) << "the user clicked into it";
    search.focused = true;
    search.window.invalidate();
    ASSERT_TRUE(pumpUntil([&] { return search.window.paintCount() > 2; }));
    QTest::keyClicks(search.line(), "x");
    EXPECT_EQ(search.query, "x");
}

TEST(QtTextField, secureAndMultiLineControlsUseTheirWidgets) {
    SearchWindow secure;
    secure.kind = TextEditingKind::secure;
    secure.showAndWaitForWidget();
    EXPECT_EQ(secure.line()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(secure.line(), "hunter2");
    EXPECT_EQ(secure.query, "hunter2");

    EXPECT_EQ(secure.line()->layoutDirection(), Qt::LeftToRight);
    EnvironmentValues rightToLeft;
    rightToLeft.layoutDirection = LayoutDirection::rightToLeft;
    secure.window.setEnvironment(rightToLeft);
    EXPECT_TRUE(pumpUntil([&] { return secure.line()->layoutDirection() == Qt::RightToLeft; }))
        << "an Arabic, Persian or Hebrew view writes from the right";

    SearchWindow notes;
    notes.kind = TextEditingKind::multiLine;
    notes.window.setFrame({40, 40, 320, 80});
    notes.showAndWaitForWidget();
    auto* editor = onlyChild<QPlainTextEdit>(notes.window);
    QTest::keyClicks(editor, "one");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "two");
    EXPECT_EQ(notes.query, "one\ntwo");
    EXPECT_EQ(notes.submits, 0) << "Return is a line break";
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(notes.cancels, 1);
}

} // namespace
} // namespace platform::ui
