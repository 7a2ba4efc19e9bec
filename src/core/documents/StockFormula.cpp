#include "StockFormula.h"

#include "DocumentTypes.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

namespace {

// The figures one movement row carries, in select order.
struct Figure {
    QString name;
    bool inflow;
    bool amount;
};

QList<Figure> figures(bool amounts)
{
    QList<Figure> list{{u"inflow"_s, true, false}, {u"outflow"_s, false, false}};
    if (amounts)
        list << Figure{u"inflow_amount"_s, true, true} << Figure{u"outflow_amount"_s, false, true};
    return list;
}

} // namespace

QVariant StockRow::quantity() const
{
    if (opening.isNull() || db::valueText(opening).isEmpty())
        return {};
    return quantityOrZero();
}

StockFormula::Statement StockFormula::itemCondition(const StockItems &items, const QString &alias)
{
    Statement s;
    const QString a = alias.isEmpty() ? QString() : alias + u"."_s;
    if (!items.code.isEmpty()) {
        s.sql = u" WHERE "_s + a + u"bm = ?"_s;
        s.values << items.code;
        return s;
    }
    QStringList parts;
    if (!items.warehouse.isEmpty()) {
        parts << a + u"ck = ?"_s;
        s.values << items.warehouse;
    }
    if (!items.category.isEmpty()) {
        parts << a + u"leibie = ?"_s;
        s.values << items.category;
    }
    if (!parts.isEmpty())
        s.sql = u" WHERE "_s + parts.join(u" AND "_s);
    return s;
}

StockFormula::Statement StockFormula::movements(const StockItems &items, const StockDates &dates,
                                                bool includeLoans, StockAmounts amounts, db::Engine engine)
{
    // The item filter inside every branch as well, so that a single item or one warehouse reads
    // only its own lines.
    QString lineCondition;
    QVariantList lineValues;
    if (!items.code.isEmpty()) {
        lineCondition = u" AND l.bm = ?"_s;
        lineValues << items.code;
    } else if (!items.warehouse.isEmpty() || !items.category.isEmpty()) {
        const Statement catalogue = itemCondition(items, {});
        lineCondition = u" AND l.bm IN (SELECT bm FROM wwl_main"_s + catalogue.sql + u")"_s;
        lineValues = catalogue.values;
    }

    // A day limit compares with the next day's start, so a date that carries a time of day still
    // counts on its own day.
    QString dateCondition;
    QVariantList dateValues;
    switch (dates.kind) {
    case StockDates::Kind::All:
        break;
    case StockDates::Kind::Between:
        dateCondition = u" AND h.rq >= ? AND h.rq < ?"_s;
        dateValues << dates.from << dates.to.addDays(1);
        break;
    case StockDates::Kind::UpTo:
    case StockDates::Kind::Split:
        dateCondition = u" AND h.rq < ?"_s;
        dateValues << dates.to.addDays(1);
        break;
    }
    const bool split = dates.kind == StockDates::Kind::Split;
    const bool summed = amounts != StockAmounts::None;
    const bool earlierAmounts = split && amounts == StockAmounts::All;

    // Each line counts once, under a kind that tells its type's side (1 in, 0 out) and, with
    // split dates, whether it lies before the first day (2 more). Summing one quantity and one
    // amount per line, grouped by item and kind, and laying the few groups of an item side by
    // side afterwards costs PostgreSQL half the numeric additions of an inflow and an outflow
    // column per line; a single kind keeps its grouping a hash (a second key made it sort a
    // million lines).
    // Without a split the server sums each branch's lines by item first: thirteen small
    // groupings cost it less than passing every line through one. SQLite walks a branch's lines
    // by item with a row look-up each for that, about twice as slow on a million lines, and with
    // a split the server gains nothing: there one aggregate takes every line.
    const bool groupEachBranch = engine == db::Engine::Postgres && !split;
    QStringList branches;
    QVariantList branchValues;
    for (const DocumentType &type : DocumentTypes::all()) {
        if (type.stockEffect == 0 || (type.loan && !includeLoans))
            continue;
        const int side = type.isInflow() ? 1 : 0;
        QString select = u"SELECT l.bm AS bm, "_s;
        if (split) {
            select += u"CASE WHEN h.rq < ? THEN %1 ELSE %2 END AS kind"_s.arg(side + 2).arg(side);
            branchValues << dates.from;
        } else {
            select += QString::number(side) + u" AS kind"_s;
        }
        select += groupEachBranch ? u", SUM(l.shl) AS shl"_s : u", l.shl AS shl"_s;
        if (summed) {
            // The adjustment documents carry no price: their lines are worth the amount they store.
            const QString amount = type.adjustmentLines ? u"l.je"_s : u"l.shl * l.jj"_s;
            // Multiplying and summing a second exact number is most of a line's cost: the lines
            // before the period skip it when nobody reads their amounts.
            if (split && !earlierAmounts) {
                select += u", CASE WHEN h.rq < ? THEN NULL ELSE "_s + amount + u" END AS amount"_s;
                branchValues << dates.from;
            } else {
                select += u", "_s + (groupEachBranch ? QString(u"SUM("_s + amount + u")"_s) : amount) +
                          u" AS amount"_s;
            }
        }
        // A header whose zf is null fails "<> 'Y'" and its lines stay out, as on every engine.
        branches << select + u" FROM "_s + type.lineTable + u" l JOIN "_s + type.headerTable + u" h ON h."_s +
                        type.keyColumn + u" = l."_s + type.keyColumn + u" WHERE h.zf <> ?"_s + dateCondition +
                        lineCondition + (groupEachBranch ? u" GROUP BY l.bm"_s : QString());
        branchValues << u"Y"_s << dateValues << lineValues;
    }

    const QString groups = u"SELECT u.bm, u.kind, SUM(u.shl) AS shl"_s +
                           (summed ? u", SUM(u.amount) AS amount"_s : QString()) + u" FROM ("_s +
                           branches.join(u" UNION ALL "_s) + u") u GROUP BY u.bm, u.kind"_s;
    QStringList sides;
    for (const Figure &f : figures(summed)) {
        const QString value = f.amount ? u"g.amount"_s : u"g.shl"_s;
        const int kind = f.inflow ? 1 : 0;
        sides << u"SUM(CASE WHEN g.kind = %1 THEN "_s.arg(kind) + value + u" END) AS "_s + f.name;
        if (split && (!f.amount || earlierAmounts))
            sides << u"SUM(CASE WHEN g.kind = %1 THEN "_s.arg(kind + 2) + value + u" END) AS earlier_"_s +
                         f.name;
    }
    Statement s;
    s.sql = u"SELECT g.bm, "_s + sides.join(u", "_s) + u" FROM ("_s + groups + u") g GROUP BY g.bm"_s;
    s.values = branchValues;
    return s;
}

StockFormula::Statement StockFormula::statement(const StockItems &items, const StockDates &dates,
                                                bool includeLoans, db::Engine engine)
{
    const Statement moved = movements(items, dates, includeLoans, StockAmounts::All, engine);
    const Statement condition = itemCondition(items, u"a"_s);
    QStringList names;
    for (const Figure &f : figures(true)) {
        names << f.name;
        if (dates.kind == StockDates::Kind::Split)
            names << u"earlier_"_s + f.name;
    }
    QString select = u"SELECT a.bm, a.startnu"_s;
    for (const QString &name : names)
        select += u", COALESCE(m."_s + name + u", 0) AS "_s + name;
    Statement s;
    s.sql = select + u" FROM wwl_main a LEFT JOIN ("_s + moved.sql + u") m ON m.bm = a.bm"_s + condition.sql +
            u" ORDER BY a.bm"_s;
    s.values = moved.values + condition.values;
    return s;
}

QList<StockRow> StockFormula::compute(db::Database &db, const StockItems &items, const StockDates &dates,
                                      bool includeLoans)
{
    const Statement s = statement(items, dates, includeLoans, db.engine());
    QSqlQuery q = db.query(s.sql, s.values);
    const bool split = dates.kind == StockDates::Kind::Split;
    QList<StockRow> rows;
    while (q.next()) {
        StockRow row;
        row.code = q.value(0).toString();
        row.opening = q.value(1);
        const auto at = [&](int figure, bool earlier) {
            return q.value(2 + (split ? 2 * figure + (earlier ? 1 : 0) : figure)).toDouble();
        };
        row.inflow = at(0, false);
        row.outflow = at(1, false);
        row.inflowAmount = at(2, false);
        row.outflowAmount = at(3, false);
        if (split) {
            row.earlierInflow = at(0, true);
            row.earlierOutflow = at(1, true);
            row.earlierInflowAmount = at(2, true);
            row.earlierOutflowAmount = at(3, true);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace zivo::documents
