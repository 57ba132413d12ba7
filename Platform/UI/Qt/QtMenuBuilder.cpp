#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace platform::ui {

namespace {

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

void fillQMenu(QMenu& menu, const Menu& model) {
    menu.clear();
    addItems(menu, model.items);
}

} // namespace platform::ui
