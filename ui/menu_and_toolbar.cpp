/*
 * Turns the static menu tables and the toolbar list into Qt actions whose only effect is to pass
 * their command identifier to a CommandSink. Menu titles, item texts and tips stay untranslated in
 * the tables and are translated in the "Menu" context when the actions are built. Toolbar buttons
 * carry an icon and a tip from the table below.
 */
#include "ui/menu_and_toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "ui/icons.h"

namespace zellmar::ui {

namespace {

struct ToolTip {
    int32_t id;
    const char* tip;
};

// Only the identifiers listed here get a tip; any other toolbar identifier gets an empty string
// from toolTipFor.
constexpr ToolTip kToolTips[] = {
    {32771, QT_TRANSLATE_NOOP("Menu", "重新开局")},
    {32781, QT_TRANSLATE_NOOP("Menu", "后退（悔棋）")},
    {32784, QT_TRANSLATE_NOOP("Menu", "计算直到终结当前棋局，建立终结地毯谱")},
    {32786, QT_TRANSLATE_NOOP("Menu", "停止所有进行中的计算")},
    {32791, QT_TRANSLATE_NOOP("Menu", "让机器计算下子")},
};

QString menuText(const char* text) {
    return QCoreApplication::translate("Menu", text);
}

template <size_t N>
void fillMenu(QMenu& menu, const MenuItem (&items)[N], const CommandSink& command) {
    for (const MenuItem& item : items) {
        // An entry with null text becomes a separator; its identifier is not used.
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(menuText(item.text));
        action->setData(item.id);
        const int32_t id = item.id;
        // The lambda holds its own copy of the sink, so it stays usable after buildMenuBar
        // returns; the menu is the connection's context, so the connection ends with it.
        QObject::connect(action, &QAction::triggered, &menu, [command, id] { command(id); });
    }
}

} // namespace

QString toolTipFor(int32_t id) {
    for (const ToolTip& t : kToolTips)
        if (t.id == id) return menuText(t.tip);
    return {};
}

void buildMenuBar(QMenuBar& bar, const CommandSink& command) {
    fillMenu(*bar.addMenu(menuText(kGameMenuTitle)), kGameMenu, command);
    fillMenu(*bar.addMenu(menuText(kHelpMenuTitle)), kHelpMenu, command);
    // Menus appear in the order added: game, help, then records.
    fillMenu(*bar.addMenu(menuText(kRecordMenuTitle)), kRecordMenu, command);
}

QToolBar* buildToolBar(QWidget* parent, const CommandSink& command) {
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kToolImageSize, kToolImageSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    for (const int32_t id : kToolBarButtons) {
        // No text: a button's tip is only the one of the table, or none.
        auto* action = new QAction(QIcon(toolbarImage(id)), QString(), bar);
        action->setToolTip(toolTipFor(id));
        action->setData(id);
        QObject::connect(action, &QAction::triggered, bar, [command, id] { command(id); });
        bar->addAction(action);
    }
    return bar;
}

} // namespace zellmar::ui
