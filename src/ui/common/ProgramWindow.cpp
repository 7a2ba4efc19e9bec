/*
 * Stores a window's rights as a dynamic property on the widget and finds them by walking up the
 * parents. of() stops at the nearest program window; rightsOf() repeats of() from that window's
 * parent until it reaches one that holds rights.
 */
#include "ProgramWindow.h"

#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

namespace zivo::ui {

namespace {
constexpr char rightsProperty[] = "zivoWindowRights";
} // namespace

void ProgramWindow::holdRights(QWidget *window, const WindowRights &rights)
{
    if (window)
        window->setProperty(rightsProperty, QVariant::fromValue(rights));
}

bool ProgramWindow::holdsRights(const QWidget *window)
{
    return window && window->property(rightsProperty).canConvert<WindowRights>();
}

QWidget *ProgramWindow::of(const QWidget *widget)
{
    for (auto *w = const_cast<QWidget *>(widget); w; w = w->parentWidget()) {
        // A widget whose parent is a child-window frame counts as the program window, so the frame
        // itself is never the one returned.
        if (holdsRights(w) || w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

WindowRights ProgramWindow::rightsOf(const QWidget *widget)
{
    // A window without rights of its own was opened by the window it is parented to.
    for (QWidget *w = of(widget); w; w = of(w->parentWidget())) {
        if (holdsRights(w))
            return w->property(rightsProperty).value<WindowRights>();
    }
    return {};
}

} // namespace zivo::ui
