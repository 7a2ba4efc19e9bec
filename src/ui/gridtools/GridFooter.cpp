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
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Button));
    QHeaderView *header = m_view->horizontalHeader();
    // The cells start where the view's viewport starts.
    QWidget *common = parentWidget() ? parentWidget() : this;
    const int left = m_view->viewport()->mapTo(common, QPoint(0, 0)).x() - (common == this ? 0 : x());
    const int frozenRight = frozenColumnsWidth(header, m_frozen);
    p.setPen(palette().color(QPalette::Mid));
    int frozenX = 0;
    int shown = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        const int width = header->sectionSize(logical);
        int x;
        const bool frozen = shown < m_frozen;
        if (frozen) {
            x = frozenX;
            frozenX += width;
        } else {
            x = header->sectionViewportPosition(logical);
        }
        ++shown;
        if (!frozen && x + width <= frozenRight)
            continue; // scrolled under the frozen columns
        QRect cell(left + x, 0, width, height() - 1);
        if (!frozen && x < frozenRight)
            cell.setLeft(left + frozenRight);
        if (cell.right() < 0 || cell.left() > width + this->width())
            continue;
        p.save();
        p.setClipRect(cell);
        p.drawRect(QRect(left + x, 0, width - 1, height() - 1));
        p.setPen(palette().color(QPalette::ButtonText));
        const QString text = m_texts.value(logical);
        if (!text.isEmpty())
            p.drawText(QRect(left + x + 3, 0, width - 6, height()),
                       Qt::AlignVCenter | (m_right.value(logical) ? Qt::AlignRight : Qt::AlignLeft), text);
        p.restore();
    }
}

} // namespace zivo::ui
