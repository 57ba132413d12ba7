#include "Platform/UI/Qt/QtFonts.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::ui {

namespace {

// Named families, so what the app looks like does not change with unrelated font packages: the
// system's own choice (fontconfig's sans or fixed font) is only the last resort after them.
const QStringList& standardFamilies() {
    static const QStringList families{QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")};
    return families;
}

const QStringList& monospacedFamilies() {
    static const QStringList families{QStringLiteral("DejaVu Sans Mono")};
    return families;
}

const QStringList& serifFamilies() {
    static const QStringList families{QStringLiteral("DejaVu Serif")};
    return families;
}

// The face is taken from its TrueType file, mapped from disk, even where fontconfig also lists the
// package's compressed web copies of it: those would be unpacked onto the heap (about 340 KB).
// Registered after the system's fonts (listing the families loads them first), the file is the
// one the family's style resolves to.
const QString& iconFamily() {
    static const QString family = [] {
        QFontDatabase::families();
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        return QStringLiteral("Material Icons");
    }();
    return family;
}

QtMessageHandler messagesBeforeQuieting = nullptr;

void dropFontFallbackNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.trimmed().startsWith(QLatin1String("OpenType support missing for"))) {
        return;
    }
    if (messagesBeforeQuieting != nullptr) {
        messagesBeforeQuieting(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

QFont::Weight qtWeight(Weight weight) {
    switch (weight) {
    case Weight::ultraLight:
        return QFont::Thin;
    case Weight::thin:
        return QFont::ExtraLight;
    case Weight::light:
        return QFont::Light;
    case Weight::regular:
        return QFont::Normal;
    case Weight::medium:
        return QFont::Medium;
    case Weight::semibold:
        return QFont::DemiBold;
    case Weight::bold:
        return QFont::Bold;
    case Weight::heavy:
        return QFont::ExtraBold;
    case Weight::black:
        return QFont::Black;
    }
    return QFont::Normal;
}

} // namespace

QFont qtFont(const Font& font) {
    QFont result;
    switch (font.design) {
    case FontDesign::monospaced:
        result.setFamilies(monospacedFamilies());
        result.setStyleHint(QFont::Monospace);
        break;
    case FontDesign::serif:
        result.setFamilies(serifFamilies());
        result.setStyleHint(QFont::Serif);
        break;
    case FontDesign::standard:
    case FontDesign::rounded:
        // No rounded system face on Linux: the rounded design uses the system font.
        result.setFamilies(standardFamilies());
        result.setStyleHint(QFont::SansSerif);
        break;
    }
    result.setWeight(qtWeight(font.weight));
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * fontSupersampling))));
    // Unhinted outlines keep advances the same at every scale.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QFont symbolFont(double size) {
    QFont result(iconFamily());
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(size * fontSupersampling))));
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

void quietFontFallbackNotices() {
    const QtMessageHandler previous = qInstallMessageHandler(dropFontFallbackNotices);
    if (previous != dropFontFallbackNotices) {
        messagesBeforeQuieting = previous;
    }
}

} // namespace platform::ui
