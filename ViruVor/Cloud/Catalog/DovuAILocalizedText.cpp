#include "ViruVor/Cloud/Catalog/DovuAILocalizedText.hpp"

#include "ViruVor/Cloud/Json/DovuJsonCursor.hpp"

namespace dovu {
namespace {

template <typename T>
const T& chosen(const T& tr, const T& en, DovuLanguage language) {
    if (language == DovuLanguage::tr) {
        return tr.empty() ? en : tr;
    }
    return en.empty() ? tr : en;
}

} // namespace

const std::string& DovuAILocalizedText::resolved(DovuLanguage language) const {
    return chosen(tr, en, language);
}

DovuAILocalizedText DovuAILocalizedText::fromJSON(const DovuJsonCursor& json) {
    return {json.string("tr"), json.string("en")};
}

nlohmann::ordered_json DovuAILocalizedText::toJSON() const {
    return {{"tr", tr}, {"en", en}};
}

const std::vector<std::string>& DovuAILocalizedList::resolved(DovuLanguage language) const {
    return chosen(tr, en, language);
}

DovuAILocalizedList DovuAILocalizedList::fromJSON(const DovuJsonCursor& json) {
    return {json.strings("tr"), json.strings("en")};
}

nlohmann::ordered_json DovuAILocalizedList::toJSON() const {
    return {{"tr", tr}, {"en", en}};
}

} // namespace dovu
