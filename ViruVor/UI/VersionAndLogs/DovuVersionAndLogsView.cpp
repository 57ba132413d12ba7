#include "ViruVor/UI/VersionAndLogs/DovuVersionAndLogsView.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"
#include "Platform/Core/Desktop/Clipboard.hpp"
#include "Platform/Core/Desktop/FileRevealer.hpp"
#include "Platform/UI/Containers/ScrollView.hpp"
#include "Platform/UI/Controls/Picker.hpp"
#include "Platform/UI/State/State.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Backgrounds/DovuGroundBackground.hpp"
#include "ViruVor/Design/Badge/DovuVersionBadge.hpp"
#include "ViruVor/Design/Brand/DovuBrandMark.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuReleaseLogReader.hpp"
#include "ViruVor/UI/Feedback/DovuFeedbackButton.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

namespace dovu {

using namespace platform::ui;
namespace tokens = DovuGlassTokens;

namespace {

Font headline() {
    return Font::system(13, Weight::bold);
}
Font caption() {
    return Font::system(10);
}
Font caption2() {
    return Font::system(9.5);
}
Font mono(double size, Weight weight = Weight::regular) {
    return Font::system(size, weight, FontDesign::monospaced);
}

// A card header's title and its controls on one row while both fit at their ideal widths;
// otherwise the controls go below the title, flush right, so that neither is cut.
class TitleAndControlsLayout final : public Layout {
public:
    static constexpr double spacing = 8;

    platform::Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                                LayoutDirection) const override {
        const auto [title, controls] = idealSizes(subviews);
        const double width = proposal.width.value_or(title.width + spacing + controls.width);
        const bool oneRow = title.width + spacing + controls.width <= width;
        return {width, oneRow ? std::max(title.height, controls.height) : title.height + spacing + controls.height};
    }
    void placeSubviews(const platform::Rect& bounds, std::span<const LayoutSubview> subviews,
                       LayoutDirection) const override {
        const auto [title, controls] = idealSizes(subviews);
        if (title.width + spacing + controls.width <= bounds.width) {
            subviews[0].place({bounds.minX(), bounds.midY() - title.height / 2, title.width, title.height});
            subviews[1].place(
                {bounds.maxX() - controls.width, bounds.midY() - controls.height / 2, controls.width, controls.height});
            return;
        }
        subviews[0].place({bounds.minX(), bounds.minY(), std::min(title.width, bounds.width), title.height});
        subviews[1].place(
            {bounds.maxX() - controls.width, bounds.minY() + title.height + spacing, controls.width, controls.height});
    }

private:
    static std::pair<platform::Size, platform::Size> idealSizes(std::span<const LayoutSubview> subviews) {
        return {subviews[0].sizeThatFits(Proposal::unspecified()), subviews[1].sizeThatFits(Proposal::unspecified())};
    }
};

Color levelColor(DovuLogLevel level) {
    switch (level) {
    case DovuLogLevel::debug:
        return tokens::textMuted;
    case DovuLogLevel::info:
        return tokens::success;
    case DovuLogLevel::warn:
        return tokens::warning;
    case DovuLogLevel::error:
        return tokens::danger;
    }
    return tokens::textMuted;
}

View titleLabel(const std::string& symbol, const std::string& title) {
    return HStack(VAlign::center, Spacing{6}, {Symbol(symbol), Text(title).lineLimit(1)}).font(headline());
}

} // namespace

std::vector<DovuReleaseLogRecord> DovuVersionAndLogsView::defaultBundledReleases(const std::string& appName) {
    return DovuReleaseLogReader::loadBundled(appName, platform::MainBundle::bundle());
}

std::string DovuVersionAndLogsView::timeCell(const std::string& timestamp) {
    // The logger stamps in UTC, so this is the entry's time in UTC, as in every other copy of the log.
    const auto t = timestamp.find('T');
    const std::string rest = t == std::string::npos ? timestamp : timestamp.substr(t + 1);
    return rest.substr(0, 8);
}

std::string DovuVersionAndLogsView::text(std::string_view en, std::string_view tr) const {
    return dovuText(en, tr, std::nullopt, language);
}

void DovuVersionAndLogsView::reloadAll(DovuVersionLogsViewState& state) const {
    auto bundled = bundledReleases ? bundledReleases(appName) : std::vector<DovuReleaseLogRecord>{};
    state.releases = bundled.empty() ? fallbackReleases : std::move(bundled);
    loadEntries(state);
}

void DovuVersionAndLogsView::loadEntries(DovuVersionLogsViewState& state) const {
    state.entries =
        logger ? logger->recentEntries(shownEntryLimit, state.selectedMinLevel) : std::vector<DovuLogEntry>{};
    state.changed.notify();
}

void DovuVersionAndLogsView::selectLevel(DovuVersionLogsViewState& state, DovuLogLevel level) const {
    state.selectedMinLevel = level;
    loadEntries(state);
}

void DovuVersionAndLogsView::copy(DovuVersionLogsViewState& state) const {
    const std::string exported = logger ? logger->exportPlainText(copiedEntryLimit, state.selectedMinLevel) : "";
    if (clipboard) {
        clipboard->setText(exported);
    }
    state.copiedToast = true;
    state.changed.notify();
}

void DovuVersionAndLogsView::clear(DovuVersionLogsViewState& state) const {
    if (logger) {
        logger->clear();
    }
    loadEntries(state);
}

void DovuVersionAndLogsView::reveal() const {
    if (logger && revealer) {
        logger->revealInFinder(*revealer);
    }
}

View DovuVersionAndLogsView::body() const {
    if (uiState) {
        return content(uiState);
    }
    return WithState(
        std::make_shared<DovuVersionLogsViewState>(),
        [view = *this](State<std::shared_ptr<DovuVersionLogsViewState>> state) { return view.content(state.get()); });
}

View DovuVersionAndLogsView::content(const std::shared_ptr<DovuVersionLogsViewState>& state) const {
    std::vector<View> blocks;
    if (onClose) {
        blocks.push_back(header());
    }
    blocks.push_back(versionSummaryCard());
    blocks.push_back(releaseHistoryCard(*state));
    blocks.push_back(runtimeLogsCard(state));
    View scroll = ScrollView(VStack(HAlign::leading, Spacing{16}, std::move(blocks))
                                 .padding(18)
                                 .frame(Frame::fillWidth(Alignment::leading)));
    if (onClose) {
        scroll = ZStack({DovuGroundBackground(palette).body(), scroll});
    }
    return scroll.observing(state->changed).onAppear([view = *this, state] { view.reloadAll(*state); });
}

View DovuVersionAndLogsView::header() const {
    const auto identity = DovuAppIdentities::resolve(appName);
    const DovuBrandMarkStyle style = identity ? DovuBrandMarkStyle::app(*identity) : DovuBrandMarkStyle::currentApp();
    auto close = onClose;
    return HStack(VAlign::center, Spacing{10},
                  {
                      DovuBrandMark{.size = 24, .style = style}.body(),
                      Text(appName + " · " + text("Version & Logs", "Sürüm & Loglar"))
                          .font(Font::system(16, Weight::bold))
                          .foreground(Color::white)
                          .lineLimit(1),
                      Spacer(),
                      Button(Symbol("xmark.circle.fill").font(Font::system(18)).foreground(tokens::textSecondary),
                             [close] { close(); })
                          .buttonStyle(plainButtonStyle())
                          .keyboardShortcut(KeyboardShortcut{.key = "escape"}, [close] { close(); })
                          .testId("close"),
                  });
}

View DovuVersionAndLogsView::infoChip(const std::string& title, const std::string& value) const {
    return HStack(VAlign::center, Spacing{4},
                  {
                      Text(title + ":").font(caption2()).foreground(tokens::textMuted),
                      Text(value).font(mono(9.5, Weight::bold)).foreground(tokens::textPrimary).lineLimit(1),
                  })
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 4)
        .background(RoundedRectangle(6).fill(tokens::surface2));
}

View DovuVersionAndLogsView::versionSummaryCard() const {
    DovuFeedbackButton feedback{appName, version, DovuFeedbackKind::feature, language,
                                DovuFeedbackButtonStyle::labeledPill};
    if (openURL) {
        feedback.opener = openURL;
    }
    const std::string fileName = logger ? logger->currentLogFile().filename().string() : std::string();
    return DovuGlassCard{
        .padding = 16,
        .cornerRadius = 14,
        .content =
            VStack(HAlign::leading, Spacing{10},
                   {
                       HStack(VAlign::center, Spacing{10},
                              {
                                  titleLabel("tag.fill", text("Version & Release Info", "Sürüm Bilgileri"))
                                      .foreground(accentColor(palette)),
                                  Spacer(),
                                  DovuVersionBadge{DovuVersionBadgeModel{version, true}}.body(),
                              }),
                       Text(text("Application version details, full release changelog from initial release to "
                                 "latest, and runtime logs.",
                                 "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi ve "
                                 "çalışma logları."))
                           .font(caption())
                           .foreground(tokens::textSecondary)
                           .lineLimit(std::nullopt),
                       HStack(VAlign::center, Spacing{12},
                              {
                                  infoChip(text("Version", "Sürüm"), "v" + version.shortVersion),
                                  infoChip("Build", "#" + version.buildNumber),
                                  Spacer(),
                                  feedback.body(),
                                  Text(fileName).font(mono(9.5)).foreground(tokens::textMuted).lineLimit(1),
                              }),
                   })
                .frame(Frame::fillWidth(Alignment::leading))}
        .body();
}

View DovuVersionAndLogsView::releaseHistoryCard(const DovuVersionLogsViewState& state) const {
    std::vector<View> rows{
        titleLabel("clock.arrow.circlepath", text("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)"))};
    if (state.releases.empty()) {
        rows.push_back(Text(text("No release log records found for this build.",
                                 "Bu derleme için sürüm geçmişi kaydı bulunamadı."))
                           .font(caption())
                           .foreground(tokens::textSecondary)
                           .testId("noReleases"));
    }
    for (const auto& record : state.releases) {
        std::vector<View> lines{
            HStack(VAlign::center, Spacing{8},
                   {
                       Text("v" + record.toVersion)
                           .font(mono(11, Weight::bold))
                           .foreground(accentColor(palette))
                           .lineLimit(1),
                       Text("Build " + std::to_string(record.toBuild) + " · " + record.bumpKind + "/" + record.section)
                           .font(mono(9.5))
                           .foreground(tokens::textSecondary)
                           .lineLimit(1),
                       Spacer(),
                       Text(record.timestamp.substr(0, 10)).font(mono(9.5)).foreground(tokens::textMuted),
                   }),
        };
        if (auto summary = record.localizedSummary(language); !summary.empty()) {
            lines.push_back(Text(std::move(summary))
                                .font(caption().weighted(Weight::medium))
                                .foreground(tokens::textPrimary)
                                .lineLimit(std::nullopt));
        }
        for (const auto& detail : record.localizedDetails(language)) {
            lines.push_back(
                Text("• " + detail).font(caption2()).foreground(tokens::textSecondary).lineLimit(std::nullopt));
        }
        rows.push_back(VStack(HAlign::leading, Spacing{5}, std::move(lines))
                           .padding(10)
                           .frame(Frame::fillWidth(Alignment::leading))
                           .background(RoundedRectangle(10).fill(tokens::surface1))
                           .id(record.id())
                           .testId("release:" + record.id()));
    }
    return DovuGlassCard{
        .padding = 16,
        .cornerRadius = 14,
        .content = VStack(HAlign::leading, Spacing{12}, std::move(rows)).frame(Frame::fillWidth(Alignment::leading))}
        .body();
}

View DovuVersionAndLogsView::entryRow(const DovuLogEntry& entry) const {
    return HStack(VAlign::top, Spacing{8},
                  {
                      Text(timeCell(entry.timestamp))
                          .font(mono(10))
                          .foreground(tokens::textMuted)
                          .lineLimit(1)
                          .frame(Width{66}, Alignment::leading),
                      Text(label(entry.level))
                          .font(mono(9.5, Weight::bold))
                          .foreground(levelColor(entry.level))
                          .lineLimit(1)
                          .frame(Width{42}, Alignment::leading),
                      Text("[" + entry.category + "]")
                          .font(mono(10))
                          .foreground(accentColor(palette).opacity(0.9))
                          .lineLimit(1)
                          .frame(Width{82}, Alignment::leading),
                      Text(entry.message)
                          .font(Font::system(11))
                          .foreground(tokens::textPrimary)
                          .lineLimit(std::nullopt)
                          .frame(Frame::fillWidth(Alignment::leading)),
                  })
        .padding(Edges::vertical, 3)
        .padding(Edges::horizontal, 6)
        .background(RoundedRectangle(6).fill(tokens::surface1.opacity(0.65)))
        .id(entry.id)
        .testId("entry:" + entry.id);
}

View DovuVersionAndLogsView::runtimeLogsCard(const std::shared_ptr<DovuVersionLogsViewState>& state) const {
    const DovuVersionAndLogsView view = *this;
    auto glassButton = [](View label, std::function<void()> action, const std::string& id) {
        return Button(std::move(label), std::move(action))
            .buttonStyle(DovuGlassButtonStyle(false))
            .fixedSize()
            .testId(id);
    };
    auto labelled = [](const std::string& symbol, const std::string& title) {
        return HStack(VAlign::center, Spacing{4}, {Symbol(symbol), Text(title).lineLimit(1)}).font(caption());
    };
    const View controls = HStack(
        VAlign::center, Spacing{TitleAndControlsLayout::spacing},
        {
            Picker<DovuLogLevel>(
                "",
                {{DovuLogLevel::debug, text("All", "Tümü")},
                 {DovuLogLevel::info, "INFO+"},
                 {DovuLogLevel::warn, "WARN+"},
                 {DovuLogLevel::error, "ERROR"}},
                state->selectedMinLevel, [view, state](DovuLogLevel level) { view.selectLevel(*state, level); },
                PickerStyle::segmented)
                .font(Font::system(10))
                .frame(Width{230})
                .testId("levelPicker"),
            glassButton(
                Symbol("arrow.clockwise"), [view, state] { view.loadEntries(*state); }, "reload")
                .help(text("Refresh logs", "Logları yenile")),
            glassButton(
                labelled("doc.on.doc", state->copiedToast ? text("Copied", "Kopyalandı") : text("Copy", "Kopyala")),
                [view, state] { view.copy(*state); }, "copy"),
            glassButton(
                labelled("folder", text("Folder", "Klasör")), [view] { view.reveal(); }, "folder"),
            glassButton(
                labelled("trash", text("Clear", "Temizle")), [view, state] { view.clear(*state); }, "clear"),
        });
    const View header = CustomLayout(
        std::make_shared<const TitleAndControlsLayout>(),
        {titleLabel("doc.text.magnifyingglass", text("Rotating Runtime Logs", "Uygulama Çalışma Logları")), controls});
    View list;
    if (state->entries.empty()) {
        list = Text(text("No runtime log entries match the filter yet.", "Filtreye uyan çalışma logu henüz yok."))
                   .font(caption())
                   .foreground(tokens::textSecondary)
                   .padding(Edges::vertical, 8)
                   .testId("noEntries");
    } else {
        std::vector<View> rows;
        for (const auto& entry : state->entries) {
            rows.push_back(entryRow(entry));
        }
        list = VStack(HAlign::leading, Spacing{4}, std::move(rows)).testId("entries");
    }
    return DovuGlassCard{
        .padding = 16,
        .cornerRadius = 14,
        .content = VStack(HAlign::leading, Spacing{12}, {header, list}).frame(Frame::fillWidth(Alignment::leading))}
        .body();
}

} // namespace dovu
