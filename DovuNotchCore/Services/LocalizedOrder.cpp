#include "DovuNotchCore/Services/LocalizedOrder.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace notch {

bool localizedCaseInsensitiveLess(const std::string& left, const std::string& right) {
    // One collator per thread: a collator's settings are fixed, but sharing one between threads
    // is not promised to be safe.
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> created(icu::Collator::createInstance(icu::Locale::getDefault(), status));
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
