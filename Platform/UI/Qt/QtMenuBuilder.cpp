#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include "Platform/UI/Qt/QtCanvas.hpp"
#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Qt/RoundedWindowOutline.hpp"
#include "Platform/UI/Qt/X11CompositorWatch.hpp"

#include <QAction>
#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

std::optional<MenuAppearance>& appearance() {
    static std::optional<MenuAppearance> shared;
    return shared;
}

QString css(const Color& color) {
    const auto channel = [](double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(channel(color.red))
        .arg(channel(color.green))
        .arg(channel(color.blue))
        .arg(channel(color.alpha));
}

// A colour laid over another, as a compositor shows a translucent window over what is behind it.
Color opaque(const Color& color, const Color& under) {
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    const auto mix = [alpha](double over, double below) { return over * alpha + below * (1 - alpha); };
    return {mix(color.red, under.red), mix(color.green, under.green), mix(color.blue, under.blue), 1};
}

QString styleSheet(const MenuAppearance& look) {
    const int radius = static_cast<int>(std::lround(look.cornerRadius));
    return QStringLiteral("QMenu { background-color: %1; border: 1px solid %2; border-radius: %3px; padding: 5px; "
                          "color: %4; }"
                          "QMenu::item { padding: 5px 22px 5px 12px; border-radius: %5px; background: transparent; }"
                          "QMenu::item:selected { background-color: %6; color: %7; }"
                          "QMenu::item:disabled { color: %8; }"
                          "QMenu::separator { height: 1px; background: %9; margin: 4px 8px; }")
        .arg(css(look.background), css(look.border))
        .arg(radius)
        .arg(css(look.text))
        .arg(std::max(radius - 4, 2))
        .arg(css(look.highlight), css(look.highlightedText), css(look.disabledText), css(look.separator));
}

// A menu's window is made for one visual: translucent while a compositor blends its rounded
// corners, else opaque and cut to its rounded outline. The choice is made once, before the
// window exists, and kept: a menu's window can not change its visual afterwards.
bool madeTranslucent(QMenu& menu) {
    static constexpr char chosen[] = "dovuTranslucentMenu";
    const QVariant made = menu.property(chosen);
    if (made.isValid()) {
        return made.toBool();
    }
    const bool translucent = X11CompositorWatch::shared().isCompositing();
    menu.setProperty(chosen, translucent);
    menu.setAttribute(Qt::WA_TranslucentBackground, translucent);
    if (!translucent) {
        new RoundedWindowOutline(menu, appearance() ? appearance()->cornerRadius : 0);
    }
    return translucent;
}

void applyAppearance(QMenu& menu) {
    const auto& look = appearance();
    if (!look) {
        return;
    }
    menu.setWindowFlag(Qt::FramelessWindowHint);
    menu.setWindowFlag(Qt::NoDropShadowWindowHint);
    const MenuAppearance shown = madeTranslucent(menu) ? *look : opaqueMenuAppearance(*look);
    QPalette palette = menu.palette();
    // Whatever the style leaves unpainted (the corners' edge pixels) is the menu's own colour.
    palette.setColor(QPalette::Window, qtColor(shown.background));
    menu.setPalette(palette);
    QFont font = qtFont(look->font);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(look->font.size))));
    menu.setFont(font);
    menu.setStyleSheet(styleSheet(shown));
}

// Qt reads a lone '&' in an entry's text as a mnemonic marker; the model's titles are plain text.
QString plainMenuText(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void addItems(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        const QString title = plainMenuText(item.title);
        switch (item.kind) {
        case MenuItem::Kind::separator:
            menu.addSeparator();
            break;
        case MenuItem::Kind::submenu: {
            QMenu* submenu = menu.addMenu(title);
            applyAppearance(*submenu);
            submenu->setEnabled(item.enabled);
            addItems(*submenu, item.items);
            break;
        }
        case MenuItem::Kind::action: {
            QAction* action = menu.addAction(title);
            action->setEnabled(item.enabled);
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (item.shortcut) {
                // Shown only: the app's own shortcut handling runs the command.
                action->setShortcut(QKeySequence(QString::fromStdString(shortcutText(*item.shortcut))));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            if (item.action) {
                QObject::connect(action, &QAction::triggered, action, [run = item.action] { run(); });
            }
            break;
        }
        }
    }
}

} // namespace

MenuAppearance opaqueMenuAppearance(MenuAppearance look) {
    look.background = opaque(look.background, Color::black);
    for (Color* color :
         {&look.border, &look.text, &look.disabledText, &look.highlight, &look.highlightedText, &look.separator}) {
        *color = opaque(*color, look.background);
    }
    return look;
}

void setMenuAppearance(std::optional<MenuAppearance> look) {
    appearance() = look;
}

const std::optional<MenuAppearance>& menuAppearance() {
    return appearance();
}

void fillQMenu(QMenu& menu, const Menu& model) {
    applyAppearance(menu);
    menu.clear();
    addItems(menu, model.items);
}

} // namespace platform::ui
