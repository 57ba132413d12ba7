#include "Platform/Core/Bookmarks/FileIdentityBookmarks.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "ViruVor/System/DovuSecurityBookmarkStore.hpp"
#include "ViruVor/Utilities/DovuBase64.hpp"
#include "fakes/FakeFileBookmarks.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using dovu::DovuBase64;
using dovu::DovuSecurityBookmarkStore;
using platform::UserDefaults;
using testing_support::FakeFileBookmarks;
using testing_support::TemporaryDirectory;

namespace {

class DovuSecurityBookmarkStoreTest : public testing::Test {
protected:
    TemporaryDirectory m_folder;
    std::shared_ptr<UserDefaults> m_defaults = std::make_shared<UserDefaults>(m_folder / "app.json");
    FakeFileBookmarks m_bookmarks;
    DovuSecurityBookmarkStore m_store{"bookmarks", m_defaults, m_bookmarks};
};

TEST_F(DovuSecurityBookmarkStoreTest, pathsAreNormalisedOnSaveAndLookUp) {
    const auto home = platform::AppPaths::homeDirectory();
    ASSERT_TRUE(m_store.saveBookmark(home / "Work" / "sub" / ".."));
    EXPECT_TRUE(m_store.hasBookmark("~/Work"));
    EXPECT_TRUE(m_store.hasBookmark((home / "Work/").string()));
    EXPECT_EQ(m_store.savedPaths(), std::vector<std::string>{(home / "Work").string()});
    EXPECT_EQ(m_bookmarks.created((home / "Work").string()), 1) << "made for the standardised path";
    const auto stored = m_defaults->value("bookmarks");
    ASSERT_TRUE(stored);
    EXPECT_EQ(DovuBase64::decode(stored->at((home / "Work").string()).get<std::string>()),
              "bookmark:" + (home / "Work").string());
}

TEST_F(DovuSecurityBookmarkStoreTest, aPlainBookmarkStandsInWhenTheScopedOneIsRefused) {
    m_bookmarks.refuseSecurityScopedCreation = true;
    ASSERT_TRUE(m_store.saveBookmark("/data/photos"));
    EXPECT_TRUE(m_store.hasBookmark("/data/photos"));

    m_bookmarks.refusePlainCreation = true;
    const auto refused = m_store.saveBookmark("/data/music");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, "plainRefused") << "the second refusal is reported";
    EXPECT_EQ(m_store.savedPaths(), std::vector<std::string>{"/data/photos"});
}

TEST_F(DovuSecurityBookmarkStoreTest, aMovedItemResolvesToItsNewPlaceAndBothEntriesStay) {
    ASSERT_TRUE(m_store.saveBookmark("/home/ana/Work"));
    m_bookmarks.move("/home/ana/Work", "/home/ana/Projects");
    EXPECT_EQ(m_store.resolveBookmark("/home/ana/Work"), std::filesystem::path("/home/ana/Projects"));
    EXPECT_EQ(m_store.savedPaths(), (std::vector<std::string>{"/home/ana/Projects", "/home/ana/Work"}));
    EXPECT_EQ(m_bookmarks.created("/home/ana/Projects"), 1) << "fresh bookmark data for the new place";
}

TEST_F(DovuSecurityBookmarkStoreTest, resolutionFallsBackToPlainAndLeavesOutWhatDoesNotResolve) {
    ASSERT_TRUE(m_store.saveBookmark("/b"));
    ASSERT_TRUE(m_store.saveBookmark("/a"));
    ASSERT_TRUE(m_store.saveBookmark("/gone"));
    m_bookmarks.missing.insert("/gone");
    m_bookmarks.refuseSecurityScopedResolution = true;
    EXPECT_EQ(m_store.resolveAllBookmarks(), (std::vector<std::filesystem::path>{"/a", "/b"}));
    EXPECT_EQ(m_store.resolveBookmark("/gone"), std::nullopt);
    EXPECT_EQ(m_store.resolveBookmark("/never"), std::nullopt);
    EXPECT_TRUE(m_store.hasBookmark("/gone")) << "an unresolved entry stays stored";
}

TEST_F(DovuSecurityBookmarkStoreTest, aScopeOpensOncePerPathAndOneStopClosesIt) {
    ASSERT_TRUE(m_store.saveBookmark("/data/photos"));
    EXPECT_EQ(m_store.startAccessing("/data/photos"), std::filesystem::path("/data/photos"));
    EXPECT_EQ(m_store.startAccessing("/data/./photos/"), std::filesystem::path("/data/photos"));
    EXPECT_EQ(m_bookmarks.opened("/data/photos"), 1);
    m_store.stopAccessing("/data/photos");
    m_store.stopAccessing("/data/photos");
    EXPECT_EQ(m_bookmarks.closed("/data/photos"), 1);
    EXPECT_EQ(m_store.startAccessing("/not/saved"), std::nullopt);
}

TEST_F(DovuSecurityBookmarkStoreTest, startingAllOpensEachOnceAndReturnsRefusedOnesUnrecorded) {
    ASSERT_TRUE(m_store.saveBookmark("/a"));
    ASSERT_TRUE(m_store.saveBookmark("/b"));
    ASSERT_TRUE(m_store.saveBookmark("/c"));
    m_bookmarks.refusedScopes.insert("/c");
    ASSERT_TRUE(m_store.startAccessing("/a"));
    EXPECT_EQ(m_store.startAccessingAllSavedBookmarks(), (std::vector<std::filesystem::path>{"/a", "/b", "/c"}));
    EXPECT_EQ(m_bookmarks.opened("/a"), 1);
    EXPECT_EQ(m_bookmarks.opened("/b"), 1);
    m_store.stopAccessingAll();
    EXPECT_EQ(m_bookmarks.closed("/a"), 1);
    EXPECT_EQ(m_bookmarks.closed("/b"), 1);
    EXPECT_EQ(m_bookmarks.closed("/c"), 0) << "a refused scope is never closed";
}

TEST_F(DovuSecurityBookmarkStoreTest, removingClosesTheScopeAndBothKeys) {
    ASSERT_TRUE(m_defaults->set("bookmarks", {{"/x/./y", DovuBase64::encode("bookmark:/x/y")},
                                              {"/x/y", DovuBase64::encode("bookmark:/x/y")},
                                              {"/z", DovuBase64::encode("bookmark:/z")}}));
    ASSERT_TRUE(m_store.startAccessing("/x/y"));
    m_store.removeBookmark("/x/./y");
    EXPECT_EQ(m_bookmarks.closed("/x/y"), 1);
    EXPECT_EQ(m_store.savedPaths(), std::vector<std::string>{"/z"});
}

TEST_F(DovuSecurityBookmarkStoreTest, aStoredMapWithAValueThatIsNotDataReadsAsEmpty) {
    EXPECT_TRUE(m_store.savedPaths().empty());
    const nlohmann::json damaged[] = {
        {{"/a", DovuBase64::encode("bookmark:/a")}, {"/b", 42}},
        {{"/a", DovuBase64::encode("bookmark:/a")}, {"/b", "not base64!"}},
        "not a map",
    };
    for (const auto& stored : damaged) {
        SCOPED_TRACE(stored.dump());
        ASSERT_TRUE(m_defaults->set("bookmarks", stored));
        EXPECT_TRUE(m_store.savedPaths().empty());
    }
    ASSERT_TRUE(m_store.saveBookmark("/c"));
    EXPECT_EQ(m_store.savedPaths(), std::vector<std::string>{"/c"}) << "the next save writes only its change";
}

TEST_F(DovuSecurityBookmarkStoreTest, scopedAccessRunsTheBodyAndClosesOnlyWhatItOpened) {
    EXPECT_EQ(m_store.withScopedAccess("/data", [] { return 7; }), 7);
    EXPECT_EQ(m_bookmarks.closed("/data"), 1);
    EXPECT_THROW(m_store.withScopedAccess("/data", []() -> int { throw std::runtime_error("body failed"); }),
                 std::runtime_error);
    EXPECT_EQ(m_bookmarks.closed("/data"), 2);

    m_bookmarks.refusedScopes.insert("/locked");
    EXPECT_EQ(m_store.withScopedAccess("/locked", [] { return std::string("ran"); }), "ran");
    EXPECT_THROW(m_store.withScopedAccess("/locked", []() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(m_bookmarks.closed("/locked"), 0);
    EXPECT_TRUE(m_store.savedPaths().empty());
}

TEST(DovuSecurityBookmarkStoreOnDisk, aRenamedFolderIsFoundAgain) {
    TemporaryDirectory folder;
    std::filesystem::create_directories(folder / "Work");
    auto defaults = std::make_shared<UserDefaults>(folder / "app.json");
    platform::FileIdentityBookmarks bookmarks;
    DovuSecurityBookmarkStore store("bookmarks", defaults, bookmarks);
    ASSERT_TRUE(store.saveBookmark(folder / "Work"));
    std::filesystem::rename(folder / "Work", folder / "Projects");
    EXPECT_EQ(store.resolveBookmark((folder / "Work").string()), folder / "Projects");
    EXPECT_EQ(store.savedPaths(),
              (std::vector<std::string>{(folder / "Projects").string(), (folder / "Work").string()}));
    EXPECT_EQ(store.resolveBookmark((folder / "Projects").string()), folder / "Projects");
}

} // namespace
