#pragma once

// What both benchmarks need: painting a view now, reading a timer, and the naive baseline they
// measure the paged grid against (every row loaded into a QStandardItemModel).

#include "core/gridtools/GridColumn.h"
#include "database/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace zivo::bench {

// Paints the visible rows now, as the screen would.
inline void paint(QTableView *view)
{
    QCoreApplication::processEvents();
    view->viewport()->repaint();
}

inline double ms(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Loads every row of from (ordered by orderBy) into the model, with the grid's display texts.
inline void loadAllRows(QStandardItemModel &model, db::Database &db,
                        const QList<gridtools::GridColumn> &columns, const QString &from,
                        const QString &orderBy)
{
    QStringList names;
    QStringList titles;
    for (const auto &c : columns) {
        names << c.field;
        titles << c.title;
    }
    model.setHorizontalHeaderLabels(titles);
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM ") + from + QStringLiteral(" ORDER BY ") + orderBy);
    while (q.next()) {
        QList<QStandardItem *> items;
        for (int c = 0; c < columns.size(); ++c) {
            auto *item = new QStandardItem(gridtools::fieldText(columns.at(c), q.value(c)));
            item->setData(q.value(c), Qt::UserRole);
            items << item;
        }
        model.appendRow(items);
    }
}

} // namespace zivo::bench
