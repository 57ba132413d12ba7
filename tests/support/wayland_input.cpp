// A pointer and keyboard of the desktop tests inside a Wayland compositor, through its own test
// path: wlroots' virtual pointer (sway) or KWin's fake input. Usage: dovu-wayland-input FIFO
// Reads commands from FIFO, one a line: "move X Y" (absolute, in the output's pixels), "press" or
// "release" (the left button), "key CODE 1|0" (a Linux key code pressed or released; KWin only).
// Prints "ready" once the device is made, and "done" after each command has reached the
// compositor.
#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// The interfaces as their protocols describe them, in the requests' order.
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message virtualPointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, virtualPointerRequests, 0, nullptr};

const wl_interface* createVirtualPointerTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message virtualPointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", createVirtualPointerTypes},
    {"destroy", "", noTypes},
};
const wl_interface virtualPointerManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2,
                                                     virtualPointerManagerRequests,     0, nullptr};

const wl_message fakeInputRequests[] = {
    {"authenticate", "ss", noTypes},  {"pointer_motion", "ff", noTypes},
    {"button", "uu", noTypes},        {"axis", "uf", noTypes},
    {"touch_down", "2uff", noTypes},  {"touch_motion", "2uff", noTypes},
    {"touch_up", "2u", noTypes},      {"touch_cancel", "2", noTypes},
    {"touch_frame", "2", noTypes},    {"pointer_motion_absolute", "3ff", noTypes},
    {"keyboard_key", "4uu", noTypes},
};
const wl_interface fakeInputInterface = {"org_kde_kwin_fake_input", 4, 11, fakeInputRequests, 0, nullptr};

namespace request {
constexpr std::uint32_t createVirtualPointer = 0;
constexpr std::uint32_t motionAbsolute = 1;
constexpr std::uint32_t button = 2;
constexpr std::uint32_t frame = 4;
constexpr std::uint32_t authenticate = 0;
constexpr std::uint32_t fakeButton = 2;
constexpr std::uint32_t fakeMotionAbsolute = 9;
constexpr std::uint32_t fakeKey = 10;
} // namespace request

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* virtualPointerManager = nullptr;
    wl_proxy* fakeInput = nullptr;
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
        globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, virtualPointerManagerInterface.name) == 0) {
        globals.virtualPointerManager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &virtualPointerManagerInterface, 1));
    } else if (std::strcmp(interface, fakeInputInterface.name) == 0 && version >= 4) {
        globals.fakeInput = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &fakeInputInterface, 4));
    }
}

void withdrawn(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

std::uint32_t now(std::uint32_t& clock) {
    return clock += 10;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: dovu-wayland-input FIFO\n";
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "no Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);

    wl_proxy* pointer = nullptr;
    if (globals.fakeInput != nullptr) {
        wl_proxy_marshal(globals.fakeInput, request::authenticate, "dovu-wayland-input", "desktop tests");
    } else if (globals.virtualPointerManager != nullptr && globals.seat != nullptr) {
        pointer = wl_proxy_marshal_constructor(globals.virtualPointerManager, request::createVirtualPointer,
                                               &virtualPointerInterface, globals.seat, nullptr);
    } else {
        std::cerr << "the compositor offers neither a virtual pointer nor fake input\n";
        return 1;
    }
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    std::uint32_t clock = 0;
    std::ifstream commands(argv[1]);
    for (std::string line; std::getline(commands, line);) {
        char verb[16] = {};
        int first = 0;
        int second = 0;
        const int fields = std::sscanf(line.c_str(), "%15s %d %d", verb, &first, &second);
        const std::string command = fields >= 1 ? verb : "";
        if (command == "move" && fields == 3) {
            if (pointer != nullptr) {
                wl_proxy_marshal(pointer, request::motionAbsolute, now(clock), std::uint32_t(first),
                                 std::uint32_t(second), 1920u, 1080u);
                wl_proxy_marshal(pointer, request::frame);
            } else {
                wl_proxy_marshal(globals.fakeInput, request::fakeMotionAbsolute, wl_fixed_from_int(first),
                                 wl_fixed_from_int(second));
            }
        } else if (command == "press" || command == "release") {
            const std::uint32_t state =
                command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
            if (pointer != nullptr) {
                wl_proxy_marshal(pointer, request::button, now(clock), std::uint32_t(BTN_LEFT), state);
                wl_proxy_marshal(pointer, request::frame);
            } else {
                wl_proxy_marshal(globals.fakeInput, request::fakeButton, std::uint32_t(BTN_LEFT), state);
            }
        } else if (command == "key" && fields == 3 && globals.fakeInput != nullptr) {
            wl_proxy_marshal(globals.fakeInput, request::fakeKey, std::uint32_t(first), std::uint32_t(second));
        } else {
            std::cerr << "unknown command: " << line << "\n";
            continue;
        }
        wl_display_roundtrip(display);
        std::cout << "done" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
