#include "ViruVor/System/DovuPermissionCenter.hpp"

#include <gtest/gtest.h>

using dovu::DovuPermissionCenter;
using dovu::DovuProtectedFolderCategory;

namespace {
const std::string home = "/Users/ana";
}

TEST(DovuProtectedFolders, classifiesThePathsAFolderWalkMeets) {
    using Category = DovuProtectedFolderCategory;
    const std::pair<std::string, std::optional<Category>> cases[] = {
        {"/Users/ana/Desktop", Category::desktop},
        {"/Users/ana/Desktop/notes", Category::desktop},
        {"/Users/ana/Desktopper", std::nullopt},
        {"/Users/ana/Documents/a/b", Category::documents},
        {"/Users/ana/Downloads", Category::downloads},
        {"/Users/ana/Library/Mail/V10", Category::libraryAppData},
        {"/Users/ana/Library/Application Support/AddressBook", Category::libraryAppData},
        {"/Users/ana/Library/Application Support/Other", std::nullopt},
        {"/Users/ana/Library/Preferences", std::nullopt},
        {"/Users/ana/Library", std::nullopt},
        {"/Volumes/Disk/Photos.PhotosLibrary/resources", Category::photosLibrary},
        {"/Users/ana/Music/Music Library.musiclibrary", Category::mediaLibrary},
        {"/Users/ana/Movies/TV.tvlibrary/x", Category::mediaLibrary},
        {"/Users/ana/Desktop/", Category::desktop},
        {"/Users/ana/Work/../Desktop/./x", Category::desktop},
        {"/Users/ana/Projects", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(DovuPermissionCenter::classifyProtectedFolder(path, home), expected);
    }
}

TEST(DovuProtectedFolders, aTildeExpandsAgainstTheUsersOwnHome) {
    const std::string ownHome = DovuPermissionCenter::normalizedPath("~");
    EXPECT_EQ(DovuPermissionCenter::classifyProtectedFolder("~/Desktop", ownHome),
              DovuProtectedFolderCategory::desktop);
    EXPECT_EQ(DovuPermissionCenter::classifyProtectedFolder("~/Desktop", "/Users/somebody-else"), std::nullopt);
}

TEST(DovuProtectedFolders, decidesWhichSubdirectoriesAWalkerLeavesOut) {
    struct Case {
        const char* root;
        const char* path;
        bool skipped;
    };
    const Case cases[] = {
        {"/Users/ana", "/Users/ana/Desktop", true},
        {"/Users/ana", "/Users/ana/Documents", true},
        {"/Users/ana", "/Users/ana/Downloads", true},
        {"/Users/ana", "/Users/ana/.Trash", true},
        {"/Users/ana", "/Users/ana/Library", true},
        {"/Users/ana", "/Users/ana/Projects", false},
        {"/", "/Users/ana/Desktop", true},
        {"/", "/Users/ana/Library", true},
        {"/", "/Users", false},
        {"/Users/ana/Library", "/Users/ana/Library/Mail", true},
        {"/Users/ana/Library", "/Users/ana/Library/Containers", true},
        {"/Users/ana/Library", "/Users/ana/Library/Preferences", false},
        {"/Users/ana/Library/Mail", "/Users/ana/Library/Mail/V10", false},
        {"/Users/ana/Music", "/Users/ana/Music/Music Library.musiclibrary", true},
        {"/Users/ana/Desktop", "/Users/ana/Desktop/sub", false},
        {"/Users/ana/Desktop", "/Users/ana/Desktop", false},
        {"/Users/ana/Desktop/sub", "/Users/ana/Desktop", false},
        {"/Users/ana", "/Users/ana/Desktop/sub", false},
        {"/Users/ana/Projects", "/Users/ana/Projects/Desktop", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " -> " + c.path);
        EXPECT_EQ(DovuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path, c.root, false, home),
                  c.skipped);
        EXPECT_FALSE(DovuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path, c.root, true, home));
    }
}
