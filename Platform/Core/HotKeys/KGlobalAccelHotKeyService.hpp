#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// GIO's, named here so that only the .cpp files include GIO.
typedef struct _GCancellable GCancellable;

namespace platform {

// Hot keys as KDE global shortcuts (org.kde.kglobalaccel on the session bus): each one is an
// action of one component, given its keys at registration and removed again at unregistration.
// Presses arrive as the component's signals, on a thread of the service.
class KGlobalAccelHotKeyService final : public GlobalHotKeyService {
public:
    struct Names {
        // The component's name as the desktop stores it, and as its settings show it.
        std::string component;
        std::string componentFriendly;
        // How the settings show each shortcut.
        std::string actionFriendly;
    };

    using Connected = std::function<void(Result<std::unique_ptr<KGlobalAccelHotKeyService>>)>;
    // Whether the desktop granted a registration, or why not.
    using Settled = std::function<void(Result<void> outcome)>;

    // Connects and asks for the service without waiting, on the calling thread's default main
    // context, where `connected` is told the service, or an error when the bus cannot be reached
    // or no global-shortcut service runs on it; never once `cancellable` is cancelled.
    // registerHotKey records the shortcut and returns before the desktop answers; `settled` is
    // told the answer later on that context, unless the shortcut was unregistered meanwhile or
    // the service has gone.
    static void connect(const std::string& busAddress, Names names, Settled settled, GCancellable* cancellable,
                        Connected connected);
    ~KGlobalAccelHotKeyService() override;

    Result<HandlerReference> installHandler(Handler handler) override;
    void removeHandler(HandlerReference handler) override;
    Result<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                           HotKeyIdentity identity) override;
    void unregisterHotKey(HotKeyReference hotKey) override;

    struct Implementation;

private:
    explicit KGlobalAccelHotKeyService(std::unique_ptr<Implementation> implementation);

    std::unique_ptr<Implementation> m_implementation;
};

} // namespace platform
