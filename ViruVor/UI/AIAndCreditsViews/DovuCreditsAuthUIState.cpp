#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthUIState.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

namespace dovu {

void DovuCreditsAuthUIState::toggleOtherOptions() {
    showOtherOptions = !showOtherOptions;
    publish();
}

void DovuCreditsAuthUIState::toggleManualToken() {
    showManualToken = !showManualToken;
    publish();
}

void DovuCreditsAuthUIState::toggleReconnectOptions() {
    showReconnectOptions = !showReconnectOptions;
    publish();
}

void DovuCreditsAuthUIState::setManualTokenInput(std::string text) {
    manualTokenInput = std::move(text);
    publish();
}

void DovuCreditsAuthUIState::markCodeCopied() {
    copiedCode = true;
    publish();
}

bool DovuCreditsAuthUIState::canSaveManualToken() const {
    return !DovuTextTrimming::trimmingWhitespaceAndNewlines(manualTokenInput).empty();
}

void DovuCreditsAuthUIState::saveManualToken(const SaveToken& save) {
    if (!canSaveManualToken() || !save) {
        return;
    }
    save(manualTokenInput, [weak = weak_from_this()](bool signedIn) {
        auto self = weak.lock();
        if (!self || !signedIn) {
            return;
        }
        self->manualTokenInput.clear();
        self->showManualToken = false;
        self->showOtherOptions = false;
        self->showReconnectOptions = false;
        self->publish();
    });
}

DovuCreditsAuthBlockState DovuCreditsAuthBlockState::make(const StoreView& store, const DovuCreditsAuthUIState& ui) {
    DovuCreditsAuthBlockState state;
    state.showsSwitchAccountRow = store.isSignedIn;
    state.showsControls = !store.isSignedIn || ui.showReconnectOptions;
    if (!state.showsControls) {
        return state;
    }
    const auto& device = store.pendingDeviceSignIn;
    state.browserButtonEnabled = !store.isSigningIn;
    state.browserButtonShowsSpinner = store.isSigningIn && !device;
    if (store.isSigningIn) {
        state.waiting = device ? WaitingText::deviceApproval : WaitingText::browser;
        if (!device && store.pendingConnectURL) {
            state.openBrowserURL = store.pendingConnectURL;
        }
    }
    if (device) {
        state.deviceCode = device->userCode;
        if (platform::Url::parse(device->verificationURIComplete)) {
            state.verificationURL = device->verificationURIComplete;
        } else if (platform::Url::parse(device->verificationURI)) {
            state.verificationURL = device->verificationURI;
        }
    }
    state.showsOtherOptions = ui.showOtherOptions;
    if (ui.showOtherOptions) {
        state.deviceCodeButtonEnabled = !store.isSigningIn;
        state.showsConnectionCodeRow = ui.showManualToken;
        state.saveEnabled = ui.showManualToken && ui.canSaveManualToken();
    }
    return state;
}

} // namespace dovu
