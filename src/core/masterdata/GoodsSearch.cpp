/*
 * Builds the grid queries of the goods windows over wwl_main. Each query joins the window's base
 * condition to its own filter and keeps the window's order. filtered() is the one builder. With a
 * limit, the source becomes an ordered, limited subquery; without one, the table and the WHERE go
 * to the grid as they are.
 */
#include "GoodsSearch.h"

#include "GoodsColumns.h"

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

GoodsSearch::GoodsSearch(const QList<gridtools::GridColumn> &columns, db::Engine engine,
                         const QString &orderBy)
    : m_columns(columns), m_engine(engine), m_order(orderBy.isEmpty() ? u"bm"_s : orderBy)
{}

gridtools::GridQuery GoodsSearch::filtered(const gridtools::SqlCondition &filter, int limit) const
{
    const gridtools::SqlCondition where = m_base && filter;
    const QString table = QString::fromUtf16(GoodsColumns::table);
    gridtools::GridQuery query;
    query.columns = m_columns;
    query.orderBy = m_order;
    if (limit > 0) {
        // The first rows in the window's order, then shown (and sorted by a title click) like any result.
        query.from = u"(SELECT * FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where.sql) +
                     u" ORDER BY "_s + m_order + u" LIMIT ?) q"_s;
        query.values = where.values;
        // The limit's placeholder comes last in the text, so its value is appended after the
        // condition's values.
        query.values << limit;
    } else {
        query.from = table;
        query.where = where.sql;
        query.values = where.values;
    }
    return query;
}

gridtools::GridQuery GoodsSearch::firstGoods() const
{
    return filtered({}, firstRows);
}

gridtools::GridQuery GoodsSearch::allGoods() const
{
    return filtered({});
}

gridtools::GridQuery GoodsSearch::goodsOf(const QString &nodeText) const
{
    // The node text is bound twice, once for each column.
    return filtered({u"leibie = ? OR ck = ?"_s, {nodeText, nodeText}});
}

std::optional<gridtools::GridQuery> GoodsSearch::simpleSearch(const QString &field, const QString &text) const
{
    return conditionalSearch(field, gridtools::FilterCondition::Contains, text);
}

std::optional<gridtools::GridQuery>
GoodsSearch::conditionalSearch(const QString &field, gridtools::FilterCondition::Operator condition,
                               const QString &text) const
{
    const auto filter = gridtools::FilterCondition::searchSql(m_columns, field, condition, text, m_engine);
    // When searchSql builds no condition, the caller gets nullopt and no query is made.
    if (!filter)
        return std::nullopt;
    return filtered(*filter, firstRows);
}

} // namespace zivo::masterdata
