#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zivo::ui {

struct WindowContext;

// The working windows of the program by their given names ("Twdj_jhd", "Tw_soft_i", ...), which
// are also each window's objectName and its menu entry's target. A menu entry opens its window
// through this registry; an entry whose window is not registered does nothing after its view check.
//
// Making a menu entry live is one line in addProgramWindows() (FunctionRegistry.cpp):
//     FunctionRegistry::add(u"Twgs"_s, FunctionRegistry::create<CompanyProfileWindow>);
class FunctionRegistry
{
public:
    // Makes the window with the context the main window hands every window (its database, the
    // application server, the way to open other windows). Child windows get no parent (the main
    // window puts them into its multiple-document area); dialogs get the main window. A factory may
    // return nullptr when the window decided not to open (it has told the user why) and may throw
    // std::exception, which the main window shows as an error; the function's slot then stays empty.
    using Factory = std::function<QWidget *(const WindowContext &context, QWidget *parent)>;

    // Registers or replaces the factory of a window.
    static void add(const QString &windowName, Factory factory);
    static void remove(const QString &windowName);
    static bool contains(const QString &windowName);
    // An empty function when no window is registered under the name.
    static Factory factory(const QString &windowName);
    static QStringList windowNames();

    // The factory of a window whose constructor takes the context and its parent.
    template <class Window> static QWidget *create(const WindowContext &context, QWidget *parent)
    {
        return new Window(context, parent);
    }
};

} // namespace zivo::ui
