// The browser sign-in of DovuCreditsAccountManager: proof key, loopback redirect, redemption.
#include "Platform/Core/Text/Trimming.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuLoopbackHTTP.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuPKCECrypto.hpp"

#include "Platform/Core/Network/Url.hpp"

#include <unistd.h>

namespace dovu {
namespace {

// Closes the listening socket and the cancel signal whichever way the attempt ends.
struct AttemptResources {
    int listenFD = -1;
    DovuLoopbackCancelSignal* signal = nullptr;
    ~AttemptResources() {
        if (listenFD >= 0) {
            ::close(listenFD);
        }
        if (signal != nullptr) {
            signal->close();
        }
    }
};

} // namespace

DovuCreditsResult<std::string>
DovuCreditsAccountManager::startOneClickSignIn(const OneClickSignIn& options,
                                               const std::shared_ptr<DovuLoopbackCancelSignal>& cancelSignal) {
    const auto verifier = DovuPKCECrypto::randomBase64URL(32);
    const auto challenge = DovuPKCECrypto::sha256Base64URL(verifier);
    const auto state = DovuPKCECrypto::randomBase64URL(16);

    auto listener = DovuLoopbackHTTP::bindEphemeralLoopback();
    if (!listener) {
        return DovuCreditsFailure(listener.error());
    }
    AttemptResources resources{listener->fd, cancelSignal.get()};

    const auto base = platform::trimmed(options.portalBase, "/") + "/baglan";
    const auto portal = platform::Url::parse(base);
    // Only a portal reached over https (or on this machine) gets to see the challenge.
    if (!portal || !portal->isSecureOrLoopback() || !portal->query.empty()) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::invalidGatewayURL));
    }
    const auto connectURL = base + "?redirect_uri=" +
                            platform::percentEncodeComponent("http://127.0.0.1:" + std::to_string(listener->port)) +
                            "&code_challenge=" + platform::percentEncodeComponent(challenge) +
                            "&code_challenge_method=S256&state=" + platform::percentEncodeComponent(state) +
                            "&client=" + platform::percentEncodeComponent(currentAppHeader());
    if (options.onConnectURLReady) {
        options.onConnectURLReady(connectURL);
    }
    if (options.openBrowser && m_context.openURL) {
        m_context.openURL(connectURL);
    }

    auto hit = DovuLoopbackHTTP::blockingAcceptLoop(listener->fd, state, options.timeoutSeconds, *cancelSignal);
    if (!hit) {
        return DovuCreditsFailure(hit.error());
    }
    const DovuLanguage language = DovuLanguage::current();
    auto token = redeemConnectCode(hit->code, verifier);
    if (!token) {
        DovuLoopbackHTTP::writeRawResponse(hit->clientFD,
                                           DovuLoopbackHTTP::page(DovuLoopbackHTTP::Page::redemptionFailed, language));
        ::close(hit->clientFD);
        return token.error();
    }
    DovuLoopbackHTTP::writeRawResponse(hit->clientFD,
                                       DovuLoopbackHTTP::page(DovuLoopbackHTTP::Page::connected, language));
    if (options.syncSharedStore) {
        options.syncSharedStore();
    }
    ::close(hit->clientFD);
    return token;
}

} // namespace dovu
