#pragma once

class QString;
class QWidget;

namespace zivo::db {
class Database;
}
namespace zivo::outside {
class AppServer;
}

namespace zivo::ui {

// How a window asks the program to open another of its windows, as the "编  辑 &E" of a picker
// opens the list it picks from. The main window serves it the way it serves its menu.
class WindowOpener
{
public:
    virtual ~WindowOpener() = default;
    // Opens the window registered under its given name ("Twlmain") the way its menu entry does:
    // the view check with its refusal, one window per function (an open one is brought forward).
    // Returns the window when it is open afterwards; nullptr when it was refused or is unknown.
    virtual QWidget *openWindow(const QString &windowName) = 0;
};

// What every window of the program is handed when it is made: the database, the application
// server on it, and the way to open other windows. A window hands the same to the dialogs and
// pickers it opens, so they all work on one connection.
struct WindowContext {
    db::Database &database;
    outside::AppServer &appServer;
    // Nothing when no program frames the window (a window made on its own, as tests make them):
    // asking to open another window then does nothing.
    WindowOpener *opener = nullptr;

    // Asks the opener, when there is one; nullptr otherwise.
    QWidget *openWindow(const QString &windowName) const;
};

} // namespace zivo::ui
