#pragma once

#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/UI/Suite/DovuSuiteAvailability.hpp"
#include "ViruVor/UI/Suite/DovuSuiteQuickActionsStrip.hpp"
#include "fakes/FakeDistributedNotificationCenter.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace dovu::test {

// A command bus over a temporary folder with fake desktop services, and siblings to install.
class SuiteWidgetsFixture : public testing::Test {
protected:
    void install(DovuSuiteApp app) { std::filesystem::create_directories(folder / "Applications" / app.bundleName()); }
    void run(DovuSuiteApp app) {
        workspace.setRunning(
            {{4100, app.bundleIdentifier(), std::string(app.rawValue()), folder / "Applications" / app.bundleName()}});
    }
    std::optional<DovuSuiteCommandEnvelope> pending(DovuSuiteApp app) const {
        return bus.peekPendingCommand(app, std::chrono::system_clock::now(), std::chrono::seconds(60));
    }

    testing_support::TemporaryDirectory folder;
    fakes::FakeWorkspace workspace{folder / "home", {folder / "Applications"}};
    fakes::FakeDistributedNotificationCenter notifications;
    platform::ManualMainQueue mainQueue;
    platform::ImmediateExecutor background;
    DovuSuiteCommandBus bus{{workspace, notifications, mainQueue, background}, folder.path()};
    DovuSuiteAvailability availability{workspace};
    DovuSuiteWidgetServices services{bus, workspace, notifications, availability};
};

} // namespace dovu::test
