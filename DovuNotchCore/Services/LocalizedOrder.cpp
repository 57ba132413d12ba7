#include "DovuNotchCore/Services/LocalizedOrder.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <string_view>

namespace notch {

bool localizedCaseInsensitiveLess(const std::string& left, const std::string& right) {
    // One collator per thread: a collator's settings are fixed, but sharing one between threads
    // is not promised to be safe.
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        // The C and POSIX locales collate by code point, upper case first; with no language
        // chosen the common root order stands in.
        const icu::Locale user = icu::Locale::getDefault();
        const bool posix =
            std::string_view(user.getVariant()) == "POSIX" || std::string_view(user.getLanguage()).empty();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> created(
            icu::Collator::createInstance(posix ? icu::Locale::getRoot() : user, status));
        if (U_FAILURE(status)) {
            created.reset();
        } else {
            created->setStrength(icu::Collator::SECONDARY);
        }
        return created;
    }();
    if (!collator) {
        return left < right;
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto order = collator->compareUTF8(left, right, status);
    return U_SUCCESS(status) ? order == UCOL_LESS : left < right;
}

} // namespace notch
