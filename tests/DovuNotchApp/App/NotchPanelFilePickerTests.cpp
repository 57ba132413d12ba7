#include "DovuNotchApp/App/NotchPanelFilePicker.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

class AnsweringPanel final : public platform::ui::FileOpenPanel {
public:
    void open(platform::ui::FileOpenRequest given, Completion completion) override {
        request = std::move(given);
        completion(answer);
    }
    std::optional<platform::ui::FileOpenRequest> request;
    std::vector<std::filesystem::path> answer;
};

} // namespace

TEST(NotchPanelFilePicker, asksForSeveralFilesAndFoldersAndAnswersWithFileUrls) {
    AnsweringPanel panel;
    notch::NotchPanelFilePicker picker(panel);
    panel.answer = {"/tmp/a b.txt", "/tmp/folder"};
    std::optional<std::vector<std::string>> urls;
    picker.pickFilesAndFolders("Add to Shelf", [&](std::vector<std::string> chosen) { urls = std::move(chosen); });
    ASSERT_TRUE(panel.request);
    EXPECT_TRUE(panel.request->canChooseFiles && panel.request->canChooseDirectories);
    EXPECT_TRUE(panel.request->allowsMultipleSelection);
    EXPECT_EQ(panel.request->prompt, "Add to Shelf");
    EXPECT_EQ(urls, (std::vector<std::string>{"file:///tmp/a%20b.txt", "file:///tmp/folder"}));

    panel.answer.clear();
    urls.reset();
    picker.pickFilesAndFolders("Add to Shelf", [&](std::vector<std::string> chosen) { urls = std::move(chosen); });
    EXPECT_FALSE(urls) << "a cancelled chooser answers nothing";
}
