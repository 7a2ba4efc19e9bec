#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace zivo::ui {

// Draws the grid's cells: odd and even row colours, a row's text colour, and no editor for the
// read-only columns.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(QObject *parent = nullptr);

    void setRowColors(const QColor &odd, const QColor &even);
    void setRowTextColor(const std::function<QColor(int row)> &color) { m_textColor = color; }
    void setReadOnly(const std::function<bool(int column)> &readOnly) { m_readOnly = readOnly; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QColor m_odd;
    QColor m_even;
    std::function<QColor(int)> m_textColor;
    std::function<bool(int)> m_readOnly;
};

} // namespace zivo::ui
