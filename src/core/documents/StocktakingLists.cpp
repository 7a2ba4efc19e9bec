/*
 * Builds the stocktaking lists' goods rows by wrapping the stock formula's per-item statement in a
 * join with the catalogue, so each row carries the goods' catalogue columns beside startnu and the
 * period's inflow and outflow. goods asks the database once and returns the rows ordered by bm;
 * movedOnly only narrows that list in memory. bookQuantity and sheetLine then turn each item into
 * its book figure and its sheet line.
 */
#include "StocktakingLists.h"

#include "StockFormula.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

QVariant StocktakingItem::bookQuantity() const
{
    // An opening whose text is empty counts as null too, so the book quantity stays empty;
    // otherwise opening 10, receipts 4 and dispatches 3 give 11.
    if (opening.isNull() || db::valueText(opening).isEmpty())
        return {};
    return opening.toDouble() + receipts - dispatches;
}

Row StocktakingItem::sheetLine() const
{
    Row line;
    line.set(u"ck"_s, ck);
    line.set(u"bm"_s, bm);
    line.set(u"mcxh"_s, mcxh);
    line.set(u"gg"_s, gg);
    line.set(u"dw"_s, dw);
    return line;
}

QList<StocktakingItem> StocktakingLists::goods(db::Database &db, const StocktakingFilter &filter)
{
    // StockItems lists code, warehouse and category in that order, unlike the filter's fields.
    const StockItems items{filter.code, filter.warehouse, filter.category};
    // between counts only the documents dated inside the period, so inflow and outflow become the
    // period's receipts and dispatches.
    const StockFormula::Statement formula = StockFormula::statement(
        items, StockDates::between(filter.from, filter.to), filter.includeLoans, db.engine());
    // The formula gives the figures per code; the catalogue adds what the lists show of each goods.
    const QString sql =
        u"SELECT w.ck, w.bm, w.bm2, w.mcxh, w.gg, w.dw, w.bz, f.startnu, f.inflow, f.outflow "_s
        u"FROM ("_s +
        formula.sql + u") f JOIN wwl_main w ON w.bm = f.bm ORDER BY w.bm"_s;
    QSqlQuery q = db.query(sql, formula.values);
    QList<StocktakingItem> result;
    while (q.next()) {
        StocktakingItem item;
        item.ck = q.value(0).toString();
        item.bm = q.value(1).toString();
        item.bm2 = q.value(2).toString();
        item.mcxh = q.value(3).toString();
        item.gg = q.value(4).toString();
        item.dw = q.value(5).toString();
        item.bz = q.value(6).toString();
        // Kept as a QVariant so that a null startnu stays null for bookQuantity.
        item.opening = q.value(7);
        item.receipts = q.value(8).toDouble();
        item.dispatches = q.value(9).toDouble();
        result.append(item);
    }
    return result;
}

QList<StocktakingItem> StocktakingLists::movedOnly(const QList<StocktakingItem> &items)
{
    QList<StocktakingItem> moved;
    for (const StocktakingItem &item : items) {
        if (item.moved())
            moved.append(item);
    }
    return moved;
}

} // namespace zivo::documents
