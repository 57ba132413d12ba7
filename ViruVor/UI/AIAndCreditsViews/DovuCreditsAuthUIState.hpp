#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dovu {

// The sign-in block's own toggles and the pasted connection code.
class DovuCreditsAuthUIState : public std::enable_shared_from_this<DovuCreditsAuthUIState> {
public:
    // The account store's saveManualToken: the code is tried against the gateway before it
    // replaces the saved token.
    using SaveToken = std::function<void(const std::string& code, std::function<void(bool signedIn)> done)>;

    static std::shared_ptr<DovuCreditsAuthUIState> create() {
        return std::shared_ptr<DovuCreditsAuthUIState>(new DovuCreditsAuthUIState);
    }

    platform::ChangeSignal& changed() { return m_changed; }

    bool showOtherOptions = false;
    bool showManualToken = false;
    std::string manualTokenInput;
    bool showReconnectOptions = false;
    bool copiedCode = false;

    void toggleOtherOptions();
    void toggleManualToken();
    void toggleReconnectOptions();
    void setManualTokenInput(std::string text);
    void markCodeCopied();
    bool canSaveManualToken() const;
    // Hands the code over untrimmed; only a code the store accepted resets the block.
    void saveManualToken(const SaveToken& save);

private:
    DovuCreditsAuthUIState() = default;
    void publish() { m_changed.notify(); }

    platform::ChangeSignal m_changed;
};

// What the sign-in block shows for one moment of the store and the block's state.
struct DovuCreditsAuthBlockState {
    struct StoreView {
        bool isSignedIn = false;
        bool isSigningIn = false;
        std::optional<std::string> pendingConnectURL;
        std::optional<DovuDeviceSignInStart> pendingDeviceSignIn;
    };
    enum class WaitingText { none, browser, deviceApproval };

    bool showsSwitchAccountRow = false;
    bool showsControls = false;
    bool browserButtonEnabled = false;
    bool browserButtonShowsSpinner = false;
    WaitingText waiting = WaitingText::none;
    std::optional<std::string> openBrowserURL;
    std::optional<std::string> deviceCode;
    std::optional<std::string> verificationURL;
    bool showsOtherOptions = false;
    bool deviceCodeButtonEnabled = false;
    bool showsConnectionCodeRow = false;
    bool saveEnabled = false;

    bool operator==(const DovuCreditsAuthBlockState&) const = default;

    static DovuCreditsAuthBlockState make(const StoreView& store, const DovuCreditsAuthUIState& ui);
};

} // namespace dovu
