#include "ViruVor/Design/Badge/DovuVersionBadge.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace dovu {

using namespace platform::ui;

View DovuVersionBadge::body() const {
    const auto capsule = Capsule();
    return Text(model.text())
        .font(Font::system(DovuVersionBadgeModel::fontSize, Weight::semibold, FontDesign::monospaced))
        .foreground(DovuGlassTokens::textSecondary)
        .lineLimit(1)
        .padding(Edges::horizontal, DovuVersionBadgeModel::horizontalPadding)
        .padding(Edges::vertical, DovuVersionBadgeModel::verticalPadding)
        .background(capsule.fill(DovuGlassTokens::surface2))
        .overlay(capsule.strokeBorder(DovuGlassTokens::borderSubtle, DovuVersionBadgeModel::borderWidth));
}

} // namespace dovu
