#pragma once

#include "core/gridtools/FilterCondition.h"
#include "core/gridtools/GridQuery.h"

#include <optional>

namespace zivo::masterdata {

// The goods a catalogue or picker window shows: the first rows, every row, the goods of a tree node,
// and the two search panels. Every query reads wwl_main a page at a time through the grid
// (SqlTableSource), so even "every row" of a large catalogue shows at once.
//
// A window may limit all of them to some rows (the picker's kind, the goods it has handed over, the
// approval state) with a base condition, and gives the order its pages keep.
class GoodsSearch
{
public:
    // How many rows the catalogue shows when it opens and what a search shows at most.
    static constexpr int firstRows = 50;

    // columns: the grid's columns, the only ones a search may name. The rows keep the order given
    // (the program's own ORDER BY text), by goods code when none is.
    GoodsSearch(const QList<gridtools::GridColumn> &columns, db::Engine engine, const QString &orderBy = {});

    const QList<gridtools::GridColumn> &columns() const { return m_columns; }
    void setBase(const gridtools::SqlCondition &base) { m_base = base; }
    const gridtools::SqlCondition &base() const { return m_base; }
    void setOrder(const QString &orderBy) { m_order = orderBy; }

    // The first 50 goods.
    gridtools::GridQuery firstGoods() const;
    // Every goods row.
    gridtools::GridQuery allGoods() const;
    // The goods whose category or whose warehouse is the text of a tree node.
    gridtools::GridQuery goodsOf(const QString &nodeText) const;
    // Simple search: at most 50 goods whose field contains the text. Nullopt for a field that is not a
    // column of the grid.
    std::optional<gridtools::GridQuery> simpleSearch(const QString &field, const QString &text) const;
    // Conditional search: at most 50 goods whose field meets the condition, read as a search
    // (gridtools::FilterCondition::searchSql). Nullopt for a field that is not a column of the grid
    // or a text too long to search for.
    std::optional<gridtools::GridQuery> conditionalSearch(const QString &field,
                                                          gridtools::FilterCondition::Operator condition,
                                                          const QString &text) const;
    // The goods that meet a condition of the window's own, all of them or at most limit rows.
    gridtools::GridQuery filtered(const gridtools::SqlCondition &filter, int limit = 0) const;

private:
    QList<gridtools::GridColumn> m_columns;
    db::Engine m_engine;
    QString m_order;
    gridtools::SqlCondition m_base;
};

} // namespace zivo::masterdata
