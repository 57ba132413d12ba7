#include "DovuNotchApp/Views/Island/NotchAppSearchView.hpp"

#include "DovuNotchApp/Views/Island/NotchIslandColors.hpp"
#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <functional>
#include <string>

namespace notch {

using namespace platform::ui;
using platform::Rect;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchIslandColors::accent;

namespace {

struct SearchSizes {
    double stackSpacing;
    Size tile;
    double tileSpacing;
    Size icon;
    bool showsStatusLine;
};

SearchSizes searchSizes(const NotchIslandModel& model) {
    return model.isStandardDensity() ? SearchSizes{8, {84, 86}, 6, {36, 36}, true}
                                     : SearchSizes{6, {74, 66}, 4, {30, 30}, false};
}

// The search text field: a real editing widget that takes focus as it appears, reports every
// edit, and turns Return and Escape into the two actions (Escape then goes no further).
struct NotchNativeSearchField {
    std::string text;
    std::function<void(const std::string&)> onChange;
    std::string placeholder;
    std::function<void()> onSubmit;
    std::function<void()> onCancel;

    View body() const {
        return TextField(text, onChange,
                         TextFieldOptions{
                             .placeholder = placeholder,
                             .style = {.font = Font::system(12, Weight::medium),
                                       .textColor = Color::white.opacity(0.95),
                                       .placeholderFont = Font::system(11.5),
                                       .placeholderColor = Color::white.opacity(0.45)},
                             .onSubmit = onSubmit,
                             .onCancel = onCancel,
                             .focused = true,
                         })
            .testId("searchField");
    }
};

} // namespace

std::vector<DiscoveredDovuApp> NotchAppSearchView::results() const {
    return NotchAppCatalogService::filter(model.discoveredDovuApps, model.searchQuery);
}

View NotchAppSearchView::body() const {
    const auto matches = results();
    const SearchSizes sizes = searchSizes(model);
    const View strip = [&]() -> View {
        if (matches.empty()) {
            return emptyResultsView();
        }
        const std::string topId = model.searchQuery.empty() ? std::string() : matches.front().id;
        return ScrollView(HStack(VAlign::center, Spacing{7},
                                 {ForEach(
                                     matches, [](const DiscoveredDovuApp& app) { return app.id; },
                                     [&](const DiscoveredDovuApp& app) {
                                         return appResultTile(app, !topId.empty() && app.id == topId);
                                     })})
                              .padding(Edges::horizontal, 1),
                          Axis::horizontal, false);
    }();
    return VStack(HAlign::center, Spacing{sizes.stackSpacing},
                  {searchInputBar(matches.size()), strip.frame(Frame::fill())});
}

View NotchAppSearchView::searchInputBar(std::size_t matchCount) const {
    const auto actions = model.actions;
    const std::string total = std::to_string(model.discoveredDovuApps.size());
    auto endSearch = [actions] { runIfSet(actions->endSearch); };
    const NotchNativeSearchField field{
        .text = model.searchQuery,
        .onChange = [actions](const std::string& query) { runIfSet(actions->setSearchQuery, query); },
        .placeholder = model.text("Search " + total + " Dovu apps (pdf, ram, tor, studio…)",
                                  total + " Dovu uygulamasında ara (pdf, ram, pil, ses…)"),
        .onSubmit = [actions] { runIfSet(actions->launchTopSearchResult); },
        .onCancel = endSearch,
    };
    return HStack(VAlign::center, Spacing{8},
                  {
                      Symbol("magnifyingglass").font(Font::system(11.5, Weight::semibold)).foreground(accent),
                      field.body().frame(Height{20}),
                      Text(std::to_string(matchCount))
                          .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                          .foreground(accent)
                          .padding(Edges::horizontal, 6)
                          .padding(Edges::vertical, 2)
                          .background(Capsule().fill(accent.opacity(0.15)))
                          .testId("matchCount"),
                      If(!model.searchQuery.empty(),
                         [&] {
                             return Button(Symbol("xmark.circle.fill")
                                               .font(Font::system(12))
                                               .foreground(tokens::textSecondary),
                                           [actions] { runIfSet(actions->setSearchQuery, std::string()); })
                                 .buttonStyle(plainButtonStyle())
                                 .testId("clearSearch");
                         }),
                      Button(Text("Esc")
                                 .font(Font::system(9.5, Weight::semibold, FontDesign::monospaced))
                                 .foreground(tokens::textSecondary)
                                 .padding(Edges::horizontal, 6)
                                 .padding(Edges::vertical, 2.5)
                                 .background(RoundedRectangle(5).fill(tokens::surface2)),
                             endSearch)
                          .buttonStyle(plainButtonStyle())
                          .testId("endSearch"),
                  })
        .padding(Edges::horizontal, 10)
        .padding(Edges::vertical, 6)
        .background(ZStack({
            RoundedRectangle(10).fill(Color::white.opacity(0.08)),
            RoundedRectangle(10).strokeBorder(accent.opacity(0.45), 0.9),
        }))
        .testId("searchBar");
}

View NotchAppSearchView::appResultTile(const DiscoveredDovuApp& app, bool isTopResult) const {
    const SearchSizes sizes = searchSizes(model);
    const auto icon = model.appIcon ? model.appIcon(app) : std::nullopt;
    const View iconView =
        icon ? Image(*icon).resizable().interpolation(Interpolation::high).aspectRatio(ContentMode::fit)
             : View(Color::clear);
    const std::string status = app.version     ? "v" + *app.version
                               : app.isRunning ? model.text("Running", "Açık")
                                               : std::string("Dovu");
    const View label =
        VStack(HAlign::center, Spacing{sizes.tileSpacing},
               {
                   ZStack(Alignment::topTrailing,
                          {
                              iconView.frame(Width{sizes.icon.width}, Height{sizes.icon.height}),
                              If(app.isRunning,
                                 [&] {
                                     return Circle()
                                         .fill(tokens::success)
                                         .overlay(Circle().strokeBorder(Color::black, 1.2))
                                         .frame(Width{7}, Height{7})
                                         .offset(2, -1)
                                         .testId("runningDot");
                                 }),
                          }),
                   Text(app.shortName)
                       .font(Font::system(10.5, isTopResult ? Weight::bold : Weight::semibold))
                       .foreground(tokens::textPrimary)
                       .lineLimit(1)
                       .minimumScaleFactor(0.8),
                   If(sizes.showsStatusLine,
                      [&] {
                          return Text(status)
                              .font(Font::system(8.5, Weight::regular, FontDesign::monospaced))
                              .foreground(app.isRunning ? tokens::success : tokens::textMuted)
                              .lineLimit(1)
                              .testId("statusLine");
                      }),
               })
            .frame(Width{sizes.tile.width}, Height{sizes.tile.height})
            .padding(Edges::horizontal, 4)
            .background(
                ZStack(
                    {
                        RoundedRectangle(11).fill(isTopResult ? accent.opacity(0.18) : Color::white.opacity(0.06)),
                        RoundedRectangle(11).strokeBorder(
                            isTopResult ? accent.opacity(0.7) : Color::white.opacity(0.11), isTopResult ? 1.1 : 0.75),
                    })
                    .testId("tileBackground:" + app.id));
    const std::string help = app.name + (app.version ? " v" + *app.version : std::string());
    return Button(label, [actions = model.actions, app] { runIfSet(actions->launchDiscoveredApp, app); })
        .buttonStyle(plainButtonStyle())
        .help(help)
        .testId("tile:" + app.id);
}

View NotchAppSearchView::emptyResultsView() const {
    return HStack(VAlign::center, Spacing{8},
                  {
                      Symbol("magnifyingglass").font(Font::system(13)).foreground(tokens::textMuted),
                      Text(model.text("No matching Dovu app found", "Eşleşen Dovu uygulaması bulunamadı"))
                          .font(Font::system(11.5))
                          .foreground(tokens::textSecondary),
                  })
        .testId("emptyResults");
}

} // namespace notch
