#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "control/commands.h"

class QMenuBar;
class QToolBar;
class QWidget;

// The main window's menu and toolbar. Both only deliver command identifiers.
namespace zellmar::ui {

using CommandSink = std::function<void(int32_t id)>;

struct MenuItem {
    const char* text; // null for a separator; translated in the context "Menu"
    int32_t id;
};

inline constexpr MenuItem kGameMenu[] = {
    {QT_TRANSLATE_NOOP("Menu", "新局"), 32771},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("Menu", "后退"), 32781},
    {QT_TRANSLATE_NOOP("Menu", "前进"), 32800},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("Menu", "VCF,VCT求解"), 32782},
    {QT_TRANSLATE_NOOP("Menu", "证明胜负"), ID_PROVE},
    {QT_TRANSLATE_NOOP("Menu", "让计算机下子"), 32791},
    {QT_TRANSLATE_NOOP("Menu", "停止计算"), 32786},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("Menu", "退出"), 32793},
};
inline constexpr MenuItem kHelpMenu[] = {
    {QT_TRANSLATE_NOOP("Menu", "帮助内容"), 32788}, {nullptr, 0},
    {QT_TRANSLATE_NOOP("Menu", "更新"), 32801},     {nullptr, 0},
    {QT_TRANSLATE_NOOP("Menu", "关于"), 32773},
};
// Game records, after the two classic menus.
inline constexpr MenuItem kRecordMenu[] = {
    {QT_TRANSLATE_NOOP("Menu", "打开棋谱…"), ID_OPEN_RECORD},
    {QT_TRANSLATE_NOOP("Menu", "保存棋谱…"), ID_SAVE_RECORD},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("Menu", "复制棋谱"), ID_COPY_RECORD},
    {QT_TRANSLATE_NOOP("Menu", "粘贴棋谱"), ID_PASTE_RECORD},
};
inline constexpr const char* kGameMenuTitle = QT_TRANSLATE_NOOP("Menu", "游戏");
inline constexpr const char* kHelpMenuTitle = QT_TRANSLATE_NOOP("Menu", "帮助");
inline constexpr const char* kRecordMenuTitle = QT_TRANSLATE_NOOP("Menu", "棋谱");

// Left to right; the buttons are always enabled.
inline constexpr int32_t kToolBarButtons[] = {32771, 32781, 32800, 32791, 32784, 32786};

// The tip of a toolbar button; empty for a button without one (forward).
QString toolTipFor(int32_t id);

// The actions carry their command identifier as data.
void buildMenuBar(QMenuBar& bar, const CommandSink& command);
QToolBar* buildToolBar(QWidget* parent, const CommandSink& command);

} // namespace zellmar::ui
