#include "ViruVor/System/DovuUnicodeText.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace dovu {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

icu::UnicodeString normalised(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return text;
    }
    auto result = nfc->normalize(text, status);
    return U_FAILURE(status) ? text : result;
}

} // namespace

std::string DovuUnicodeText::lowercased(std::string_view text) {
    auto unicode = fromUtf8(text);
    unicode.toLower(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string DovuUnicodeText::composed(std::string_view text) {
    return toUtf8(normalised(fromUtf8(text)));
}

bool DovuUnicodeText::equalsIgnoringCase(std::string_view left, std::string_view right) {
    auto a = normalised(fromUtf8(left));
    auto b = normalised(fromUtf8(right));
    a.foldCase();
    b.foldCase();
    return normalised(a) == normalised(b);
}

bool DovuUnicodeText::equals(std::string_view left, std::string_view right) {
    return left == right || normalised(fromUtf8(left)) == normalised(fromUtf8(right));
}

} // namespace dovu
