#include "Platform/Core/Audio/PulseAudioServer.hpp"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <functional>

namespace platform {

namespace {

std::string property(const pa_proplist* properties, const char* key) {
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? std::string(value) : std::string();
}

int processIdProperty(const pa_proplist* properties) {
    const auto text = property(properties, PA_PROP_APPLICATION_PROCESS_ID);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return 0;
    }
    return value;
}

std::string iconName(const pa_proplist* properties) {
    for (const char* key :
         {PA_PROP_MEDIA_ICON_NAME, PA_PROP_APPLICATION_ICON_NAME, PA_PROP_APPLICATION_PROCESS_BINARY}) {
        if (auto name = property(properties, key); !name.empty()) {
            return name;
        }
    }
    return {};
}

double normalisedVolume(const pa_sink_input_info& info) {
    if (!info.has_volume || !pa_cvolume_valid(&info.volume)) {
        return 1.0;
    }
    const double level = static_cast<double>(pa_cvolume_avg(&info.volume)) / PA_VOLUME_NORM;
    return std::clamp(level, 0.0, 1.0);
}

struct StreamListing {
    std::vector<AudioStream> streams;
    bool failed = false;
};

void collectStream(pa_context*, const pa_sink_input_info* info, int endOfList, void* userData) {
    auto& listing = *static_cast<StreamListing*>(userData);
    if (endOfList < 0) {
        listing.failed = true;
        return;
    }
    if (endOfList > 0 || info == nullptr) {
        return;
    }
    AudioStream stream;
    stream.index = info->index;
    stream.applicationName = property(info->proplist, PA_PROP_APPLICATION_NAME);
    stream.applicationId = property(info->proplist, PA_PROP_APPLICATION_ID);
    stream.iconName = iconName(info->proplist);
    stream.mediaRole = property(info->proplist, PA_PROP_MEDIA_ROLE);
    stream.processId = processIdProperty(info->proplist);
    stream.isPlaying = info->corked == 0;
    stream.isMuted = info->mute != 0;
    stream.volume = normalisedVolume(*info);
    listing.streams.push_back(std::move(stream));
}

void noteSuccess(pa_context*, int success, void* userData) {
    *static_cast<bool*>(userData) = success != 0;
}

Error timedOut() {
    return makeError("timeout", "the sound server did not answer in time");
}

} // namespace

// One connection to the server on a private main loop, which runs only inside a call, every
// step bounded by that call's deadline.
class PulseAudioServer::Connection {
public:
    Connection() : m_loop(pa_mainloop_new()) {
        if (m_loop) {
            m_context = pa_context_new(pa_mainloop_get_api(m_loop), "DovuNotch");
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (m_context) {
            pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop) {
            pa_mainloop_free(m_loop);
        }
    }

    // Connects and asks for the notices of streams before anything is listed, so that no
    // change after the first listing goes unseen.
    Result<void> open(const std::optional<std::string>& server, Clock::time_point deadline) {
        if (m_context == nullptr) {
            return makeError("unavailable", "cannot create a sound-server context");
        }
        if (pa_context_connect(m_context, server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            return failure("unavailable");
        }
        const bool settled = runUntil(deadline, [this] {
            const auto state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!settled) {
            return timedOut();
        }
        if (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
            return failure("unavailable");
        }
        pa_context_set_subscribe_callback(m_context, noteChange, this);
        if (!complete(pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr), deadline)) {
            return Clock::now() >= deadline ? timedOut() : failure("failed");
        }
        return {};
    }

    // Takes in what the server sent since the last call, without waiting; false when the
    // connection is gone (the server ended or restarted).
    bool catchUp() {
        // Bounded, should a source stay ready: what is left waits for the next call.
        for (int round = 0; round < 64; ++round) {
            const int dispatched = pa_mainloop_iterate(m_loop, 0, nullptr);
            if (dispatched < 0) {
                return false;
            }
            if (dispatched == 0) {
                break;
            }
        }
        return pa_context_get_state(m_context) == PA_CONTEXT_READY;
    }

    Result<std::vector<AudioStream>> streams(Clock::time_point deadline) {
        if (m_listing && !m_changed) {
            return *m_listing;
        }
        // Cleared first: a notice that comes while the listing runs asks for the next one.
        m_changed = false;
        StreamListing listing;
        if (!complete(pa_context_get_sink_input_info_list(m_context, collectStream, &listing), deadline)) {
            return Clock::now() >= deadline ? timedOut() : failure("failed");
        }
        if (listing.failed) {
            return failure("failed");
        }
        m_listing = listing.streams;
        return std::move(listing.streams);
    }

    Result<void> setMuted(std::uint32_t streamIndex, bool muted, Clock::time_point deadline) {
        bool succeeded = false;
        const bool finished = complete(
            pa_context_set_sink_input_mute(m_context, streamIndex, muted ? 1 : 0, noteSuccess, &succeeded), deadline);
        // The server's notice of the change may come after its answer: the next listing asks.
        m_changed = true;
        if (!finished) {
            return Clock::now() >= deadline ? timedOut() : failure("failed");
        }
        if (!succeeded) {
            return makeError("not-found", "no sound stream " + std::to_string(streamIndex));
        }
        return {};
    }

private:
    static void noteChange(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* userData) {
        static_cast<Connection*>(userData)->m_changed = true;
    }

    // Runs the loop until the operation finishes; false when it failed or ran out of time.
    bool complete(pa_operation* operation, Clock::time_point deadline) {
        if (operation == nullptr) {
            return false;
        }
        const bool finished =
            runUntil(deadline, [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        const bool done = finished && pa_operation_get_state(operation) == PA_OPERATION_DONE;
        if (!finished) {
            pa_operation_cancel(operation);
        }
        pa_operation_unref(operation);
        return done;
    }

    bool runUntil(Clock::time_point deadline, const std::function<bool()>& finished) {
        while (!finished()) {
            const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            if (remaining.count() <= 0) {
                return false;
            }
            const int timeout = static_cast<int>(std::min<std::chrono::microseconds::rep>(remaining.count(), INT_MAX));
            if (pa_mainloop_prepare(m_loop, timeout) < 0 || pa_mainloop_poll(m_loop) < 0 ||
                pa_mainloop_dispatch(m_loop) < 0) {
                return false;
            }
        }
        return true;
    }

    Error failure(const char* code) const {
        return makeError(code, std::string("sound server: ") + pa_strerror(pa_context_errno(m_context)));
    }

    pa_mainloop* m_loop;
    pa_context* m_context = nullptr;
    // The last listing, good until the server announces a change.
    std::optional<std::vector<AudioStream>> m_listing;
    bool m_changed = false;
};

PulseAudioServer::PulseAudioServer(std::optional<std::string> server, std::chrono::milliseconds timeout)
    : m_server(std::move(server)), m_timeout(timeout) {}

PulseAudioServer::~PulseAudioServer() = default;

Result<void> PulseAudioServer::connect(Clock::time_point deadline) {
    if (m_connection && m_connection->catchUp()) {
        return {};
    }
    m_connection.reset();
    auto fresh = std::make_unique<Connection>();
    if (auto opened = fresh->open(m_server, deadline); !opened) {
        return opened.error();
    }
    m_connection = std::move(fresh);
    return {};
}

Result<std::vector<AudioStream>> PulseAudioServer::streams() {
    std::lock_guard lock(m_mutex);
    const auto deadline = Clock::now() + m_timeout;
    if (auto connected = connect(deadline); !connected) {
        return connected.error();
    }
    auto listed = m_connection->streams(deadline);
    if (!listed) {
        // The next call starts afresh.
        m_connection.reset();
    }
    return listed;
}

Result<void> PulseAudioServer::setMuted(std::uint32_t streamIndex, bool muted) {
    std::lock_guard lock(m_mutex);
    const auto deadline = Clock::now() + m_timeout;
    if (auto connected = connect(deadline); !connected) {
        return connected.error();
    }
    auto result = m_connection->setMuted(streamIndex, muted, deadline);
    if (!result && result.error().code != "not-found") {
        m_connection.reset();
    }
    return result;
}

namespace {

AudioProcesses* openServer(const std::optional<std::string>& server, std::chrono::milliseconds timeout) {
    return new PulseAudioServer(server, timeout);
}

constexpr PulseAudioModuleCalls moduleCalls{openServer};

} // namespace

} // namespace platform

const platform::PulseAudioModuleCalls* dovuPulseAudioModuleCalls() {
    return &platform::moduleCalls;
}
