#pragma once

#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/Core/Threading/ThreadExecutor.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"
#include "fakes/FakeDistributedNotificationCenter.hpp"
#include "fakes/FakeHostMemory.hpp"
#include "fakes/FakeMountedVolumes.hpp"
#include "fakes/FakeProcessLiveness.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/TemporaryDirectory.hpp"

#include <chrono>

namespace testing_support {

// The suite's two buses on a temporary folder, with a workspace whose running apps and
// installed bundles a test sets, and a sibling process that counts as alive.
struct SuiteBusesForTests {
    static constexpr std::int32_t siblingPID = 4242;

    TemporaryDirectory folder;
    fakes::FakeWorkspace workspace{folder / "home", {folder / "Applications"}};
    fakes::FakeDistributedNotificationCenter notifications;
    FakeHostMemory hostMemory;
    FakeMountedVolumes volumes;
    FakeProcessLiveness liveness{{siblingPID}};
    platform::ManualMainQueue mainQueue;
    platform::ThreadExecutor background;
    dovu::DovuSuiteTelemetryBus telemetry{
        folder / "SuiteTelemetry", {notifications, hostMemory, volumes, liveness, folder / "cache", folder / "data"}};
    dovu::DovuSuiteCommandBus commands{{workspace, notifications, mainQueue, background}, folder / "SuiteTelemetry"};
    // A whole second, as the records store it.
    dovu::DovuDate now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());

    void install(dovu::DovuSuiteApp app) {
        std::filesystem::create_directories(folder / "Applications" / app.bundleName());
    }
    void run(dovu::DovuSuiteApp app) {
        workspace.setRunning({platform::RunningApplication{.processIdentifier = siblingPID,
                                                           .bundleIdentifier = app.bundleIdentifier(),
                                                           .localizedName = std::string(app.rawValue())}});
    }
    // The command waiting for the app, if any.
    std::optional<dovu::DovuSuiteCommandEnvelope> pendingCommand(dovu::DovuSuiteApp app) const {
        return commands.peekPendingCommand(app, std::chrono::system_clock::now(), std::chrono::seconds(25));
    }
};

} // namespace testing_support
