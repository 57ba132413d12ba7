#include "ViruVor/System/DovuProcessRunner.hpp"

#include "Platform/Core/Processes/ChildProcess.hpp"
#include "Platform/Core/Text/Utf8.hpp"

#include <array>

namespace dovu {
namespace {

void appendBounded(std::string& buffer, std::string_view bytes, bool bounded) {
    buffer.append(bytes);
    if (bounded && buffer.size() > DovuProcessRunner::tailLimit) {
        buffer.erase(0, buffer.size() - DovuProcessRunner::tailLimit);
    }
}

// Passes live output on in whole characters: an incomplete character at the end of a read is
// kept for the next read of the same stream.
class LiveOutput {
public:
    explicit LiveOutput(const std::function<void(std::string_view)>& handler) : m_handler(handler) {}

    void feed(std::size_t stream, std::string_view bytes) {
        auto& carry = m_carry[stream];
        carry.append(bytes);
        const std::size_t keep = platform::Utf8::incompleteTailLength(carry);
        if (carry.size() > keep) {
            emit(std::string_view(carry).substr(0, carry.size() - keep));
            carry.erase(0, carry.size() - keep);
        }
    }

    void finish() {
        for (auto& carry : m_carry) {
            if (!carry.empty()) {
                emit(carry);
                carry.clear();
            }
        }
    }

private:
    void emit(std::string_view bytes) {
        if (platform::Utf8::isValid(bytes)) {
            m_handler(bytes);
        } else {
            m_handler(platform::Utf8::decodeLossy(bytes));
        }
    }

    const std::function<void(std::string_view)>& m_handler;
    std::array<std::string, 2> m_carry;
};

} // namespace

platform::Result<DovuProcessResult, DovuProcessError> DovuProcessRunner::run(const std::filesystem::path& executable,
                                                                             const std::vector<std::string>& arguments,
                                                                             const DovuProcessRunOptions& options) {
    if (options.cancellation && options.cancellation->isCancelled()) {
        return DovuProcessError::cancelled();
    }
    auto spawned = platform::ChildProcess::spawn({
        .executable = executable,
        .arguments = arguments,
        .workingDirectory = options.workingDirectory,
        .environmentOverrides = options.environment,
    });
    if (!spawned) {
        return DovuProcessError::launchFailed(spawned.error());
    }
    auto process = std::move(spawned.value());
    if (options.cancellation) {
        // Also covers a cancel that came between the first check and the launch.
        options.cancellation->attach(process);
    }

    DovuProcessResult result;
    std::optional<LiveOutput> live;
    if (options.onOutput) {
        live.emplace(options.onOutput);
    }
    const auto exit = process->wait(
        [&](platform::ProcessStream stream, std::string_view bytes) {
            const bool isOutput = stream == platform::ProcessStream::standardOutput;
            appendBounded(isOutput ? result.standardOutput : result.standardError, bytes,
                          !isOutput || !options.captureFullStdout);
            if (live) {
                live->feed(isOutput ? 0 : 1, bytes);
            }
        },
        {.timeout = options.timeout, .killGrace = options.terminationGrace});
    if (live) {
        live->finish();
    }

    if (options.cancellation && options.cancellation->isCancelled()) {
        return DovuProcessError::cancelled();
    }
    if (exit.timedOut) {
        return DovuProcessError::timedOut(*options.timeout);
    }
    result.exitCode = exit.code;
    result.termination = exit.reason == platform::ProcessExit::Reason::signalled
                             ? DovuProcessResult::Termination::uncaughtSignal
                             : DovuProcessResult::Termination::exit;
    return result;
}

} // namespace dovu
