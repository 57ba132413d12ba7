#include "Platform/UI/Presentation/FileOpenPanel.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

TEST(FileOpenPanel, keepsOnlyTheChoicesTheRequestAllows) {
    testing_support::TemporaryDirectory folder;
    for (const char* name : {"shot.PNG", "photo.jpeg", "notes.txt", "noextension"}) {
        std::ofstream((folder / name).string()) << "x";
    }
    std::filesystem::create_directory(folder / "album");
    const std::vector<std::filesystem::path> chosen = {folder / "shot.PNG", folder / "notes.txt", folder / "album",
                                                       folder / "photo.jpeg", folder / "noextension"};
    struct Row {
        const char* name;
        FileOpenRequest request;
        std::vector<std::string> kept;
    };
    const std::vector<Row> rows = {
        {"images, several",
         {.allowsMultipleSelection = true, .allowedExtensions = {"png", "jpeg"}},
         {"shot.PNG", "photo.jpeg"}},
        {"one image", {.allowedExtensions = {"png", "jpeg"}}, {"shot.PNG"}},
        {"files and folders",
         {.canChooseDirectories = true, .allowsMultipleSelection = true},
         {"shot.PNG", "notes.txt", "album", "photo.jpeg", "noextension"}},
        {"folders only", {.canChooseFiles = false, .canChooseDirectories = true}, {"album"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> kept;
        for (const auto& path : allowedChoices(row.request, chosen)) {
            kept.push_back(path.filename().string());
        }
        EXPECT_EQ(kept, row.kept);
    }
}

} // namespace
} // namespace platform::ui
