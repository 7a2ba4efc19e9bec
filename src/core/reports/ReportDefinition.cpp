/*
 * Turns a ReportDefinition's data into what its window and its headless runs need: the period a
 * window opens with, the columns retitled by the current choice, the grid's typed columns and
 * paged query, and the full row list of one run. columnsFor is the one place where choice titles
 * are applied, so gridColumns, gridQuery and ReportRun::rows all see the same titles and the same
 * column order. The statement itself comes from the definition's statement function. Here it is
 * only wrapped as a derived table aliased r, which the grid pages through or rows() selects whole.
 */
#include "ReportDefinition.h"

#include "core/masterdata/GoodsColumns.h"
#include "database/Database.h"
#include "database/DbError.h"

using namespace Qt::StringLiterals;

namespace zivo::reports {

using gridtools::ColumnKind;
using gridtools::GridColumn;
using gridtools::MoneyKind;

QString ReportStatement::sql() const
{
    // An empty orderBy returns the select unchanged; otherwise the order is appended after one
    // space, e.g. select + " ORDER BY jhbh, DNo, lineid".
    return orderBy.isEmpty() ? select : select + u" ORDER BY "_s + orderBy;
}

QString ReportDefinition::windowTitle() const
{
    return heading() + u"(ID."_s + code + u")"_s;
}

ReportValues ReportDefinition::defaults(const QDate &today) const
{
    ReportValues values;
    // The period always starts on the first of today's month; WholeMonth ends it on the month's
    // last day (the 15th of a 30-day month gives the 1st to the 30th), otherwise it ends on today.
    values.from = QDate(today.year(), today.month(), 1);
    values.to =
        period == PeriodDefault::WholeMonth ? QDate(today.year(), today.month(), today.daysInMonth()) : today;
    // The cut-off starts at today whatever the period kind.
    values.cutOff = today;
    return values;
}

QList<ReportColumn> ReportDefinition::columnsFor(int choice) const
{
    QList<ReportColumn> result = columns;
    // An out-of-range choice, which includes any choice of a report that has no choices, keeps the
    // definition's own titles.
    if (choice < 0 || choice >= choices.size())
        return result;
    // Only fields named in the choice's titles are retitled; the order, expressions and formats
    // stay as defined.
    const QHash<QString, QString> &titles = choices.at(choice).titles;
    for (ReportColumn &column : result) {
        const auto it = titles.constFind(column.field);
        if (it != titles.constEnd())
            column.title = *it;
    }
    return result;
}

QList<GridColumn> ReportDefinition::gridColumns(int choice, const NumberFormats &formats) const
{
    using masterdata::GoodsColumns;
    QList<GridColumn> result;
    // Text columns set nothing beyond field and title; only quantity, price and money columns take
    // decimals, read from the login's format strings.
    for (const ReportColumn &column : columnsFor(choice)) {
        GridColumn grid{column.field, column.title};
        switch (column.format) {
        case FormatKind::Text:
            break;
        case FormatKind::Number:
            grid.kind = ColumnKind::Number;
            break;
        case FormatKind::Quantity:
            grid.kind = ColumnKind::Number;
            grid.decimals = GoodsColumns::decimalsOf(formats.quantity);
            break;
        case FormatKind::Price:
            grid.kind = ColumnKind::Number;
            // Price and amount columns carry separate money flags, so each can be hidden by its
            // own right, as FormatKind describes.
            grid.money = MoneyKind::Price;
            grid.decimals = GoodsColumns::decimalsOf(formats.price);
            break;
        case FormatKind::Money:
            grid.kind = ColumnKind::Number;
            grid.money = MoneyKind::Amount;
            grid.decimals = GoodsColumns::decimalsOf(formats.amount);
            break;
        case FormatKind::Date:
            grid.kind = ColumnKind::Date;
            break;
        case FormatKind::Stamp:
            grid.kind = ColumnKind::Stamp;
            break;
        }
        result << grid;
    }
    return result;
}

gridtools::GridQuery ReportDefinition::gridQuery(const ReportStatement &statement, int choice,
                                                 const NumberFormats &formats) const
{
    gridtools::GridQuery query;
    // Wrapping the statement as a derived table aliased r lets the grid's paging, filter and order
    // name the result columns rather than the statement's own aliases.
    query.from = u"("_s + statement.select + u") r"_s;
    query.values = statement.values;
    query.orderBy = statement.orderBy;
    query.key = statement.key;
    query.columns = gridColumns(choice, formats);
    // A run that selects nothing still shows its columns, empty.
    if (!statement.runs)
        query.where = u"1 = 0"_s;
    return query;
}

QList<QVariantList> ReportRun::rows(db::Database &db, const ReportDefinition &report,
                                    const ReportValues &values)
{
    // The statement is built for the connection's engine, because the line identity it selects is
    // taken from that engine's dialect.
    const ReportStatement statement = report.statement(values, db.engine());
    // A statement that does not run costs no query: the result is empty, not an error.
    if (!statement.runs)
        return {};
    // Only the report's own fields are selected, in columnsFor order, so helper columns the
    // statement adds (DNo, lineid) stay out of each row while the order can still use them.
    QStringList fields;
    for (const ReportColumn &column : report.columnsFor(values.choice))
        fields << u"r."_s + column.field;
    // ORDER BY is applied outside the derived table because orderBy names result columns of r.
    const QString sql = u"SELECT "_s + fields.join(u", "_s) + u" FROM ("_s + statement.select + u") r"_s +
                        (statement.orderBy.isEmpty() ? QString() : u" ORDER BY "_s + statement.orderBy);
    return db.rows(sql, statement.values);
}

} // namespace zivo::reports
