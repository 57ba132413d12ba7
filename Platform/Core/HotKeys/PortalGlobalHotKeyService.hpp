#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <functional>
#include <memory>
#include <string>

// GIO's, named here so that only the .cpp files include GIO.
typedef struct _GCancellable GCancellable;

namespace platform {

// Hot keys through the desktop's GlobalShortcuts portal (org.freedesktop.portal.GlobalShortcuts
// on the session bus): one session holds every registered key, and it is bound again whenever
// the keys change. The desktop decides, maybe after asking the user, so registration only
// checks the key and returns at once; a refusal that comes later is told to `log`. Binding and
// presses happen on a thread of the service, where `log` is called too.
class PortalGlobalHotKeyService final : public GlobalHotKeyService {
public:
    using Log = std::function<void(const std::string& line)>;

    using Connected = std::function<void(Result<std::unique_ptr<PortalGlobalHotKeyService>>)>;

    // Connects and asks for the portal without waiting, on the calling thread's default main
    // context, where `connected` is told the service, or an error when the bus cannot be reached
    // or no portal there offers global shortcuts; never once `cancellable` is cancelled.
    // `description` names the shortcuts in the desktop's settings.
    static void connect(const std::string& busAddress, std::string description, Log log, GCancellable* cancellable,
                        Connected connected);
    ~PortalGlobalHotKeyService() override;

    Result<HandlerReference> installHandler(Handler handler) override;
    void removeHandler(HandlerReference handler) override;
    Result<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                           HotKeyIdentity identity) override;
    void unregisterHotKey(HotKeyReference hotKey) override;

    struct Implementation;

private:
    explicit PortalGlobalHotKeyService(std::unique_ptr<Implementation> implementation);

    std::unique_ptr<Implementation> m_implementation;
};

} // namespace platform
