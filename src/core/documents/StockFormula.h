#pragma once

#include "database/DatabaseUrl.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zivo::db {
class Database;
}

namespace zivo::documents {

// Which goods items (rows of wwl_main) the formula is asked for. A code wins over the others;
// otherwise the warehouse and the category narrow the list; nothing set: every item.
struct StockItems {
    QString code;      // bm
    QString warehouse; // the item's ck
    QString category;  // the item's leibie
};

// The dates whose documents count. Document dates hold no time of day; a day limit counts its
// whole day all the same.
struct StockDates {
    enum class Kind { All, UpTo, Between, Split };
    Kind kind = Kind::All;
    QDate from, to;

    static StockDates all() { return {}; }
    // Documents dated on or before the cut-off.
    static StockDates upTo(const QDate &cutOff) { return {Kind::UpTo, {}, cutOff}; }
    // Documents dated from the first to the last day, both included.
    static StockDates between(const QDate &first, const QDate &last) { return {Kind::Between, first, last}; }
    // Documents dated on or before the last day, those before the first day summed apart (the
    // "earlier" figures), so that one pass gives the opening of a period and its movements.
    static StockDates split(const QDate &first, const QDate &last) { return {Kind::Split, first, last}; }
};

// Which lines' amounts are summed beside the quantities.
enum class StockAmounts {
    None,
    // With split dates only the period's: the earlier_ amount columns are left out, and the lines
    // before the period cost no multiplication. Otherwise the same as All.
    Period,
    All,
};

// One item's figures: opening quantity, what the counted documents brought in and took out, and
// what those lines were worth (quantity × unit price; the adjustment documents' stored amount; a
// line without a price or amount counts 0).
struct StockRow {
    QString code;
    QVariant opening; // startnu; null when the catalogue holds none
    double inflow = 0;
    double outflow = 0;
    double inflowAmount = 0;
    double outflowAmount = 0;
    // With split dates: the movements dated before the first day (the others hold the period's).
    double earlierInflow = 0;
    double earlierOutflow = 0;
    double earlierInflowAmount = 0;
    double earlierOutflowAmount = 0;

    // startnu + inflow − outflow; null when the opening quantity is null (the stock query shows an
    // empty stock then).
    QVariant quantity() const;
    // The same with a null opening quantity counted as zero.
    double quantityOrZero() const { return opening.toDouble() + inflow - outflow; }
};

// Stock is stored nowhere: it is the item's opening quantity plus the lines of the inflow types
// minus those of the outflow types, over documents that are not void, as the type table's stock
// effects say. One grouped statement serves every caller; they vary the items, the dates, whether
// loans count and whether amounts are summed beside the quantities.
class StockFormula
{
public:
    struct Statement {
        QString sql;
        QVariantList values;
    };

    // The movements alone, one row per item that has a counted line (an item without one has no
    // row: its sums count 0). Columns: bm, inflow, outflow; with amounts inflow_amount and
    // outflow_amount; with split dates the same again prefixed "earlier_" for the lines dated
    // before the first day (the amounts only with StockAmounts::All).
    static Statement movements(const StockItems &items, const StockDates &dates, bool includeLoans,
                               StockAmounts amounts, db::Engine engine);
    // The condition that keeps the items of the filter, on the catalogue under alias: " WHERE
    // a.bm = ?" and so on; empty when every item counts.
    static Statement itemCondition(const StockItems &items, const QString &alias);

    // Every item of the filter with its movements. Columns: bm, startnu, inflow, outflow,
    // inflow_amount, outflow_amount (the earlier_ columns as well with split dates); missing sums
    // are 0; ordered by bm.
    // includeLoans: loans out (jiechu) and back (hairu) count; the stocktaking book quantities may
    // leave them out.
    static Statement statement(const StockItems &items, const StockDates &dates, bool includeLoans,
                               db::Engine engine);
    // Runs it; throws DbError.
    static QList<StockRow> compute(db::Database &db, const StockItems &items, const StockDates &dates,
                                   bool includeLoans = true);
};

} // namespace zivo::documents
