/*
 * Paints a fixed-height row of cells under a table view, one per shown column, using
 * shownColumnCells to line each cell up with its header section, frozen columns included. The
 * constructor repaints on section resize, move, header geometry changes and horizontal scrolling.
 * The setters store texts, alignment flags, frozen count or colour, keyed by logical column, and
 * only request a repaint.
 */
#include "GridFooter.h"

#include "FrozenColumns.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace zivo::ui {

GridFooter::GridFooter(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = view->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::setTexts(const QHash<int, QString> &texts, const QHash<int, bool> &alignRight)
{
    m_texts = texts;
    m_right = alignRight;
    update();
}

void GridFooter::setFrozenColumns(int count)
{
    m_frozen = count;
    update();
}

void GridFooter::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize GridFooter::sizeHint() const
{
    // The width is a nominal 100, since the layout stretches the footer; the height is the font
    // height + 8.
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An unset colour falls back to the palette's button colour.
    p.fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Button));
    QHeaderView *header = m_view->horizontalHeader();
    // The cells start where the view's viewport starts.
    QWidget *common = parentWidget() ? parentWidget() : this;
    // Gives the viewport's left edge in the footer's coordinates. Example: the viewport maps to x
    // = 30 in the shared parent, and the footer sits at x = 0, so left = 30.
    const int left = m_view->viewport()->mapTo(common, QPoint(0, 0)).x() - (common == this ? 0 : x());
    p.setPen(palette().color(QPalette::Mid));
    for (const ColumnCell &c : shownColumnCells(header, m_frozen)) {
        const int x = c.x;
        const int width = c.width;
        // The clip is the column's visible part, while the border is drawn at the full section
        // width, so a column scrolled half under the frozen ones shows only its visible part.
        const QRect cell(left + c.visibleLeft, 0, c.visibleWidth(), height() - 1);
        if (cell.right() < 0 || cell.left() > width + this->width())
            continue;
        // Save and restore keep the clip and the text pen to this cell, so the next border is
        // drawn again with the Mid pen.
        p.save();
        p.setClipRect(cell);
        p.drawRect(QRect(left + x, 0, width - 1, height() - 1));
        p.setPen(palette().color(QPalette::ButtonText));
        const QString text = m_texts.value(c.logical);
        if (!text.isEmpty())
            p.drawText(QRect(left + x + 3, 0, width - 6, height()),
                       Qt::AlignVCenter | (m_right.value(c.logical) ? Qt::AlignRight : Qt::AlignLeft), text);
        p.restore();
    }
}

} // namespace zivo::ui
