#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/UI/Qt/QtFolderWatcher.hpp"
#include "support/GuiApplication.hpp"
#include "support/QtEventPump.hpp"
#include "support/TemporaryDirectory.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

namespace platform {
namespace {

using test::pumpUntil;

TEST(QtFolderWatcher, TellsAnAtomicSaveIntoTheFolderUntilTheWatchEnds) {
    test::ensureGuiApplication();
    testing_support::TemporaryDirectory folder;
    QObject context;
    QtFolderWatcher watcher(&context);
    int changes = 0;
    auto watch = watcher.watch(folder.path(), [&] { ++changes; });

    ASSERT_TRUE(AtomicFile::write(folder / "shelf.json", "[]"));
    EXPECT_TRUE(pumpUntil([&] { return changes > 0; }, 5000));

    watch.reset();
    const int told = changes;
    ASSERT_TRUE(AtomicFile::write(folder / "shelf.json", "[{}]"));
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(changes, told);
}

} // namespace
} // namespace platform
