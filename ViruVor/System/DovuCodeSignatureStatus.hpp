#pragma once

#include <string>

namespace dovu {

// What the app's own code signature says about whether the privacy database can remember a
// grant across updates.
struct DovuCodeSignatureStatus {
    enum class Kind {
        stableCertificate, // the designated requirement names a certificate
        adHocCDHash,       // the requirement pins one code hash: every rebuild is a new identity
        unsignedCode,      // no signature
        unknown,           // a step of the check failed
    };

    Kind kind = Kind::unknown;
    // The designated-requirement text of the first two kinds; empty otherwise.
    std::string requirement;

    static DovuCodeSignatureStatus stableCertificate(std::string text) {
        return {Kind::stableCertificate, std::move(text)};
    }
    static DovuCodeSignatureStatus adHocCDHash(std::string text) { return {Kind::adHocCDHash, std::move(text)}; }
    static DovuCodeSignatureStatus unsignedCode() { return {Kind::unsignedCode, {}}; }
    static DovuCodeSignatureStatus unknown() { return {Kind::unknown, {}}; }

    bool isStableForTCC() const { return kind == Kind::stableCertificate; }
    // The requirement text, or "unsigned" / "unknown".
    std::string requirementSummary() const;

    bool operator==(const DovuCodeSignatureStatus&) const = default;
};

} // namespace dovu
