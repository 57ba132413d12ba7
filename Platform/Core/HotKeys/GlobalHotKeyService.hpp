#pragma once

#include "Platform/Core/Result.hpp"

#include <cstdint>
#include <functional>

namespace platform {

// The modifier bits of a hot key, in the platform's hot-key vocabulary.
namespace HotKeyModifier {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
} // namespace HotKeyModifier

// What a registration is known by when its key is pressed: the registering code's
// four-character signature and its own number.
struct HotKeyIdentity {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    bool operator==(const HotKeyIdentity&) const = default;
};

enum class HotKeyEventStatus { handled, notHandled };

// System-wide keyboard shortcuts that work while another program is in front. Key codes are
// the platform's virtual key codes (45 is N) and modifiers the HotKeyModifier bits.
class GlobalHotKeyService {
public:
    using Handler = std::function<HotKeyEventStatus(HotKeyIdentity)>;
    using HandlerReference = std::uint64_t;
    using HotKeyReference = std::uint64_t;

    virtual ~GlobalHotKeyService() = default;

    // Every press of a registered key is offered to the installed handlers, oldest first, until
    // one handles it. Handlers run on the service's own event thread, must return quickly and
    // must not call the service.
    virtual Result<HandlerReference> installHandler(Handler handler) = 0;
    // When this returns, the handler is not running and will never run again.
    virtual void removeHandler(HandlerReference handler) = 0;

    // An error when the key cannot be had (another program holds it, it is registered already,
    // or the key code is unknown).
    virtual Result<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                   HotKeyIdentity identity) = 0;
    virtual void unregisterHotKey(HotKeyReference hotKey) = 0;
};

} // namespace platform
