#include "DovuNotchApp/Views/Tabs/NotchShelfTabView.hpp"

#include "DovuNotchApp/Views/Tabs/NotchTabColors.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"
#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace notch {

using namespace platform::ui;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchTabColors::accent;

namespace {

View toolbarLabel(std::string symbol, std::optional<std::string> title) {
    std::vector<View> parts{Symbol(std::move(symbol))};
    if (title) {
        parts.push_back(Text(std::move(*title)));
    }
    return HStack(VAlign::center, Spacing{4}, std::move(parts)).font(Font::system(10.5, Weight::semibold));
}

} // namespace

std::string NotchShelfTabView::fileKindSymbol(const NotchShelfItem& item) {
    if (item.isDirectory) {
        return "folder.fill";
    }
    struct Kind {
        const char* symbol;
        std::initializer_list<std::string_view> extensions;
    };
    static const Kind kinds[] = {
        {"photo", {"png", "jpg", "jpeg", "gif", "webp", "bmp", "tif", "tiff", "svg", "heic", "avif"}},
        {"music.note", {"mp3", "wav", "flac", "ogg", "oga", "opus", "m4a", "aac", "aiff"}},
        {"film", {"mp4", "mkv", "mov", "avi", "webm", "m4v", "mpg", "mpeg"}},
        {"doc.richtext", {"pdf"}},
        {"doc.zipper", {"zip", "tar", "gz", "tgz", "bz2", "xz", "zst", "7z", "rar", "deb"}},
        {"doc.text", {"txt", "md", "rtf", "csv", "json", "xml", "yaml", "yml", "log", "ics", "odt", "doc", "docx"}},
    };
    const auto dot = item.fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return "doc";
    }
    const std::string extension = dovu::lowercasedAscii(item.fileName.substr(dot + 1));
    for (const Kind& kind : kinds) {
        if (std::find(kind.extensions.begin(), kind.extensions.end(), extension) != kind.extensions.end()) {
            return kind.symbol;
        }
    }
    return "doc";
}

std::string NotchShelfTabView::ttlLabel() const {
    const int hours = model.settings.shelfTTLHours;
    if (hours < 1) {
        return "∞";
    }
    return model.text(std::to_string(hours) + "h", std::to_string(hours) + "s");
}

std::string NotchShelfTabView::sizeLine(const NotchShelfItem& item) const {
    const std::string size = dovu::DovuByteFormatter::format(item.byteSize);
    return item.isDirectory ? model.text("Folder · " + size, "Klasör · " + size) : size;
}

View NotchShelfTabView::body() const {
    if (model.shelfItems.empty()) {
        return VStack(HAlign::center, Spacing{8}, {emptyShelfView()});
    }
    return VStack(HAlign::center, Spacing{8}, {shelfItemsStrip(), shelfToolbar()});
}

View NotchShelfTabView::shelfItemsStrip() const {
    return ScrollView(HStack(VAlign::center, Spacing{8},
                             {ForEach(
                                 model.shelfItems, [](const NotchShelfItem& item) { return item.id.string(); },
                                 [&](const NotchShelfItem& item) { return shelfCard(item); })})
                          .padding(Edges::horizontal, 2),
                      Axis::horizontal, false)
        .frame(Frame::fill())
        .testId("shelfStrip");
}

View NotchShelfTabView::shelfToolbar() const {
    const auto actions = model.actions;
    const std::string count = std::to_string(model.shelfItems.size());
    const bool archiving = model.isArchivingShelf;
    View zip = Button(toolbarLabel("doc.zipper", archiving ? model.text("Zipping…", "Sıkıştırılıyor…")
                                                           : model.text("Quick ZIP", "Hızlı ZIP")),
                      [actions] { runTabAction(actions->createShelfZipArchive); })
                   .buttonStyle(dovu::DovuGlassButtonStyle(true));
    if (archiving) {
        // A second archive cannot start while one is being written.
        zip = zip.opacity(0.5).allowsHitTesting(false);
    }
    return HStack(VAlign::center, Spacing{8},
                  {
                      Text(model.text(count + " staged · TTL " + ttlLabel(), count + " öğe · Ömür " + ttlLabel()))
                          .font(Font::system(10.5, Weight::regular, FontDesign::monospaced))
                          .foreground(tokens::textMuted)
                          .testId("shelfStatus"),
                      Spacer(),
                      Button(toolbarLabel("plus", model.text("Add", "Ekle")),
                             [actions] { runTabAction(actions->pickFilesForShelf); })
                          .buttonStyle(dovu::DovuGlassButtonStyle(false))
                          .testId("shelfAdd"),
                      Button(toolbarLabel("doc.on.doc", model.text("Copy All", "Tümünü Kopyala")),
                             [actions] { runTabAction(actions->copyAllShelfItems); })
                          .buttonStyle(dovu::DovuGlassButtonStyle(false))
                          .testId("shelfCopyAll"),
                      zip.testId("shelfZip"),
                      Button(toolbarLabel("trash", std::nullopt), [actions] { runTabAction(actions->clearShelf); })
                          .buttonStyle(dovu::DovuGlassButtonStyle(false))
                          .help(model.text("Clear shelf", "Rafı temizle"))
                          .testId("shelfClear"),
                  });
}

View NotchShelfTabView::shelfCard(const NotchShelfItem& item) const {
    const bool standard = model.isStandardDensity();
    const double iconSide = standard ? 30 : 24;
    const auto actions = model.actions;
    std::optional<Bitmap> icon = model.fileIcon ? model.fileIcon(item) : std::nullopt;
    const View iconView =
        icon ? View(Image(*icon).resizable().aspectRatio(ContentMode::fit))
             : Symbol(fileKindSymbol(item)).font(Font::system(iconSide * 0.7)).foreground(tokens::textSecondary);
    const View topRow = HStack(VAlign::top, Spacing{7},
                               {
                                   iconView.frame(Width{iconSide}, Height{iconSide}).testId("shelfIcon"),
                                   VStack(HAlign::leading, Spacing{1.5},
                                          {
                                              Text(item.fileName)
                                                  .font(Font::system(standard ? 11.5 : 10.5, Weight::semibold))
                                                  .foreground(tokens::textPrimary)
                                                  .lineLimit(1)
                                                  .truncation(TruncationMode::middle)
                                                  .testId("shelfName"),
                                              Text(sizeLine(item))
                                                  .font(Font::system(9, Weight::regular, FontDesign::monospaced))
                                                  .foreground(tokens::textMuted)
                                                  .lineLimit(1)
                                                  .testId("shelfSize"),
                                          }),
                                   Spacer(0),
                               });
    const View actionRow =
        HStack(VAlign::center, Spacing{5},
               {
                   miniAction("doc.on.doc", model.text("Copy file", "Dosyayı kopyala"),
                              [actions, item] { runTabAction(actions->copyShelfItem, item); })
                       .accessibilityLabel(model.text("Copy " + item.fileName, item.fileName + " dosyasını kopyala")),
                   miniAction("folder", model.text("Show in File Manager", "Dosya Yöneticisinde Göster"),
                              [actions, item] { runTabAction(actions->revealShelfItem, item); })
                       .accessibilityLabel(model.text("Show " + item.fileName + " in File Manager",
                                                      item.fileName + " dosyasını dosya yöneticisinde göster")),
                   Spacer(0),
                   miniAction("xmark", model.text("Remove from shelf", "Raftan kaldır"),
                              [actions, item] { runTabAction(actions->removeShelfItem, item); })
                       .accessibilityLabel(model.text("Remove " + item.fileName + " from shelf",
                                                      item.fileName + " dosyasını raftan kaldır")),
               });
    DragGesture dragOut;
    dragOut.onChanged = [actions, item](const DragValue&) { runTabAction(actions->dragShelfItemOut, item); };
    return VStack(HAlign::leading, Spacing{standard ? 6.0 : 4.0}, {topRow, Spacer(1), actionRow})
        .padding(standard ? 9 : 7)
        .frame(Width{standard ? 158.0 : 136.0}, Height{standard ? 88.0 : 64.0})
        .background(RoundedRectangle(12).fill(tokens::surface1))
        .overlay(RoundedRectangle(12).strokeBorder(tokens::borderSubtle, 0.8).allowsHitTesting(false))
        .contentShape(RoundedRectangle(12))
        .onDrag(std::move(dragOut))
        .testId("shelfCard:" + item.fileName);
}

View NotchShelfTabView::miniAction(std::string symbol, std::string help, std::function<void()> action) const {
    const std::string id = "shelfAction:" + symbol;
    return Button(Symbol(std::move(symbol))
                      .font(Font::system(10, Weight::semibold))
                      .foreground(tokens::textSecondary)
                      .frame(Width{22}, Height{22})
                      .background(RoundedRectangle(6).fill(tokens::surface2)),
                  std::move(action))
        .buttonStyle(plainButtonStyle())
        .help(std::move(help))
        .testId(id);
}

View NotchShelfTabView::emptyShelfView() const {
    const auto actions = model.actions;
    return HStack(
               VAlign::center, Spacing{14},
               {
                   Symbol("tray.and.arrow.down.fill")
                       .font(Font::system(24, Weight::semibold))
                       .foreground(accent)
                       .frame(Width{50}, Height{50})
                       .background(RoundedRectangle(13).fill(accent.opacity(0.14))),
                   VStack(HAlign::leading, Spacing{4},
                          {
                              Text(model.isNotchDisplay
                                       ? model.text("Drop Files Onto the Notch", "Dosyaları Çentiğe Sürükleyip Bırakın")
                                       : model.text("Drop Files Onto the Island", "Dosyaları Adaya Sürükleyip Bırakın"))
                                  .font(Font::system(13, Weight::semibold))
                                  .foreground(tokens::textPrimary),
                              Text(model.text("Keep files handy across workspaces — copy anywhere, show in the file "
                                              "manager, or bundle into a quick ZIP.",
                                              "Çalışma alanları arasında dosyalar elinizin altında kalsın — "
                                              "kopyalayın, dosya yöneticisinde gösterin veya tek tıkla ZIP'leyin."))
                                  .font(Font::system(11))
                                  .foreground(tokens::textSecondary)
                                  .fixedSize(Axes::vertical)
                                  .testId("shelfEmptyExplanation"),
                          }),
                   Spacer(),
                   Button(
                       HStack(VAlign::center, Spacing{4}, {Symbol("plus"), Text(model.text("Add Files", "Dosya Ekle"))})
                           .font(Font::system(11, Weight::semibold)),
                       [actions] { runTabAction(actions->pickFilesForShelf); })
                       .buttonStyle(dovu::DovuGlassButtonStyle(true))
                       .testId("shelfAddFiles"),
               })
        .padding(14)
        .frame(Frame::fill())
        .background(RoundedRectangle(14).fill(tokens::surface1))
        .overlay(RoundedRectangle(14)
                     .strokeBorder(accent.opacity(0.28), StrokeStyle{.lineWidth = 1, .dash = {6, 4}})
                     .allowsHitTesting(false))
        .testId("shelfEmpty");
}

} // namespace notch
