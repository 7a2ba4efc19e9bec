#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QTableView;

namespace zivo::ui {

// The filter row ("数据筛选") of a grid: a row under the column titles with one list per column,
// "全部" and the values the column shows. The titles make room for it while it shows. It lines up
// with the columns as they are resized, moved and scrolled; the first frozen columns stay in place.
class GridFilterRow : public QWidget
{
    Q_OBJECT

public:
    explicit GridFilterRow(QTableView *view);
    ~GridFilterRow() override;

    // The entry that shows every row, and how the list names the blank value.
    static QString allText();
    static QString blankText();

    // Where a column's list comes from; asked each time the list opens, so it follows the result.
    void setValueSource(const std::function<QStringList(int column)> &values) { m_values = values; }
    // One list per column of the model, each at "全部".
    void setColumnCount(int count);
    // The list of a column, nullptr when there is none.
    QComboBox *box(int column) const;
    // Shows the value chosen in a column; a null text shows "全部".
    void showChosen(int column, const QString &text);
    void setFrozenColumns(int count);

    // Shows or hides the row and makes room for it under the titles.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Lays the row under the titles and the lists over the shown columns.
    void place();

Q_SIGNALS:
    // A value chosen in a column's list; all: "全部".
    void chosen(int column, const QString &text, bool all);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(int column);
    int rowHeight() const;

    QTableView *m_view;
    QList<QComboBox *> m_boxes;
    std::function<QStringList(int)> m_values;
    int m_frozen = 0;
    Qt::Alignment m_alignment = Qt::AlignCenter; // of the titles, while the row does not show
    bool m_active = false;
    bool m_placing = false;
};

} // namespace zivo::ui
