/*
 * Places the child frames of the multiple-document area for the window menu. Each arrangement
 * collects the visible frames other than `keep` through children(), which restores maximised ones
 * so that new geometry takes effect, then sets their geometry within the viewport. Cascade and
 * tile use the frames that are not minimised; icon arrangement uses only the minimised ones.
 */
#include "MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace zivo::ui {

namespace {

QList<QMdiSubWindow *> children(QMdiArea *area, const QWidget *keep, bool minimised)
{
    QList<QMdiSubWindow *> list;
    // StackingOrder runs from bottom to top, so the topmost frame ends up last and cascading makes
    // it the active one.
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isHidden() || sub == keep || sub->widget() == keep || sub->isMinimized() != minimised)
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        list.append(sub);
    }
    return list;
}

} // namespace

void cascadeChildren(QMdiArea *area, const QWidget *keep)
{
    const QList<QMdiSubWindow *> list = children(area, keep, false);
    const QRect client = area->viewport()->rect();
    const int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    // Each frame is three quarters of the viewport, at least 200 × 150: an 800 × 600 viewport
    // gives 600 × 450.
    const QSize size(qMax(client.width() * 3 / 4, 200), qMax(client.height() * 3 / 4, 150));
    QPoint at(0, 0);
    for (QMdiSubWindow *sub : list) {
        if (at.y() + size.height() > client.height() && at.y() > 0)
            at = QPoint(0, 0);
        sub->setGeometry(QRect(at, size));
        sub->raise();
        at += QPoint(step, step);
    }
    if (!list.isEmpty())
        area->setActiveSubWindow(list.last());
}

void tileChildren(QMdiArea *area, Qt::Orientation orientation, const QWidget *keep)
{
    const QList<QMdiSubWindow *> list = children(area, keep, false);
    const QRect client = area->viewport()->rect();
    const int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        if (orientation == Qt::Horizontal) {
            // Bounds taken from i/n leave no gaps: three frames in 100 pixels get 0–33, 33–66 and
            // 66–100.
            const int top = client.height() * i / n, bottom = client.height() * (i + 1) / n;
            list[i]->setGeometry(0, top, client.width(), bottom - top);
        } else {
            const int left = client.width() * i / n, right = client.width() * (i + 1) / n;
            list[i]->setGeometry(left, 0, right - left, client.height());
        }
    }
}

void arrangeIcons(QMdiArea *area, const QWidget *keep)
{
    const QRect client = area->viewport()->rect();
    int x = 0, bottom = client.height();
    for (QMdiSubWindow *sub : children(area, keep, true)) {
        const QSize size = sub->size();
        // A frame that would pass the right edge starts a new row above, one frame high; a lone
        // frame wider than the area stays at x 0.
        if (x > 0 && x + size.width() > client.width()) {
            x = 0;
            bottom -= size.height();
        }
        sub->move(x, bottom - size.height());
        x += size.width();
    }
}

} // namespace zivo::ui
