#include "ViruVor/UI/AIAndCreditsViews/DovuAIUnifiedSettingsCard.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "Platform/UI/Controls/ProgressView.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetEditorBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetSummaryBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuModelSelection.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedCatalogBuilder.hpp"

#include <cmath>
#include <limits>

namespace dovu {

using namespace platform::ui;
namespace parts = DovuCreditsViewParts;
namespace tokens = DovuGlassTokens;

namespace {

std::function<void()> guarded(const std::function<void()>& action) {
    return [action] {
        if (action) {
            action();
        }
    };
}

View divider() {
    return Rectangle().fill(tokens::borderSubtle).frame(Height{1});
}

View chip(const std::string& text, Color tint) {
    return Text(text)
        .font(Font::system(10, Weight::medium))
        .foreground(tint)
        .padding(Edges::horizontal, 6)
        .padding(Edges::vertical, 2)
        .background(Capsule().fill(tint.opacity(0.14)));
}

View disclosureCard(const std::string& title, bool expanded, std::function<void()> toggle,
                    const std::function<View()>& content, const std::string& id) {
    std::vector<View> items;
    items.push_back(Button(HStack(Spacing{7},
                                  {
                                      Symbol(expanded ? "chevron.down" : "chevron.right")
                                          .font(Font::system(10.5, Weight::semibold))
                                          .foreground(tokens::textSecondary)
                                          .frame(Width{12}),
                                      Text(title)
                                          .font(Font::system(12, Weight::semibold))
                                          .foreground(expanded ? tokens::textPrimary : tokens::textSecondary),
                                      Spacer(),
                                  })
                               .contentShape(Rectangle()),
                           std::move(toggle))
                        .buttonStyle(plainButtonStyle())
                        .testId(id));
    if (expanded) {
        items.push_back(content());
    }
    return DovuGlassCard{12, 14, VStack(HAlign::leading, Spacing{expanded ? 12.0 : 0.0}, std::move(items))}.body();
}

std::string_view defaultModelOf(DovuAIProvider provider) {
    return provider.defaultModel();
}

} // namespace

DovuLanguage DovuAIUnifiedSettingsCard::language() const {
    if (uiState) {
        (void)uiState->languageRevision();
    }
    return languageOverride.value_or(DovuLanguage::current());
}

std::string DovuAIUnifiedSettingsCard::t(const std::string& en, const std::string& tr) const {
    return dovuText(en, tr, std::nullopt, language());
}

std::vector<DovuUnifiedModelRowItem> DovuAIUnifiedSettingsCard::rows() const {
    return DovuUnifiedCatalogBuilder::buildRows(catalog.document, catalog.discoveredLocalModels, language(),
                                                hostRamGB.value_or(DovuUnifiedCatalogBuilder::hostRamGB()));
}

void DovuAIUnifiedSettingsCard::applyModelSelection(const DovuUnifiedModelRowItem& row) const {
    const auto outcome = DovuModelSelection::select(row, config, catalog.document, gatewayBaseURL, hasSavedAPIKey);
    switch (outcome.kind) {
    case DovuModelSelectionOutcome::Kind::apply:
        if (uiState) {
            uiState->update([](auto& state) { state.pendingHostChange.reset(); });
        }
        if (onConfigChange) {
            onConfigChange(outcome.config);
        }
        break;
    case DovuModelSelectionOutcome::Kind::confirmHost:
        if (uiState) {
            uiState->update([&outcome](auto& state) { state.pendingHostChange = outcome.config; });
        }
        break;
    }
}

void DovuAIUnifiedSettingsCard::selectProvider(DovuAIProvider provider) const {
    const auto endpoint = provider == DovuAIProvider::ruvazevuCredits
                              ? DovuModelSelection::gatewayChatEndpoint(gatewayBaseURL)
                              : provider.defaultEndpoint();
    if (onConfigChange) {
        onConfigChange(DovuAIConfig{provider, endpoint, std::string(defaultModelOf(provider))});
    }
    if (!uiState) {
        return;
    }
    const bool hasLocal = !catalog.discoveredLocalModels.empty();
    uiState->update([provider, hasLocal](auto& state) {
        state.apiKey.feedback.reset();
        state.pendingHostChange.reset();
        switch (provider) {
        case DovuAIProvider::openAI:
            state.selectedCategory = DovuAIModelFilterCategory::cloud;
            break;
        case DovuAIProvider::ruvazevuCredits:
            state.selectedCategory = DovuAIModelFilterCategory::ruvazevu;
            break;
        case DovuAIProvider::ollamaLocal:
            state.selectedCategory = hasLocal ? DovuAIModelFilterCategory::installed : DovuAIModelFilterCategory::local;
            break;
        }
    });
}

View DovuAIUnifiedSettingsCard::creditsAndBudgetCard(DovuLanguage lang) const {
    auto ui = uiState;
    std::vector<View> header{
        Circle().fill(parts::healthColor(credits.healthStatus)).frame(Width{9}, Height{9}),
        Text(t("1. Ruvazevu Account (Easiest Way)", "1. Ruvazevu Hesabı (En Kolay Yol)"))
            .font(Font::system(13.5, Weight::bold))
            .foreground(tokens::textPrimary),
        Spacer(),
    };
    if (credits.isSignedIn) {
        header.push_back(parts::disabling(
            Button(If(
                       credits.isRefreshing, [] { return ProgressView(std::nullopt, ControlSize::mini); },
                       [&] {
                           return HStack(Spacing{5}, {Symbol("arrow.clockwise"), Text(t("Refresh", "Yenile"))})
                               .font(Font::system(11.5, Weight::medium));
                       }),
                   guarded(creditsActions.refresh))
                .buttonStyle(DovuGlassButtonStyle(false)),
            credits.isRefreshing));
    } else {
        header.push_back(Text(t("Not connected", "Bağlı değil"))
                             .font(Font::system(11, Weight::medium))
                             .foreground(tokens::textSecondary)
                             .padding(Edges::horizontal, 9)
                             .padding(Edges::vertical, 3)
                             .background(Capsule().fill(tokens::surface2)));
    }
    std::vector<View> items{HStack(Spacing{8}, std::move(header))};
    if (credits.isConnected()) {
        ui->signIn = DovuCreditsAuthUIState::create();
        const auto& profile = *credits.profile;
        const bool hasEmail = profile.email && !profile.email->empty();
        std::vector<View> buttons;
        const auto topUp = creditsActions.openTopUpPage;
        const auto budgets = creditsActions.openBudgetsPage;
        buttons.push_back(Button(Text(t("Top Up ↗", "Kredi Yükle ↗")), [topUp, lang] {
                              if (topUp) {
                                  topUp(lang);
                              }
                          }).buttonStyle(DovuPrimaryButtonStyle()));
        if (credits.channel != DovuDistributionChannel::appStore) {
            buttons.push_back(Button(Text(t("Spending ↗", "Harcama Özeti ↗")), [budgets, lang] {
                                  if (budgets) {
                                      budgets(lang);
                                  }
                              }).buttonStyle(DovuGlassButtonStyle(false)));
        }
        buttons.push_back(Button(Text(t("Sign Out", "Çıkış")), guarded(creditsActions.signOut))
                              .buttonStyle(DovuGlassButtonStyle(false)));
        items.push_back(HStack(
            Spacing{12},
            {
                VStack(
                    HAlign::leading, Spacing{3},
                    {
                        HStack(VAlign::firstTextBaseline, Spacing{8},
                               {
                                   Text(parts::balanceText(profile, lang))
                                       .font(Font::system(21, Weight::bold, FontDesign::rounded).monospacedDigit())
                                       .foreground(tokens::textPrimary),
                                   Text(parts::dollarText(profile.availableMicros))
                                       .font(Font::system(12).monospacedDigit())
                                       .foreground(tokens::textSecondary),
                               }),
                        If(hasEmail,
                           [&] {
                               return Text(*profile.email).font(Font::system(11.5)).foreground(tokens::textSecondary);
                           }),
                    }),
                Spacer(),
                CustomLayout(std::make_shared<DovuFlowLayout>(6, 6), std::move(buttons)),
            }));
        if (!credits.budgetWarnings.empty() || credits.currentAppBudget) {
            items.push_back(divider());
            items.push_back(DovuAppBudgetSummaryBlock{credits.currentAppName, credits.currentAppBudget,
                                                      credits.budgetWarnings, lang}
                                .body());
        }
        const bool open = ui->showBudgetEditor;
        items.push_back(
            Button(HStack(Spacing{5},
                          {
                              Symbol(open ? "chevron.down" : "chevron.right")
                                  .font(Font::system(9.5, Weight::semibold))
                                  .foreground(tokens::textMuted),
                              Text(t("Spending limits & low-balance alerts", "Harcama limiti ve düşük bakiye uyarısı"))
                                  .font(Font::system(11.5, Weight::medium))
                                  .foreground(tokens::textSecondary),
                              Spacer(),
                          })
                       .contentShape(Rectangle()),
                   [ui] { ui->update([](auto& state) { state.showBudgetEditor = !state.showBudgetEditor; }); })
                .buttonStyle(plainButtonStyle())
                .testId("spending-limits"));
        if (open) {
            items.push_back(DovuAppBudgetEditorBlock{credits, creditsActions, ui->budgetEditor, lang}.body());
        }
    } else {
        items.push_back(Text(t("Use all AI models right away with one account — no API keys or technical setup needed.",
                               "API anahtarı veya teknik kurulum gerekmeden tek hesapla tüm AI modellerini hemen "
                               "kullanın."))
                            .font(Font::system(12))
                            .foreground(tokens::textSecondary)
                            .fixedSize(Axes::vertical));
        items.push_back(DovuCreditsAuthBlock{credits, creditsActions, ui->signIn, accentColor, lang, false}.body());
    }
    items.push_back(parts::errorBanner(credits.lastError, 9));
    return DovuGlassCard{16, 14, VStack(HAlign::leading, Spacing{12}, std::move(items))}.body();
}

View DovuAIUnifiedSettingsCard::quickPicksCard(const std::vector<DovuUnifiedModelRowItem>& rows, DovuLanguage) const {
    const auto picks = DovuModelSelection::quickPicks(rows);
    const auto tile = [&](const std::string& title, const std::string& badge, Color tint,
                          const std::string& description, const DovuUnifiedModelRowItem& row) {
        const bool selected = DovuModelSelection::isRowSelected(row, config.model);
        const Color badgeColour = selected ? tokens::success : tint;
        const auto card = *this;
        return Button(
                   VStack(HAlign::leading, Spacing{5},
                          {
                              HStack(Spacing{6},
                                     {
                                         Text(title)
                                             .font(Font::system(12.5, Weight::semibold))
                                             .foreground(tokens::textPrimary)
                                             .lineLimit(1),
                                         Spacer(4),
                                         Text(selected ? "✓ " + t("Selected", "Seçili") : badge)
                                             .font(Font::system(10, Weight::semibold))
                                             .foreground(badgeColour)
                                             .padding(Edges::horizontal, 6.5)
                                             .padding(Edges::vertical, 2)
                                             .background(Capsule().fill(badgeColour.opacity(0.15))),
                                     }),
                              Text(description)
                                  .font(Font::system(11))
                                  .foreground(tokens::textSecondary)
                                  .lineLimit(2)
                                  .fixedSize(Axes::vertical),
                              Text(row.displayName)
                                  .font(Font::system(10.5, Weight::medium))
                                  .foreground(tokens::textMuted)
                                  .lineLimit(1),
                          })
                       .padding(11)
                       .frame(Frame{.maxWidth = std::numeric_limits<double>::infinity(),
                                    .minHeight = 84,
                                    .alignment = Alignment::topLeading})
                       .background(RoundedRectangle(11).fill(selected ? accentColor.opacity(0.16) : tokens::surface1))
                       .overlay(RoundedRectangle(11).strokeBorder(
                           selected ? accentColor.opacity(0.8) : tokens::borderSubtle, 1))
                       .contentShape(RoundedRectangle(11)),
                   [card, row] { card.applyModelSelection(row); })
            .buttonStyle(plainButtonStyle())
            .testId("tile-" + row.id);
    };
    std::vector<View> tiles;
    if (picks.automatic) {
        tiles.push_back(tile(t("Auto", "Otomatik"), t("Recommended", "Önerilen"), tokens::success,
                             t("Picks fast models for simple tasks and strong models for complex ones.",
                               "Basit işlerde hızlı, zor işlerde güçlü modeli sizin yerinize kendi seçer."),
                             *picks.automatic));
    }
    if (picks.fastAndEconomical) {
        tiles.push_back(tile(t("Fast & Economical", "Hızlı & Ekonomik"), t("Everyday", "Günlük"), tokens::accentCyan,
                             t("Great for summaries, quick answers, and everyday tasks.",
                               "Özetleme, hızlı yanıtlar ve günlük kullanım için ideal."),
                             *picks.fastAndEconomical));
    }
    if (picks.mostCapable) {
        tiles.push_back(tile(t("Most Capable", "En Güçlü"), t("Detailed", "Detaylı"), accentColor,
                             t("Best for deep analysis, coding, and complex multi-step work.",
                               "Detaylı analiz, kodlama ve karmaşık görevler için."),
                             *picks.mostCapable));
    }
    if (picks.freeLocal) {
        const bool installed = picks.freeLocal->isInstalledLocally;
        tiles.push_back(tile(t("Free (Local)", "Ücretsiz (Yerel)"),
                             installed ? t("Ready on Mac", "Mac'te Hazır") : t("Offline", "Çevrimdışı"),
                             tokens::success,
                             installed ? t("Runs right on your Mac with zero credits.",
                                           "Kredi harcamadan doğrudan bilgisayarınızda çalışır.")
                                       : t("Runs free on your Mac when Ollama is open.",
                                           "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır."),
                             *picks.freeLocal));
    }
    std::vector<View> grid;
    for (std::size_t index = 0; index < tiles.size(); index += 2) {
        grid.push_back(HStack(
            VAlign::top, Spacing{8},
            {tiles[index], index + 1 < tiles.size() ? tiles[index + 1] : View(Spacer().frame(Frame::fillWidth()))}));
    }
    const auto active = DovuModelSelection::activeModelName(rows, config.model);
    return DovuGlassCard{
        16, 14,
        VStack(HAlign::leading, Spacing{11},
               {
                   HStack(VAlign::top, Spacing{8},
                          {
                              VStack(HAlign::leading, Spacing{2},
                                     {
                                         Text(t("2. Quick Model Selection", "2. Hızlı Model Seçimi"))
                                             .font(Font::system(13.5, Weight::bold))
                                             .foreground(tokens::textPrimary),
                                         Text(t("Not sure which to pick? Auto selects the best model for each task.",
                                                "Emin değilseniz Otomatik seçeneği sizin için en uygun modeli seçer."))
                                             .font(Font::system(11.5))
                                             .foreground(tokens::textSecondary)
                                             .lineLimit(2)
                                             .fixedSize(Axes::vertical),
                                     }),
                              Spacer(),
                              Text(t("Active", "Aktif") + ": " + active)
                                  .font(Font::system(11, Weight::semibold))
                                  .foreground(accentColor)
                                  .lineLimit(1)
                                  .padding(Edges::horizontal, 9)
                                  .padding(Edges::vertical, 4)
                                  .background(Capsule().fill(accentColor.opacity(0.14)))
                                  .overlay(Capsule().strokeBorder(accentColor.opacity(0.35), 1))
                                  .testId("active-chip"),
                          }),
                   hostConfirmation(),
                   VStack(Spacing{8}, std::move(grid)),
               })}
        .body();
}

View DovuAIUnifiedSettingsCard::hostConfirmation() const {
    auto ui = uiState;
    if (!ui || !ui->pendingHostChange) {
        return Group({});
    }
    const auto proposed = *ui->pendingHostChange;
    const auto url = platform::Url::parse(proposed.endpointURL);
    const std::string host = url ? url->host : proposed.endpointURL;
    auto change = onConfigChange;
    return HStack(VAlign::center, Spacing{8},
                  {
                      Symbol("exclamationmark.triangle.fill").font(Font::system(11)).foreground(tokens::warning),
                      Text(t("Send your saved API key to " + host + "?",
                             "Kayıtlı API anahtarınız " + host + " adresine gönderilsin mi?"))
                          .font(Font::system(11.5))
                          .foreground(tokens::textPrimary)
                          .fixedSize(Axes::vertical),
                      Spacer(),
                      Button(Text(t("Use " + host, host + " kullan")),
                             [ui, change, proposed] {
                                 ui->update([](auto& state) { state.pendingHostChange.reset(); });
                                 if (change) {
                                     change(proposed);
                                 }
                             })
                          .buttonStyle(DovuGlassButtonStyle(true))
                          .testId("confirm-host"),
                      Button(Text(t("Keep Current", "Mevcut Kalsın")),
                             [ui] { ui->update([](auto& state) { state.pendingHostChange.reset(); }); })
                          .buttonStyle(DovuGlassButtonStyle(false))
                          .testId("keep-host"),
                  })
        .padding(9)
        .frame(Frame::fillWidth(Alignment::leading))
        .background(RoundedRectangle(8).fill(tokens::warning.opacity(0.14)))
        .testId("host-confirmation");
}

View DovuAIUnifiedSettingsCard::modelRow(const DovuUnifiedModelRowItem& row, DovuLanguage lang) const {
    const bool selected = DovuModelSelection::isRowSelected(row, config.model);
    std::vector<View> badges{chip(row.tierLabel(lang), row.isLocal ? tokens::success : tokens::textSecondary)};
    if (row.minRamGb && *row.minRamGb > 0) {
        const Color tint = row.ramFit == DovuAIRamFit::comfortable ? tokens::success
                           : row.ramFit == DovuAIRamFit::tight     ? tokens::warning
                           : row.ramFit == DovuAIRamFit::exceeds   ? tokens::danger
                                                                   : tokens::textSecondary;
        badges.push_back(chip(std::to_string(static_cast<long long>(std::round(*row.minRamGb))) + "+ GB RAM", tint));
    } else if (row.localSizeBytes && *row.localSizeBytes >= 1) {
        badges.push_back(chip(DovuCreditsUIFormatter::formatBytes(*row.localSizeBytes), tokens::textSecondary));
    }
    if (row.supportsVision && row.supportsReasoning) {
        badges.push_back(chip(t("Vision & Deep Thinking", "Görsel & Derin Düşünme"), accentColor));
    } else if (row.supportsVision) {
        badges.push_back(chip(t("Vision", "Görsel"), tokens::textSecondary));
    } else if (row.supportsReasoning) {
        badges.push_back(chip(t("Deep Thinking", "Derin Düşünme"), accentColor));
    }
    const auto card = *this;
    return Button(
               VStack(
                   HAlign::leading, Spacing{5},
                   {
                       HStack(
                           Spacing{6},
                           {
                               Text(row.displayName)
                                   .font(Font::system(12, Weight::semibold))
                                   .foreground(tokens::textPrimary)
                                   .lineLimit(1),
                               If(row.isManagedAutoRouter,
                                  [&] { return chip(t("Recommended", "Önerilen"), accentColor); }),
                               If(row.isInstalledLocally,
                                  [&] { return chip(t("Ready on Mac", "Mac'te Hazır"), tokens::success); }),
                               Spacer(4),
                               Text(row.vendor).font(Font::system(10.5, Weight::medium)).foreground(tokens::textMuted),
                               If(selected,
                                  [&] {
                                      return Symbol("checkmark.circle.fill")
                                          .font(Font::system(12))
                                          .foreground(accentColor);
                                  }),
                           }),
                       If(!row.summaryText.empty(),
                          [&] {
                              return Text(row.summaryText)
                                  .font(Font::system(11))
                                  .foreground(tokens::textSecondary)
                                  .lineLimit(2);
                          }),
                       CustomLayout(std::make_shared<DovuFlowLayout>(5, 4), std::move(badges)),
                   })
                   .padding(Edges::horizontal, 10)
                   .padding(Edges::vertical, 8)
                   .frame(Frame::fillWidth(Alignment::leading))
                   .background(RoundedRectangle(9).fill(selected ? tokens::surface3 : tokens::surface1))
                   .overlay(
                       RoundedRectangle(9).strokeBorder(selected ? accentColor.opacity(0.8) : tokens::borderSubtle, 1))
                   .contentShape(RoundedRectangle(9)),
               [card, row] { card.applyModelSelection(row); })
        .buttonStyle(plainButtonStyle())
        .testId("row-" + row.id);
}

View DovuAIUnifiedSettingsCard::allModelsDisclosure(const std::vector<DovuUnifiedModelRowItem>& rows,
                                                    DovuLanguage lang) const {
    auto ui = uiState;
    const auto count = std::to_string(rows.size());
    const auto content = [&]() -> View {
        std::vector<DovuUnifiedModelRowItem> shown;
        for (const auto& row : rows) {
            if (row.matches(ui->selectedCategory, ui->searchQuery)) {
                shown.push_back(row);
            }
        }
        TextFieldOptions options;
        options.placeholder =
            t("Search models (ChatGPT, Claude, Gemini, free…)", "Model ara (ChatGPT, Claude, Gemini, ücretsiz…)");
        std::vector<View> chips;
        for (const auto category : DovuAIModelFilterCategory::allCases()) {
            const bool selected = ui->selectedCategory == category;
            chips.push_back(
                Button(
                    Text(category.title(lang))
                        .font(Font::system(11, Weight::semibold))
                        .foreground(selected ? tokens::textPrimary : tokens::textSecondary)
                        .padding(Edges::horizontal, 9)
                        .padding(Edges::vertical, 4)
                        .background(Capsule().fill(selected ? tokens::surface3 : tokens::surface1))
                        .overlay(Capsule().strokeBorder(selected ? accentColor.opacity(0.7) : tokens::borderSubtle, 1)),
                    [ui, category] { ui->update([category](auto& s) { s.selectedCategory = category; }); })
                    .buttonStyle(plainButtonStyle())
                    .testId("chip-" + std::string(category.rawValue())));
        }
        std::vector<View> list;
        for (const auto& row : shown) {
            list.push_back(modelRow(row, lang).id(row.id));
        }
        return VStack(
            HAlign::leading, Spacing{10},
            {
                HStack(
                    Spacing{6},
                    {
                        Symbol("magnifyingglass").font(Font::system(12)).foreground(tokens::textMuted),
                        TextField(
                            ui->searchQuery,
                            [ui](const std::string& text) { ui->update([&text](auto& s) { s.searchQuery = text; }); },
                            options)
                            .font(Font::system(12))
                            .testId("model-search"),
                        If(!ui->searchQuery.empty(),
                           [&] {
                               return Button(Symbol("xmark.circle.fill")
                                                 .font(Font::system(12))
                                                 .foreground(tokens::textMuted),
                                             [ui] { ui->update([](auto& s) { s.searchQuery.clear(); }); })
                                   .buttonStyle(plainButtonStyle());
                           }),
                    })
                    .padding(Edges::horizontal, 10)
                    .padding(Edges::vertical, 7)
                    .background(RoundedRectangle(9).fill(tokens::surface2))
                    .overlay(RoundedRectangle(9).strokeBorder(tokens::borderSubtle, 1)),
                CustomLayout(std::make_shared<DovuFlowLayout>(6, 6), std::move(chips)),
                If(
                    shown.empty(),
                    [&] {
                        return Text(t("No models match this filter.", "Bu filtreyle eşleşen model bulunamadı."))
                            .font(Font::system(11.5))
                            .foreground(tokens::textMuted)
                            .padding(Edges::vertical, 12);
                    },
                    [&] { return VStack(Spacing{6}, std::move(list)).padding(Edges::vertical, 2); }),
            });
    };
    return disclosureCard(
        t("Browse & search all models (" + count + " models)", "Tüm modelleri gör ve ara (" + count + " model)"),
        ui->showAllModels, [ui] { ui->update([](auto& s) { s.showAllModels = !s.showAllModels; }); }, content,
        "all-models");
}

View DovuAIUnifiedSettingsCard::ownKeyAndProviderDisclosure() const {
    auto ui = uiState;
    const auto lang = language();
    const auto content = [&]() -> View {
        const auto card = *this;
        const auto tile = [&](DovuAIProvider provider, const std::string& title, const std::string& subtitle,
                              const char* icon) {
            const bool selected = config.provider == provider;
            return Button(
                       VStack(
                           HAlign::leading, Spacing{4},
                           {
                               HStack(Spacing{6},
                                      {
                                          Symbol(icon)
                                              .font(Font::system(12, Weight::semibold))
                                              .foreground(selected ? accentColor : tokens::textSecondary),
                                          Spacer(),
                                          If(selected,
                                             [&] {
                                                 return Symbol("checkmark.circle.fill")
                                                     .font(Font::system(12))
                                                     .foreground(accentColor);
                                             }),
                                      }),
                               Text(title)
                                   .font(Font::system(12, Weight::semibold))
                                   .foreground(tokens::textPrimary)
                                   .lineLimit(1),
                               Text(subtitle).font(Font::system(10.5)).foreground(tokens::textSecondary).lineLimit(1),
                           })
                           .padding(10)
                           .frame(Frame::fillWidth(Alignment::leading))
                           .background(RoundedRectangle(10).fill(selected ? tokens::surface3 : tokens::surface1))
                           .overlay(RoundedRectangle(10).strokeBorder(
                               selected ? accentColor.opacity(0.85) : tokens::borderSubtle, 1))
                           .contentShape(RoundedRectangle(10)),
                       [card, provider] { card.selectProvider(provider); })
                .buttonStyle(plainButtonStyle())
                .testId("provider-" + std::string(provider.rawValue()));
        };
        std::vector<View> items;
        items.push_back(HStack({
            Text(t("Choose whether to use Ruvazevu Credits, your own API key, or local Ollama.",
                   "Ruvazevu kredisi yerine kendi API anahtarınızı veya yerel Ollama motorunu seçebilirsiniz."))
                .font(Font::system(11.5))
                .foreground(tokens::textSecondary),
            Spacer(),
            If(static_cast<bool>(onConnectRezuZove),
               [&] {
                   return Button(
                              HStack(Spacing{5}, {Symbol("bolt.fill"), Text(t("Connect RezuZove", "RezuZove Bağla"))})
                                  .font(Font::system(11.5, Weight::semibold)),
                              guarded(onConnectRezuZove))
                       .buttonStyle(DovuGlassButtonStyle(false));
               }),
        }));
        items.push_back(
            HStack(Spacing{8}, {
                                   tile(DovuAIProvider::ruvazevuCredits, t("Ruvazevu Credits", "Ruvazevu Kredisi"),
                                        credits.channel == DovuDistributionChannel::appStore
                                            ? t("Shared Cloud Wallet", "Ortak Bulut Cüzdanı")
                                            : std::string(parts::portalHost),
                                        "sparkles"),
                                   tile(DovuAIProvider::openAI, t("Own API Key", "Kendi Anahtarım"),
                                        t("OpenAI / Compatible", "OpenAI / Uyumlu"), "key.fill"),
                                   tile(DovuAIProvider::ollamaLocal, t("Local Ollama", "Yerel Ollama"),
                                        t("Free · Offline", "Ücretsiz · Çevrimdışı"), "desktopcomputer"),
                               }));
        if (config.provider == DovuAIProvider::openAI) {
            TextFieldOptions options;
            options.placeholder = hasSavedAPIKey ? t("Saved in the keyring — enter a new key to replace…",
                                                     "Anahtarlıkta kayıtlı — değiştirmek için yeni anahtar girin…")
                                                 : "sk-…";
            auto save = onSaveAPIKey;
            auto clear = onClearAPIKey;
            const auto& entry = ui->apiKey;
            items.push_back(divider());
            items.push_back(VStack(
                HAlign::leading, Spacing{6},
                {
                    HStack({
                        Text(t("API Key (desktop keyring)", "API Anahtarı (masaüstü anahtarlığı)"))
                            .font(Font::system(11.5, Weight::semibold))
                            .foreground(tokens::textSecondary),
                        Spacer(),
                        If(hasSavedAPIKey,
                           [&] {
                               return HStack(Spacing{4}, {Symbol("checkmark.shield.fill"),
                                                          Text(t("Saved securely", "Güvenle kayıtlı"))})
                                   .font(Font::system(11, Weight::medium))
                                   .foreground(tokens::success);
                           }),
                    }),
                    HStack(Spacing{8},
                           {
                               dovuGlassInputField(SecureField(
                                                       entry.input,
                                                       [ui](const std::string& text) {
                                                           ui->update([&text](auto& s) { s.apiKey.input = text; });
                                                       },
                                                       options)
                                                       .testId("api-key-field"),
                                                   9, 10, 7),
                               parts::disabling(
                                   Button(Text(t("Save Key", "Kaydet")),
                                          [ui, save, lang] { ui->update([&](auto& s) { s.apiKey.save(save, lang); }); })
                                       .buttonStyle(DovuPrimaryButtonStyle())
                                       .testId("save-key"),
                                   !entry.canSave()),
                               If(hasSavedAPIKey && static_cast<bool>(onClearAPIKey),
                                  [&] {
                                      return Button(Text(t("Clear", "Temizle")),
                                                    [ui, clear, lang] {
                                                        ui->update([&](auto& s) { s.apiKey.clear(clear, lang); });
                                                    })
                                          .buttonStyle(DovuGlassButtonStyle(false))
                                          .testId("clear-key");
                                  }),
                           }),
                    If(entry.feedback.has_value(),
                       [&] {
                           return Text(entry.feedback->text)
                               .font(Font::system(11))
                               .foreground(entry.feedback->succeeded ? tokens::success : tokens::danger)
                               .testId("key-feedback");
                       }),
                }));
        } else if (config.provider == DovuAIProvider::ruvazevuCredits) {
            const bool signedIn = credits.isSignedIn;
            items.push_back(HStack(
                Spacing{6},
                {
                    Symbol(signedIn ? "checkmark.seal.fill" : "info.circle")
                        .font(Font::system(12))
                        .foreground(signedIn ? tokens::success : accentColor),
                    Text(signedIn ? t("Connected automatically with your Ruvazevu account.",
                                      "Ruvazevu hesabınızla otomatik olarak çalışır.")
                                  : t("Sign in to Ruvazevu above — no separate API key needed.",
                                      "Yukarıdan Ruvazevu hesabınıza giriş yapın — ayrıca API anahtarı gerekmez."))
                        .font(Font::system(11.5))
                        .foreground(tokens::textSecondary),
                }));
        }
        return VStack(HAlign::leading, Spacing{11}, std::move(items));
    };
    return disclosureCard(
        t("Use my own API key / provider (Optional)", "Kendi API anahtarımı kullanmak istiyorum (İsteğe bağlı)"),
        ui->showOwnKeySection, [ui] { ui->update([](auto& s) { s.showOwnKeySection = !s.showOwnKeySection; }); },
        content, "own-key");
}

View DovuAIUnifiedSettingsCard::advancedSettingsDisclosure(const std::vector<DovuUnifiedModelRowItem>& rows) const {
    auto ui = uiState;
    const auto content = [&]() -> View {
        const auto status = catalog.document.catalogVersion + " · " + std::to_string(rows.size()) + " " +
                            t("models", "model") + " · " + std::to_string(catalog.discoveredLocalModels.size()) + " " +
                            t("local installed", "yerel yüklü");
        const bool syncing = catalog.isSyncing;
        const auto refresh = catalog.refresh;
        const auto current = config;
        const auto change = onConfigChange;
        const auto field = [&](const std::string& label, const std::string& value, const std::string& placeholder,
                               std::function<void(const std::string&)> onChange, const char* id) {
            TextFieldOptions options;
            options.placeholder = placeholder;
            return HStack(Spacing{10},
                          {
                              Text(label)
                                  .font(Font::system(11.5, Weight::medium))
                                  .foreground(tokens::textSecondary)
                                  .frame(Width{72}, Alignment::leading),
                              dovuGlassInputField(TextField(value, std::move(onChange), options)
                                                      .font(Font::system(12, Weight::regular, FontDesign::monospaced))
                                                      .testId(id),
                                                  8, 9, 6),
                          });
        };
        return VStack(
            HAlign::leading, Spacing{10},
            {
                HStack(
                    Spacing{8},
                    {
                        Text(status).font(Font::system(11)).foreground(tokens::textSecondary),
                        Spacer(),
                        parts::disabling(
                            Button(HStack(Spacing{5},
                                          {
                                              If(
                                                  syncing, [] { return ProgressView(std::nullopt, ControlSize::mini); },
                                                  [] { return Symbol("arrow.triangle.2.circlepath"); }),
                                              Text(t("Update Model List", "Model Listesini Güncelle")),
                                          }),
                                   [refresh] {
                                       if (refresh) {
                                           refresh(true);
                                       }
                                   })
                                .buttonStyle(DovuGlassButtonStyle(false)),
                            syncing),
                    }),
                divider(),
                VStack(
                    HAlign::leading, Spacing{8},
                    {
                        Text(t("Manual Endpoint & Model Override", "Manuel Uç Nokta & Model Ayarı"))
                            .font(Font::system(11, Weight::semibold))
                            .foreground(tokens::textSecondary),
                        field(
                            t("Endpoint", "Uç Nokta"), config.endpointURL, config.provider.defaultEndpoint(),
                            [current, change](const std::string& text) {
                                auto next = current;
                                next.endpointURL = text;
                                if (change) {
                                    change(next);
                                }
                            },
                            "endpoint-field"),
                        field(
                            t("Model ID", "Model Kimliği"), config.model, std::string(config.provider.defaultModel()),
                            [current, change](const std::string& text) {
                                auto next = current;
                                next.model = text;
                                if (change) {
                                    change(next);
                                }
                            },
                            "model-field"),
                    }),
            });
    };
    return disclosureCard(
        t("Advanced settings (Catalog sync & manual endpoint)",
          "Gelişmiş ayarlar (Katalog güncelleme ve özel uç nokta)"),
        ui->showAdvancedSettings,
        [ui] { ui->update([](auto& s) { s.showAdvancedSettings = !s.showAdvancedSettings; }); }, content, "advanced");
}

View DovuAIUnifiedSettingsCard::body() const {
    const auto lang = language();
    const auto allRows = rows();
    auto refreshIfStale = creditsActions.refreshIfStale;
    auto refreshCatalogue = catalog.refresh;
    return VStack(HAlign::leading, Spacing{12},
                  {
                      creditsAndBudgetCard(lang),
                      quickPicksCard(allRows, lang),
                      allModelsDisclosure(allRows, lang),
                      ownKeyAndProviderDisclosure(),
                      advancedSettingsDisclosure(allRows),
                  })
        .observing(uiState->changed())
        .onAppear([refreshIfStale, refreshCatalogue] {
            if (refreshIfStale) {
                refreshIfStale();
            }
            if (refreshCatalogue) {
                refreshCatalogue(false);
            }
        });
}

} // namespace dovu
