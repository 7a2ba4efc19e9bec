#pragma once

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

// The dates whose documents count.
struct StockDates {
    enum class Kind { All, UpTo, Between };
    Kind kind = Kind::All;
    QDate from, to;

    static StockDates all() { return {}; }
    // Documents dated on or before the cut-off.
    static StockDates upTo(const QDate &cutOff) { return {Kind::UpTo, {}, cutOff}; }
    // Documents dated from the first to the last day, both included.
    static StockDates between(const QDate &first, const QDate &last) { return {Kind::Between, first, last}; }
};

// One item's figures: opening quantity, what the counted documents brought in and took out.
struct StockRow {
    QString code;
    QVariant opening; // startnu; null when the catalogue holds none
    double inflow = 0;
    double outflow = 0;

    // startnu + inflow − outflow; null when the opening quantity is null (the stock query shows an
    // empty stock then).
    QVariant quantity() const;
    // The same with a null opening quantity counted as zero.
    double quantityOrZero() const { return opening.toDouble() + inflow - outflow; }
};

// Stock is stored nowhere: it is the item's opening quantity plus the lines of the inflow types
// minus those of the outflow types, over documents that are not void, as the type table's stock
// effects say. One grouped statement serves every caller; they vary the items, the dates and
// whether loans count.
class StockFormula
{
public:
    struct Statement {
        QString sql; // columns: bm, startnu, inflow, outflow; ordered by bm
        QVariantList values;
    };

    // includeLoans: loans out (jiechu) and back (hairu) count; the stocktaking book quantities may
    // leave them out.
    static Statement statement(const StockItems &items, const StockDates &dates, bool includeLoans = true);
    // Runs it; throws DbError.
    static QList<StockRow> compute(db::Database &db, const StockItems &items, const StockDates &dates,
                                   bool includeLoans = true);
};

} // namespace zivo::documents
