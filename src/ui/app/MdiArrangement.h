#pragma once

#include <Qt>

class QMdiArea;
class QWidget;

namespace zivo::ui {

// The window menu's arrangements of the open child windows. The window `keep` (the control
// centre, which always fills the client area) is left where it is.
void cascadeChildren(QMdiArea *area, const QWidget *keep);
// Qt::Horizontal: one window under the other, each as wide as the area; Qt::Vertical: side by side.
void tileChildren(QMdiArea *area, Qt::Orientation orientation, const QWidget *keep);
// Lines the minimised windows up along the bottom edge, from the left.
void arrangeIcons(QMdiArea *area, const QWidget *keep);

} // namespace zivo::ui
