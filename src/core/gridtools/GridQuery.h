#pragma once

#include "GridColumn.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace zivo::gridtools {

// What a report grid selects: SELECT <columns> FROM <from> WHERE <where> ORDER BY <orderBy>.
// Every text here is the program's own SQL; values are bound to the "?" in from and where, in order.
struct GridQuery {
    QString from;        // a table, a join, or "(SELECT …) q"
    QString where;       // the rows the report selects; empty for all
    QVariantList values; // bound to the "?" of from, then of where
    // The order before any title click: columns, each maybe followed by ASC or DESC. A unique
    // order keeps the pages stable and lets the last pages of a large result be read backwards.
    QString orderBy;
    QList<GridColumn> columns;
    // The columns (comma-separated) that tell one row of the result from every other; empty: the
    // columns of orderBy. A sorted or filtered result is held as the list of its rows' keys in
    // order, and a page is read as the rows of its keys, so scrolling never sorts again.
    QString key;
    // A footer will show the result's sums: they are read with its count, in one pass.
    bool withFigures = false;
};

} // namespace zivo::gridtools
