#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zivo::ui {

// The working windows of the program by window class name ("Twdj_jhd", "Tw_soft_i", ...). A menu
// entry opens its window through this registry; an entry whose window is not registered does
// nothing after its view check.
//
// Making a menu entry live is one line in addProgramWindows() (FunctionRegistry.cpp):
//     FunctionRegistry::add(u"Twlmain"_s, FunctionRegistry::create<Twlmain>);
class FunctionRegistry
{
public:
    // Makes the window. Child windows get no parent (the main window puts them into its
    // multiple-document area); dialogs get the main window. A factory may return nullptr when the
    // window decided not to open (it has told the user why) and may throw std::exception, which
    // the main window shows as an error; the function's slot then stays empty.
    using Factory = std::function<QWidget *(QWidget *parent)>;

    // Registers or replaces the factory of a window class.
    static void add(const QString &windowClass, Factory factory);
    static void remove(const QString &windowClass);
    static bool contains(const QString &windowClass);
    // An empty function when the class is not registered.
    static Factory factory(const QString &windowClass);
    static QStringList windowClasses();

    // The factory of a window whose constructor takes only its parent.
    template <class Window> static QWidget *create(QWidget *parent) { return new Window(parent); }
};

} // namespace zivo::ui
