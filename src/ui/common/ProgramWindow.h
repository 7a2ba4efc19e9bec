#pragma once

#include "core/common/Rights.h"

class QWidget;

namespace zivo::ui {

// The program window a widget belongs to, and the rights that window holds.
//
// A program window is one of the program's own windows: a child window in the main window's
// multiple-document area (the widget its frame holds), a dialog, or another window of its own. A
// widget inside it (a grid, a panel) names its layout, print title and export file after it, never
// after the main window that frames it.
//
// The main window hands each window it opens the rights its view check read, before the window is
// shown; the window holds them for its life. A window that holds none of its own (a dialog or a
// picker another window opens) works with those of the window that opened it; a widget with no
// holding window anywhere above it is refused everything.
class ProgramWindow
{
public:
    // Makes `window` hold `rights` for its life (replacing what it held).
    static void holdRights(QWidget *window, const WindowRights &rights);
    static bool holdsRights(const QWidget *window);

    // The nearest program window enclosing `widget`, the widget itself included: the first widget
    // on the way up that holds rights, is a window of its own, or is held by a child window's frame.
    static QWidget *of(const QWidget *widget);
    // The rights of the window `widget` belongs to (see above).
    static WindowRights rightsOf(const QWidget *widget);
};

} // namespace zivo::ui
