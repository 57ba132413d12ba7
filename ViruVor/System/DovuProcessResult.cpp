#include "ViruVor/System/DovuProcessResult.hpp"

#include "Platform/Core/Text/Utf8.hpp"

namespace dovu {

std::string DovuProcessResult::stdoutString() const {
    return platform::Utf8::decodeLossy(standardOutput);
}

std::string DovuProcessResult::stderrString() const {
    return platform::Utf8::decodeLossy(standardError);
}

} // namespace dovu
