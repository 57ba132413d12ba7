#include "ViruVor/System/DovuCodeSignatureStatus.hpp"

namespace dovu {

std::string DovuCodeSignatureStatus::requirementSummary() const {
    switch (kind) {
    case Kind::stableCertificate:
    case Kind::adHocCDHash:
        return requirement;
    case Kind::unsignedCode:
        return "unsigned";
    case Kind::unknown:
        break;
    }
    return "unknown";
}

} // namespace dovu
