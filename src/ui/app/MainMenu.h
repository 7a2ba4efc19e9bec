#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;

namespace zivo::ui {

// What choosing a menu entry does.
enum class MenuKind {
    Menu,       // a group of the menu bar
    WindowMenu, // the group that also lists the open child windows
    Submenu,
    Child,         // opens a multiple-document child window, placed and sized
    ChildUnsized,  // opens a multiple-document child window that keeps its own geometry
    Dialog,        // runs a modal dialog, destroyed after it closes
    InDevelopment, // "在开发中..." after the view check
    Presses,       // the same as choosing another entry
    Command,       // a command of the main window itself
    Nothing,
};

// The main window's own commands.
enum class MenuCommand {
    None,
    Compact,
    Quit,
    StartWord,
    StartExcel,
    StartCalculator,
    Help,
    Website,
    VideoTutorials,
    Cascade,
    TileHorizontally,
    TileVertically,
    ArrangeIcons,
};

enum MenuFlag { Hidden = 1, Disabled = 2 };

// One entry of the main menu. Function code 0 means the entry opens without a view check.
struct MenuEntry {
    QString name;    // objectName of the entry's action, e.g. "ZiVoC01"
    QString caption; // with its "&" hot letter
    QString parent;  // the group or submenu; empty for the groups of the menu bar
    MenuKind kind = MenuKind::Nothing;
    int code = 0;
    QString target; // the given name of the window it opens, or the entry it presses
    int flags = 0;
    MenuCommand command = MenuCommand::None;

    bool hidden() const { return flags & Hidden; }
    bool disabled() const { return flags & Disabled; }
    bool opensWindow() const
    {
        return kind == MenuKind::Child || kind == MenuKind::ChildUnsized || kind == MenuKind::Dialog;
    }
    QString codeText() const { return code ? QString::number(code) : QString(); }
    // The caption without its hot letter: "&C 部门领料单" → "部门领料单", "系统信息(&A)" → "系统信息".
    QString title() const;
};

// The main menu, entry by entry, in menu order.
const std::vector<MenuEntry> &mainMenuEntries();
// The entry of that name, or nullptr.
const MenuEntry *findMenuEntry(const QString &name);

// Fills the menu bar from mainMenuEntries(): hidden entries exist but are invisible, disabled ones
// are greyed. Choosing an entry calls chosen(entry). Returns every entry's action by entry name
// (a group's or submenu's action is its menu's menuAction()).
QHash<QString, QAction *> buildMainMenu(QMenuBar *bar, const std::function<void(const MenuEntry &)> &chosen);

} // namespace zivo::ui
