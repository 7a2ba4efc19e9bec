/*
 * Item delegate that stripes rows with the layout's odd and even colors unless the model gives its
 * own background, colors each row's text through an optional callback, and gives no editor for
 * columns an optional read-only callback accepts.
 */
#include "GridDelegate.h"

namespace zivo::ui {

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridDelegate::setRowColors(const QColor &odd, const QColor &even)
{
    m_odd = odd;
    m_even = even;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // Without a read-only callback every column gets the base class's editor.
    if (m_readOnly && m_readOnly(index.column()))
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Rows count from one: the first row is an odd row.
    const QColor &rowColor = index.row() % 2 == 0 ? m_odd : m_even;
    // An invalid stripe color leaves the style's background, and a background from the model
    // always wins.
    if (rowColor.isValid() && !index.data(Qt::BackgroundRole).isValid())
        option->backgroundBrush = rowColor;
    if (m_textColor) {
        const QColor text = m_textColor(index.row());
        if (text.isValid()) {
            option->palette.setColor(QPalette::Text, text);
            // Selected rows keep the row's text color as well.
            option->palette.setColor(QPalette::HighlightedText, text);
        }
    }
}

} // namespace zivo::ui
