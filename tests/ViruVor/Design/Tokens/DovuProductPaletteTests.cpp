#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dovu {
namespace {

TEST(DovuProductPalette, ConstructsOnlyFromTheExactCaseName) {
    EXPECT_EQ(productPaletteFromRawValue("deepAbyss"), DovuProductPalette::deepAbyss);
    EXPECT_EQ(productPaletteFromRawValue("DeepAbyss"), std::nullopt);
    EXPECT_EQ(productPaletteFromRawValue("deepabyss"), std::nullopt);
    EXPECT_EQ(productPaletteFromRawValue(""), std::nullopt);
    for (auto palette : allProductPalettes) {
        EXPECT_EQ(productPaletteFromRawValue(rawValue(palette)), palette) << rawValue(palette);
    }
}

TEST(DovuProductPalette, CodesAsItsRawValueString) {
    EXPECT_EQ(nlohmann::json(DovuProductPalette::deepCoral), nlohmann::json("deepCoral"));
    EXPECT_EQ(nlohmann::json("deepCyan").get<DovuProductPalette>(), DovuProductPalette::deepCyan);
    EXPECT_THROW(nlohmann::json("deepMauve").get<DovuProductPalette>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(3).get<DovuProductPalette>(), nlohmann::json::exception);
}

TEST(DovuColor, IgnoresTheTopByteAndKeepsTheOpacity) {
    EXPECT_EQ(dovuColor(0xFF1F4A5C, 0.4), dovuColor(0x1F4A5C, 0.4));
    const auto color = dovuColor(0x1F4A5C, 0.4);
    EXPECT_DOUBLE_EQ(color.red, 0x1F / 255.0);
    EXPECT_DOUBLE_EQ(color.green, 0x4A / 255.0);
    EXPECT_DOUBLE_EQ(color.blue, 0x5C / 255.0);
    EXPECT_DOUBLE_EQ(color.alpha, 0.4);
}

TEST(DovuProductPalette, RGBStopsMatchTheGroundStops) {
    const auto& abyss = rgbStops(DovuProductPalette::deepAbyss);
    EXPECT_EQ(abyss[0], (DovuRGB{0.122, 0.290, 0.361}));
    EXPECT_EQ(abyss[1], (DovuRGB{0.082, 0.204, 0.271}));
    EXPECT_EQ(abyss[2], (DovuRGB{0.047, 0.122, 0.169}));
    EXPECT_EQ(&rgbStops(DovuProductPalette::deepAbyss), &abyss);
    for (auto palette : allProductPalettes) {
        SCOPED_TRACE(std::string(rawValue(palette)));
        const auto ground = groundStops(palette);
        const platform::ui::Color colors[] = {ground.topLeft, ground.middle, ground.bottomRight};
        for (int index = 0; index < 3; ++index) {
            EXPECT_NEAR(rgbStops(palette)[index].red, colors[index].red, 0.0005);
            EXPECT_NEAR(rgbStops(palette)[index].green, colors[index].green, 0.0005);
            EXPECT_NEAR(rgbStops(palette)[index].blue, colors[index].blue, 0.0005);
            EXPECT_EQ(colors[index].alpha, 1);
        }
    }
}

TEST(DovuProductPalette, AccentsMatchTheGlassAccents) {
    EXPECT_EQ(accentColor(DovuProductPalette::deepViolet), DovuGlassTokens::accentViolet);
    EXPECT_EQ(accentColor(DovuProductPalette::deepCyan), DovuGlassTokens::accentCyan);
    EXPECT_EQ(accentColor(DovuProductPalette::deepAbyss), dovuColor(0x66D9EF));
}

TEST(DovuProductPalette, BackdropColoursRunFromDarkToBright) {
    auto luminance = [](platform::ui::Color color) { return color.red + color.green + color.blue; };
    for (auto palette : allProductPalettes) {
        SCOPED_TRACE(std::string(rawValue(palette)));
        const auto backdrop = atmospherePalette(palette);
        EXPECT_LT(luminance(backdrop.abyss()), luminance(backdrop.shadow()));
        EXPECT_LT(luminance(backdrop.shadow()), luminance(backdrop.secondaryBloom()));
        EXPECT_LT(luminance(backdrop.primaryBloom()), luminance(backdrop.ambientLift()));
    }
    EXPECT_EQ(atmospherePalette(DovuProductPalette::deepAbyss),
              (DovuAtmospherePalette{0x040E15, 0x091D2B, 0x166A87, 0x125475, 0x2E8FAD}));
    EXPECT_EQ(defaultAtmosphere(DovuProductPalette::deepCobalt), DovuBackgroundAtmosphere::cornerSanctuary);
    EXPECT_EQ(defaultAtmosphere(DovuProductPalette::deepAbyss), DovuBackgroundAtmosphere::horizonDrift);
}

TEST(DovuAtmospherePalette, OneDifferentFieldMakesItUnequal) {
    const DovuAtmospherePalette base{1, 2, 3, 4, 5};
    EXPECT_NE(base, (DovuAtmospherePalette{9, 2, 3, 4, 5}));
    EXPECT_NE(base, (DovuAtmospherePalette{1, 2, 3, 4, 9}));
    EXPECT_EQ(base, (DovuAtmospherePalette{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace dovu
