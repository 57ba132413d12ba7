#include "DovuNotchApp/Views/Tabs/NotchTabModel.hpp"

#include "ViruVor/Localization/DovuText.hpp"

namespace notch {

std::string NotchTabModel::text(std::string_view en, std::string_view tr) const {
    return dovu::dovuText(en, tr, std::nullopt, language);
}

} // namespace notch
