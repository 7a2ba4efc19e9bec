#pragma once

#include "FilterCondition.h"
#include "GridColumn.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

namespace zivo::gridtools {

// The filter row ("数据筛选") under a grid's column titles: per column (by its index in the
// source) the text its cells must show. A column not in the map does not filter ("全部").
using FilterRowValues = QMap<int, QString>;

// How many values the list of one column offers at most: the list is read with this limit, so a
// large result is never read whole for it.
constexpr int filterRowValueLimit = 500;

// The filter row's test as a WHERE fragment: each chosen column shows its text, compared as the
// grid shows it. exceptColumn is left out (the column whose list of values is being read). Empty
// when nothing is chosen.
SqlCondition filterRowSql(const FilterRowValues &values, const QList<GridColumn> &columns, db::Engine engine,
                          int exceptColumn = -1);

// The same test in memory: text(column) gives the row's cell as the grid shows it.
bool filterRowAccepts(const FilterRowValues &values, const std::function<QString(int column)> &text,
                      int exceptColumn = -1);

} // namespace zivo::gridtools
