#pragma once

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandEnvelope.hpp"
#include "ViruVor/System/DovuSuiteCommandKind.hpp"
#include "ViruVor/System/DovuSuiteCommandResult.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// What a command carries besides its kind, and how far the sender lets the bus go.
struct DovuSuiteCommandOptions {
    std::optional<std::int32_t> targetPID;
    std::optional<std::string> targetName;
    std::optional<std::string> payload;
    // Overlay and window kinds may start an installed app that is not running.
    bool launchIfNeeded = false;
    // Window kinds bring the app to the front; overlay and headless kinds never do.
    bool bringToFront = false;
};

// Commands between the suite's apps without a server: the sender writes the envelope into the
// target's slot files in the shared command folder and rings the target with a distributed
// notification; the target picks the files up, checks them and acts. Headless commands run the
// target's command-line tool instead when it has one.
class DovuSuiteCommandBus {
public:
    static constexpr std::chrono::seconds maxCommandAge{25};
    static constexpr std::chrono::seconds toolTimeout{45};
    static constexpr std::chrono::milliseconds listenerCatchUpDelay{350};

    struct Services {
        platform::Workspace& workspace;
        platform::DistributedNotificationCenter& notifications;
        // Where listener handlers run.
        platform::MainQueue& mainQueue;
        // Where background tool runs and the listener's catch-up wait run.
        platform::BackgroundExecutor& background;
    };

    // Commands live in <baseDirectory>/Commands; without one, in the suite's shared
    // SuiteTelemetry folder. Creates no folder and touches no file. The services must outlive
    // the bus and every task it started.
    DovuSuiteCommandBus(Services services, std::optional<std::filesystem::path> baseDirectory = std::nullopt);
    ~DovuSuiteCommandBus();
    DovuSuiteCommandBus(const DovuSuiteCommandBus&) = delete;
    DovuSuiteCommandBus& operator=(const DovuSuiteCommandBus&) = delete;

    // "com.ruvazevu.suite.command.<lower-case app>".
    static std::string notificationName(DovuSuiteApp app);
    static std::filesystem::path defaultCommandsDirectory();
    const std::filesystem::path& commandsDirectory() const;

    // Writes the envelope for its target; false when the folder or a file cannot be written.
    bool enqueue(const DovuSuiteCommandEnvelope& envelope) const;

    // Hands the command over: to the tool of a headless kind, to the running app, or to the
    // slots of an app being started. True when handed over; the tool's outcome is not awaited.
    bool send(DovuSuiteCommandKind kind, DovuSuiteApp source, DovuSuiteApp target,
              const DovuSuiteCommandOptions& options = {});

    // As send, but reports how the command was delivered and, for a tool, its outcome. Blocks
    // for the tool's run: call it off the main thread, or use executeInBackground.
    DovuSuiteCommandResult execute(DovuSuiteCommandKind kind, DovuSuiteApp source, DovuSuiteApp target,
                                   const DovuSuiteCommandOptions& options,
                                   const std::vector<std::string>& extraCLISearchDirectories,
                                   std::chrono::milliseconds timeout);
    // execute on the background executor; `completion` runs on the main queue.
    void executeInBackground(DovuSuiteCommandKind kind, DovuSuiteApp source, DovuSuiteApp target,
                             DovuSuiteCommandOptions options, std::vector<std::string> extraCLISearchDirectories,
                             std::chrono::milliseconds timeout, std::function<void(DovuSuiteCommandResult)> completion);

    // The oldest waiting command for the app that is addressed to it and at most maxAge from
    // now (either way); files are left alone.
    std::optional<DovuSuiteCommandEnvelope>
    peekPendingCommand(DovuSuiteApp app, std::chrono::system_clock::time_point now, std::chrono::seconds maxAge) const;
    // The same, but every file looked at is claimed and removed, the unusable ones included;
    // later commands stay for the next call.
    std::optional<DovuSuiteCommandEnvelope>
    consumePendingCommand(DovuSuiteApp app, std::chrono::system_clock::time_point now, std::chrono::seconds maxAge);

    // Handles every fresh command for the app on the main queue: on each of its notifications
    // and once shortly after starting (for commands written before the listener existed).
    // Stops when the subscription ends or the bus goes away.
    [[nodiscard]] platform::Subscription startListening(DovuSuiteApp app,
                                                        std::function<void(const DovuSuiteCommandEnvelope&)> handler);
    // Calls the handler on the main queue each time the app's data-changed notification comes.
    [[nodiscard]] platform::Subscription observeDataChanged(DovuSuiteApp app, std::function<void()> handler);

    struct State;

private:
    DovuSuiteCommandEnvelope makeEnvelope(DovuSuiteCommandKind kind, DovuSuiteApp source, DovuSuiteApp target,
                                          const DovuSuiteCommandOptions& options) const;
    bool openForCommand(DovuSuiteApp target, bool bringForward);

    Services m_services;
    std::shared_ptr<State> m_state;
};

} // namespace dovu
