#include "ViruVor/UI/Feedback/DovuFeedbackSheet.hpp"

#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Backgrounds/DovuGroundBackground.hpp"
#include "ViruVor/Design/Brand/DovuBrandMark.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using namespace platform::ui;
using StatePtr = std::shared_ptr<DovuFeedbackSheetState>;

namespace {

// Made on first placement; the empty initial value is what every placement starts from.
struct SheetStateHolder {
    mutable StatePtr state;
    bool operator==(const SheetStateHolder& other) const { return state == other.state; }
};

const Font caption = Font::system(11);
const Font captionSemibold = Font::system(11, Weight::semibold);
const Font caption2 = Font::system(10);

View label(const std::string& title, const char* symbol) {
    return HStack(VAlign::center, Spacing{5}, {Symbol(symbol), Text(title)});
}

View prominentButton(View labelView, Color tint, std::function<void()> action, bool disabled) {
    return Button(std::move(labelView), disabled ? std::function<void()>() : std::move(action))
        .buttonStyle([tint, disabled](const View& content, bool pressed) {
            const auto shape = RoundedRectangle(7);
            return content.foreground(Color::white)
                .background(shape.fill(tint.opacity(disabled ? 0.4 : (pressed ? 0.75 : 0.9))))
                .contentShape(shape);
        });
}

} // namespace

std::string DovuFeedbackSheet::text(const char* en, const char* tr) const {
    return dovuText(en, tr, std::nullopt, language);
}

View DovuFeedbackSheet::header() const {
    const auto identity = DovuAppIdentities::resolve(appName);
    const auto style = identity ? DovuBrandMarkStyle::app(*identity) : DovuBrandMarkStyle::currentApp();
    std::vector<View> row{
        DovuBrandMark{28, style}.body(),
        VStack(HAlign::leading, Spacing{4},
               {
                   Text(text("We continuously improve our programs by listening to you",
                             "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz"))
                       .font(Font::system(16, Weight::bold))
                       .foreground(Color::white),
                   Text(dovuText("Spotted a bug in " + appName +
                                     ", have a feature wish, or a new app idea? Share your email and an optional "
                                     "screenshot.",
                                 appName + " içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program "
                                           "fikriniz mi var? E-postanız ve ekran görüntüsüyle bize yazın.",
                                 std::nullopt, language))
                       .font(caption)
                       .foreground(DovuGlassTokens::textSecondary),
               }),
        Spacer(),
    };
    if (onClose) {
        row.push_back(
            Button(Symbol("xmark.circle.fill").font(Font::system(18)).foreground(DovuGlassTokens::textSecondary),
                   onClose)
                .buttonStyle(plainButtonStyle())
                .keyboardShortcut(KeyboardShortcut{"escape"}, onClose));
    }
    return HStack(VAlign::top, Spacing{12}, std::move(row));
}

View DovuFeedbackSheet::kindCard(const StatePtr& state) const {
    const auto accent = accentColor(palette);
    std::vector<View> chips;
    for (const auto kind : allFeedbackKinds) {
        const bool selected = state->kind == kind;
        const auto shape = RoundedRectangle(10);
        chips.push_back(
            Button(HStack(VAlign::center, Spacing{8},
                          {
                              Symbol(std::string(symbolName(kind)))
                                  .font(Font::system(13))
                                  .foreground(selected ? accent : DovuGlassTokens::textSecondary),
                              Text(title(kind, language))
                                  .font(Font::system(11, selected ? Weight::semibold : Weight::medium))
                                  .foreground(Color::white),
                              Spacer(),
                          })
                       .padding(Edges::horizontal, 10)
                       .padding(Edges::vertical, 8)
                       .background(shape.fill(selected ? DovuGlassTokens::surface3 : DovuGlassTokens::surface1))
                       .overlay(shape.strokeBorder(selected ? accent.opacity(0.85) : DovuGlassTokens::borderSubtle, 1)),
                   [state, kind] { state->chooseKind(kind); })
                .buttonStyle(plainButtonStyle()));
    }
    return DovuGlassCard{14, 14,
                         VStack(HAlign::leading, Spacing{10},
                                {
                                    Text(text("What is this about?", "Konu türü"))
                                        .font(captionSemibold)
                                        .foreground(DovuGlassTokens::textSecondary),
                                    LazyVGrid({GridItem::flexible(), GridItem::flexible()}, HAlign::center, Spacing{8},
                                              LazyContent::of(std::move(chips))),
                                })}
        .body();
}

View DovuFeedbackSheet::fieldsCard(const StatePtr& state) const {
    const auto column = [](const std::string& title, View input) {
        return VStack(HAlign::leading, Spacing{4},
                      {Text(title).font(captionSemibold).foreground(DovuGlassTokens::textSecondary), std::move(input)});
    };
    const auto field = [&](std::string DovuFeedbackSheetState::*member, std::string placeholder) {
        TextFieldOptions options;
        options.placeholder = std::move(placeholder);
        return dovuGlassInputField(TextField(
            *state.*member, [state, member](const std::string& typed) { state->setText(member, typed); }, options));
    };
    TextFieldOptions editorOptions;
    editorOptions.style.font = Font::system(13);
    const auto editorShape = RoundedRectangle(8);
    const auto editor =
        TextEditor(
            state->message,
            [state](const std::string& typed) { state->setText(&DovuFeedbackSheetState::message, typed); },
            editorOptions)
            .padding(6)
            .frame(Frame{.minHeight = 105})
            .background(editorShape.fill(DovuGlassTokens::surface1))
            .overlay(editorShape.strokeBorder(DovuGlassTokens::borderSubtle, 1));
    return DovuGlassCard{
        14, 14,
        VStack(
            HAlign::leading, Spacing{12},
            {
                HStack(VAlign::center, Spacing{10},
                       {
                           column(text("Your Email *", "E-posta Adresiniz *"),
                                  field(&DovuFeedbackSheetState::email, text("you@example.com", "adiniz@ornek.com"))),
                           column(text("Name (optional)", "Adınız (opsiyonel)"),
                                  field(&DovuFeedbackSheetState::senderName, text("Optional", "Opsiyonel"))),
                       }),
                column(text("Short Title *", "Kısa Başlık *"),
                       field(&DovuFeedbackSheetState::subject,
                             text("Summarize in one line…", "Konuyu tek cümlede özetleyin…"))),
                column(text("Details *", "Detaylar / Fikriniz *"), editor),
            })}
        .body();
}

View DovuFeedbackSheet::screenshotsCard(const StatePtr& state) const {
    std::vector<View> thumbnails;
    for (const auto& screenshot : state->screenshots) {
        const auto image = services->decodeImage ? services->decodeImage(screenshot.data) : std::nullopt;
        thumbnails.push_back(
            VStack(HAlign::leading, Spacing{4},
                   {
                       If(image.has_value(),
                          [&] {
                              return Image(*image)
                                  .resizable()
                                  .aspectRatio(ContentMode::fill)
                                  .frame(Width{112}, Height{68})
                                  .clip(RoundedRectangle(8));
                          }),
                       HStack(VAlign::center, Spacing{4},
                              {
                                  Text(screenshot.formattedSize())
                                      .font(Font::system(10, Weight::regular, FontDesign::monospaced))
                                      .foreground(DovuGlassTokens::textMuted),
                                  Spacer(),
                                  Button(Symbol("xmark.circle.fill").font(caption).foreground(DovuGlassTokens::danger),
                                         [state, id = screenshot.id] { state->removeScreenshot(id); })
                                      .buttonStyle(plainButtonStyle()),
                              }),
                   })
                .padding(6)
                .frame(Width{124})
                .background(RoundedRectangle(10).fill(DovuGlassTokens::surface1)));
    }
    const auto language = this->language;
    return DovuGlassCard{
        14, 14,
        VStack(
            HAlign::leading, Spacing{10},
            {
                HStack(VAlign::center,
                       {
                           label(text("Screenshots (optional, up to 5)", "Ekran Görüntüleri (opsiyonel, en fazla 5)"),
                                 "photo.on.rectangle.angled")
                               .font(captionSemibold)
                               .foreground(Color::white),
                           Spacer(),
                           Button(label(text("Paste Clipboard", "Panodan Yapıştır"), "doc.on.clipboard").font(caption),
                                  [state, language] { state->pasteFromClipboard(language); })
                               .buttonStyle(DovuGlassButtonStyle(false)),
                           Button(label(text("Choose Image…", "Görsel Seç…"), "plus.circle").font(caption),
                                  [state] { state->pickScreenshotsFromDisk(); })
                               .buttonStyle(DovuGlassButtonStyle(false)),
                       }),
                If(state->statusHint.has_value(),
                   [&] { return Text(*state->statusHint).font(caption2).foreground(DovuGlassTokens::textSecondary); }),
                If(!thumbnails.empty(),
                   [&] {
                       return ScrollView(HStack(VAlign::center, Spacing{10}, std::move(thumbnails)), Axis::horizontal,
                                         false);
                   }),
            })}
        .body();
}

View DovuFeedbackSheet::actionRow(const StatePtr& state) const {
    const auto accent = accentColor(palette);
    const bool sending = state->isSubmitting;
    return HStack(VAlign::center, Spacing{10},
                  {
                      Button(label(text("Open in Browser", "Tarayıcıda Aç"), "safari").font(caption),
                             [state, context = context()] { state->openInBrowser(context); })
                          .buttonStyle(DovuGlassButtonStyle(false)),
                      Spacer(),
                      Text(appName + " v" + version.shortVersion)
                          .font(Font::system(10, Weight::regular, FontDesign::monospaced))
                          .foreground(DovuGlassTokens::textMuted),
                      prominentButton(
                          HStack(VAlign::center, Spacing{6},
                                 {
                                     If(sending, [] { return ProgressView(std::nullopt, ControlSize::small); }),
                                     Text(sending ? text("Sending…", "Gönderiliyor…")
                                                  : text("Send Feedback", "Geri Bildirimi Gönder"))
                                         .font(Font::system(12, Weight::semibold)),
                                 })
                              .padding(Edges::horizontal, 14)
                              .padding(Edges::vertical, 7),
                          accent, [state, context = context()] { state->submitFeedback(context); }, sending),
                  });
}

View DovuFeedbackSheet::form(const StatePtr& state) const {
    return VStack(
        HAlign::leading, Spacing{14},
        {
            kindCard(state),
            fieldsCard(state),
            screenshotsCard(state),
            If(state->errorMessage.has_value(),
               [&] {
                   return HStack(VAlign::center, Spacing{8},
                                 {
                                     Symbol("exclamationmark.triangle.fill").foreground(DovuGlassTokens::warning),
                                     Text(*state->errorMessage).font(caption).foreground(Color::white),
                                     Spacer(),
                                 })
                       .padding(10)
                       .background(RoundedRectangle(10).fill(DovuGlassTokens::danger.opacity(0.22)));
               }),
            actionRow(state),
        });
}

View DovuFeedbackSheet::receiptCard(const StatePtr& state) const {
    const auto& receipt = *state->receipt;
    std::vector<View> closing{
        Button(Text(text("Send Another Note", "Yeni Bildirim Gönder")).font(caption),
               [state] { state->sendAnotherNote(); })
            .buttonStyle(DovuGlassButtonStyle(false)),
        Spacer(),
    };
    if (onClose) {
        closing.push_back(
            prominentButton(Text(text("Done", "Tamam")).padding(Edges::horizontal, 12).padding(Edges::vertical, 5),
                            accentColor(palette), onClose, false));
    }
    return DovuGlassCard{
        20, 14,
        VStack(HAlign::leading, Spacing{12},
               {
                   HStack(VAlign::center, Spacing{8},
                          {
                              Symbol("checkmark.seal.fill").font(Font::system(22)).foreground(DovuGlassTokens::success),
                              Text(text("Thank you for sharing!", "Zaman ayırıp yazdığınız için teşekkürler!"))
                                  .font(Font::system(13, Weight::semibold))
                                  .foreground(Color::white),
                          }),
                   Text(receipt.message).font(Font::system(12)).foreground(DovuGlassTokens::textSecondary),
                   HStack(VAlign::center, Spacing{10},
                          {
                              Text(text("Reference", "Takip Kodu") + ": " + receipt.referenceCode)
                                  .font(Font::system(11, Weight::bold, FontDesign::monospaced))
                                  .padding(Edges::horizontal, 10)
                                  .padding(Edges::vertical, 5)
                                  .background(RoundedRectangle(8).fill(DovuGlassTokens::surface2)),
                              If(receipt.attachmentsCount >= 1,
                                 [&] {
                                     return Text("\U0001F4F7 " + std::to_string(receipt.attachmentsCount))
                                         .font(caption)
                                         .foreground(DovuGlassTokens::textSecondary);
                                 }),
                          }),
                   HStack(VAlign::center, std::move(closing)).padding(Edges::top, 4),
               })}
        .body();
}

View DovuFeedbackSheet::content(const StatePtr& state) const {
    const bool rightToLeft =
        language == DovuLanguage::ar || language == DovuLanguage::fa || language == DovuLanguage::he;
    return ZStack({
                      DovuGroundBackground(palette).body(),
                      ScrollView(VStack(HAlign::leading, Spacing{16},
                                        {header(), state->receipt ? receiptCard(state) : form(state)})
                                     .padding(20)),
                  })
        .frame(Frame{.minWidth = 560, .maxWidth = infinity, .minHeight = 540, .maxHeight = infinity})
        .layoutDirection(rightToLeft ? LayoutDirection::rightToLeft : LayoutDirection::leftToRight)
        .observing(state->changed());
}

View DovuFeedbackSheet::body() const {
    return WithState(SheetStateHolder{}, [sheet = *this](State<SheetStateHolder> holder) {
        if (!holder->state) {
            holder->state = std::make_shared<DovuFeedbackSheetState>(*sheet.services);
        }
        return sheet.content(holder->state);
    });
}

} // namespace dovu
