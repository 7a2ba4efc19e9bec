#include "StockFormula.h"

#include "DocumentTypes.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

QVariant StockRow::quantity() const
{
    if (opening.isNull() || db::valueText(opening).isEmpty())
        return {};
    return quantityOrZero();
}

StockFormula::Statement StockFormula::statement(const StockItems &items, const StockDates &dates,
                                                bool includeLoans)
{
    Statement s;
    // The item filter, once on the catalogue and once inside every branch, so that a single item
    // or one warehouse reads only its own lines.
    QString itemCondition;
    QVariantList itemValues;
    QString lineCondition;
    if (!items.code.isEmpty()) {
        itemCondition = u" WHERE a.bm = ?"_s;
        lineCondition = u" AND l.bm = ?"_s;
        itemValues << items.code;
    } else if (!items.warehouse.isEmpty() || !items.category.isEmpty()) {
        QStringList parts;
        if (!items.warehouse.isEmpty()) {
            parts << u"ck = ?"_s;
            itemValues << items.warehouse;
        }
        if (!items.category.isEmpty()) {
            parts << u"leibie = ?"_s;
            itemValues << items.category;
        }
        itemCondition = u" WHERE a."_s + parts.join(u" AND a."_s);
        lineCondition = u" AND l.bm IN (SELECT bm FROM wwl_main WHERE "_s + parts.join(u" AND "_s) + u")"_s;
    }

    QString dateCondition;
    QVariantList dateValues;
    if (dates.kind == StockDates::Kind::Between) {
        dateCondition = u" AND h.rq >= ? AND h.rq <= ?"_s;
        dateValues << dates.from << dates.to;
    } else if (dates.kind == StockDates::Kind::UpTo) {
        dateCondition = u" AND h.rq <= ?"_s;
        dateValues << dates.to;
    }

    QStringList branches;
    QVariantList branchValues;
    for (const DocumentType &type : DocumentTypes::all()) {
        if (type.stockEffect == 0 || (type.loan && !includeLoans))
            continue;
        // One aggregate over all branches: grouping inside each branch made SQLite walk the lines
        // by item with a row look-up each, and PostgreSQL hash twice; both were two to three
        // times slower on a million lines.
        const QString quantity = u"l.shl"_s;
        // A header whose zf is null fails "<> 'Y'" and its lines stay out, as on every engine.
        branches << u"SELECT l.bm AS bm, "_s + (type.isInflow() ? quantity : u"0"_s) + u" AS inflow, "_s +
                        (type.isOutflow() ? quantity : u"0"_s) + u" AS outflow FROM "_s + type.lineTable +
                        u" l JOIN "_s + type.headerTable + u" h ON h."_s + type.keyColumn + u" = l."_s +
                        type.keyColumn + u" WHERE h.zf <> ?"_s + dateCondition + lineCondition;
        branchValues << u"Y"_s << dateValues << itemValues;
    }

    s.sql = u"SELECT a.bm, a.startnu, m.inflow, m.outflow FROM wwl_main a LEFT JOIN (SELECT u.bm, "_s
            u"SUM(u.inflow) AS inflow, SUM(u.outflow) AS outflow FROM ("_s +
            branches.join(u" UNION ALL "_s) + u") u GROUP BY u.bm) m ON m.bm = a.bm"_s + itemCondition +
            u" ORDER BY a.bm"_s;
    s.values = branchValues + itemValues;
    return s;
}

QList<StockRow> StockFormula::compute(db::Database &db, const StockItems &items, const StockDates &dates,
                                      bool includeLoans)
{
    const Statement s = statement(items, dates, includeLoans);
    QSqlQuery q = db.query(s.sql, s.values);
    QList<StockRow> rows;
    while (q.next()) {
        StockRow row;
        row.code = q.value(0).toString();
        row.opening = q.value(1);
        row.inflow = q.value(2).toDouble();
        row.outflow = q.value(3).toDouble();
        rows.append(row);
    }
    return rows;
}

} // namespace zivo::documents
