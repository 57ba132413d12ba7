// Times a program from its start to its first window mapped on the screen, as a user sees it:
// the first top-level window (or window manager frame holding it) whose _NET_WM_PID is the
// program's, and whose name matches when one is given. Each run starts the program, waits for
// the map, ends the program and waits for it; the milliseconds of each run and their median are
// printed.
// Usage: window_map_timer [--name NAME] [--runs N] [--pause-ms N] -- program [arguments...]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

struct Options {
    std::string name;
    int runs = 10;
    int pauseMs = 500;
    std::vector<char*> command;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    int index = 1;
    for (; index < argc && std::strcmp(argv[index], "--") != 0; ++index) {
        const std::string option = argv[index];
        if (index + 1 >= argc) {
            return std::nullopt;
        }
        const char* value = argv[++index];
        if (option == "--name") {
            options.name = value;
        } else if (option == "--runs") {
            options.runs = std::max(1, std::atoi(value));
        } else if (option == "--pause-ms") {
            options.pauseMs = std::max(0, std::atoi(value));
        } else {
            return std::nullopt;
        }
    }
    for (++index; index < argc; ++index) {
        options.command.push_back(argv[index]);
    }
    if (options.command.empty()) {
        return std::nullopt;
    }
    options.command.push_back(nullptr);
    return options;
}

class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }

    void watchRoot() {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        m_nameAtom = atom("_NET_WM_NAME");
        m_utf8Atom = atom("UTF8_STRING");
        xcb_flush(m_connection);
    }

    // Waits until `deadline` for a map of a top-level window the program owns; the time of the map.
    std::optional<Clock::time_point> waitForMap(pid_t pid, const std::string& name, Clock::time_point deadline) {
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (auto* event = xcb_poll_for_event(m_connection)) {
                const auto when = Clock::now();
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                std::free(event);
                if (mapped && owns(window, pid, name, 3)) {
                    return when;
                }
            }
            if (xcb_connection_has_error(m_connection) != 0) {
                return std::nullopt;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            ::poll(&descriptor, 1, static_cast<int>(std::max<long>(1, left.count())));
        }
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char* name) {
        const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr),
                                                          &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        const auto cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 256);
        const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr),
                                                           &std::free);
        if (!reply || reply->format != 8) {
            return {};
        }
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
    }

    std::optional<uint32_t> cardinal(xcb_window_t window, xcb_atom_t property) {
        const auto cookie = xcb_get_property(m_connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
        const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr),
                                                           &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
            return std::nullopt;
        }
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    bool matches(xcb_window_t window, pid_t pid, const std::string& name) {
        if (cardinal(window, m_pidAtom) != static_cast<uint32_t>(pid)) {
            return false;
        }
        return name.empty() || text(window, m_nameAtom, m_utf8Atom) == name ||
               text(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == name;
    }

    // A window manager's frame holds the program's window a level or two down.
    bool owns(xcb_window_t window, pid_t pid, const std::string& name, int depth) {
        if (matches(window, pid, name)) {
            return true;
        }
        if (depth == 0) {
            return false;
        }
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &std::free);
        if (!tree) {
            return false;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        return std::any_of(children, children + count,
                           [&](xcb_window_t child) { return owns(child, pid, name, depth - 1); });
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_nameAtom = XCB_ATOM_NONE;
    xcb_atom_t m_utf8Atom = XCB_ATOM_NONE;
};

void end(pid_t child) {
    ::kill(child, SIGTERM);
    for (int tries = 0; tries < 300; ++tries) {
        if (::waitpid(child, nullptr, WNOHANG) == child) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--name NAME] [--runs N] [--pause-ms N] -- program [arguments...]\n", argv[0]);
        return 2;
    }
    Display display;
    if (!display.usable()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    display.watchRoot();
    std::vector<double> times;
    for (int run = 0; run < options->runs; ++run) {
        const auto started = Clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::execvp(options->command[0], options->command.data());
            std::_Exit(127);
        }
        const auto mapped = display.waitForMap(child, options->name, started + std::chrono::seconds(20));
        end(child);
        if (!mapped) {
            std::fprintf(stderr, "run %d: no window mapped in 20 s\n", run + 1);
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(*mapped - started).count());
        std::printf("run %d: %.1f ms\n", run + 1, times.back());
        std::this_thread::sleep_for(std::chrono::milliseconds(options->pauseMs));
    }
    std::sort(times.begin(), times.end());
    const auto middle = times.size() / 2;
    const double median = times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    std::printf("median %.1f ms over %zu runs\n", median, times.size());
    return 0;
}
