#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetEditorBlock.hpp"

#include "Platform/UI/Controls/ProgressView.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using namespace platform::ui;
namespace parts = DovuCreditsViewParts;

View DovuAppBudgetEditorBlock::body() const {
    const auto t = [this](const char* en, const char* tr) { return dovuText(en, tr, std::nullopt, language); };
    auto ui = uiState;
    const bool expanded = ui->isExpanded();
    const auto budget = state.currentAppBudget;
    const auto header = Button(HStack(Spacing{6},
                                      {
                                          Symbol(expanded ? "chevron.down" : "chevron.right")
                                              .font(Font::system(10, Weight::semibold))
                                              .foreground(DovuGlassTokens::textSecondary),
                                          Text(t("App Spending Caps", "Uygulama Harcama Limitleri"))
                                              .font(Font::system(11.5, Weight::semibold))
                                              .foreground(DovuGlassTokens::textPrimary),
                                          Spacer(),
                                          Text(expanded ? t("Hide", "Gizle") : t("Edit", "Düzenle"))
                                              .font(Font::system(11, Weight::medium))
                                              .foreground(DovuGlassTokens::textSecondary),
                                      })
                                   .contentShape(Rectangle()),
                               [ui, budget] { ui->toggleExpanded(budget); })
                            .buttonStyle(plainButtonStyle())
                            .testId("caps-header");
    if (!expanded) {
        return VStack(HAlign::leading, Spacing{8}, {header}).observing(ui->changed());
    }
    const auto column = [&](const std::string& label, const std::string& text,
                            std::function<void(const std::string&)> onChange, const char* id) {
        TextFieldOptions options;
        options.placeholder = t("Unlimited", "Limitsiz");
        return VStack(
            HAlign::leading, Spacing{3},
            {
                Text(label).font(Font::system(10.5, Weight::medium)).foreground(DovuGlassTokens::textSecondary),
                dovuGlassInputField(TextField(text, std::move(onChange), options).testId(id), 8, 8, 5),
            });
    };
    const bool saving = state.isSavingBudget;
    const bool hasCaps = budget && ((budget->dailyLimitCredits && *budget->dailyLimitCredits > 0) ||
                                    (budget->monthlyLimitCredits && *budget->monthlyLimitCredits > 0));
    const auto lang = language;
    auto save = actions.saveAppBudget;
    auto clear = actions.deleteAppBudget;
    std::optional<std::pair<std::string, Color>> message;
    if (ui->validationError()) {
        message = {*ui->validationError(), DovuGlassTokens::danger};
    } else if (ui->savedNotice()) {
        message = {*ui->savedNotice(), DovuGlassTokens::success};
    }
    const auto form =
        VStack(HAlign::leading, Spacing{8},
               {
                   HStack(Spacing{8},
                          {
                              column(
                                  t("Daily Cap (cr)", "Günlük Limit (kr)"), ui->dailyLimitText(),
                                  [ui](const std::string& text) { ui->setDailyLimitText(text); }, "daily-cap"),
                              column(
                                  t("Monthly Cap (cr)", "Aylık Limit (kr)"), ui->monthlyLimitText(),
                                  [ui](const std::string& text) { ui->setMonthlyLimitText(text); }, "monthly-cap"),
                          }),
                   If(message.has_value(),
                      [&] { return Text(message->first).font(Font::system(11)).foreground(message->second); }),
                   HStack(Spacing{8},
                          {
                              parts::disabling(
                                  Button(HStack(Spacing{5},
                                                {
                                                    If(saving,
                                                       [] { return ProgressView(std::nullopt, ControlSize::mini); }),
                                                    Text(t("Save Caps", "Limitleri Kaydet")),
                                                }),
                                         [ui, saving, lang, save] { ui->saveCaps(saving, lang, save); })
                                      .buttonStyle(DovuPrimaryButtonStyle())
                                      .testId("save-caps"),
                                  saving),
                              If(hasCaps,
                                 [&] {
                                     return parts::disabling(Button(Text(t("Clear", "Kaldır")),
                                                                    [ui, lang, clear] { ui->clearCaps(lang, clear); })
                                                                 .buttonStyle(DovuGlassButtonStyle(false))
                                                                 .testId("clear-caps"),
                                                             saving);
                                 }),
                          }),
               })
            .padding(10)
            .background(RoundedRectangle(10).fill(DovuGlassTokens::surface1))
            .overlay(RoundedRectangle(10).strokeBorder(DovuGlassTokens::borderSubtle, 1));
    return VStack(HAlign::leading, Spacing{8}, {header, form}).observing(ui->changed());
}

} // namespace dovu
