/*
 * Forwards window requests to the optional opener, or answers nullptr without one.
 */
#include "WindowContext.h"

#include <QString>

namespace zivo::ui {

QWidget *WindowContext::openWindow(const QString &windowName) const
{
    return opener ? opener->openWindow(windowName) : nullptr;
}

} // namespace zivo::ui
