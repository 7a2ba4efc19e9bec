#pragma once

#include <QHash>
#include <QWidget>

class QTableView;

namespace zivo::ui {

// The footer row under a grid: one cell per shown column, lined up with the columns as they are
// resized, moved and scrolled; the first frozen columns stay in place.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    // Texts by the model's column; numbers are aligned right.
    void setTexts(const QHash<int, QString> &texts, const QHash<int, bool> &alignRight);
    QString text(int column) const { return m_texts.value(column); }
    void setFrozenColumns(int count);
    void setColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    QHash<int, QString> m_texts;
    QHash<int, bool> m_right;
    int m_frozen = 0;
    QColor m_color;
};

} // namespace zivo::ui
