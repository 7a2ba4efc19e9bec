#pragma once

#include <QTableView>

class QAbstractItemDelegate;

namespace zivo::ui {

// The frozen columns ("固定列") of a grid: a second view over the same rows and selection, laid
// over the first columns of the grid's view, so they stay in place while the rest scrolls sideways.
class GridFrozenView : public QTableView
{
    Q_OBJECT

public:
    GridFrozenView(QTableView *main, QAbstractItemDelegate *delegate);

    // Shows the first count shown columns of the main view, in its order and widths.
    void follow(int count);
    // Lays the view over the main view's first columns.
    void place();

private:
    QTableView *m_main;
};

} // namespace zivo::ui
