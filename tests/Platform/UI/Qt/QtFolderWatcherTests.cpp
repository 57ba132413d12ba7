#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/UI/Qt/QtFolderWatcher.hpp"
#include "support/GuiApplication.hpp"
#include "support/TemporaryDirectory.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Spins the event loop until `done` or a deadline, so a change that is never told fails
// instead of hanging.
template <typename Done>
bool runEventLoopUntil(Done done, int milliseconds = 5000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST(QtFolderWatcher, TellsAnAtomicSaveIntoTheFolderUntilTheWatchEnds) {
    test::ensureGuiApplication();
    testing_support::TemporaryDirectory folder;
    QObject context;
    QtFolderWatcher watcher(&context);
    int changes = 0;
    auto watch = watcher.watch(folder.path(), [&] { ++changes; });

    ASSERT_TRUE(AtomicFile::write(folder / "shelf.json", "[]"));
    EXPECT_TRUE(runEventLoopUntil([&] { return changes > 0; }));

    watch.reset();
    const int told = changes;
    ASSERT_TRUE(AtomicFile::write(folder / "shelf.json", "[{}]"));
    runEventLoopUntil([] { return false; }, 200);
    EXPECT_EQ(changes, told);
}

} // namespace
} // namespace platform
