#pragma once

#include "Document.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zivo::db {
class Database;
}

namespace zivo::documents {

// Which goods a stocktaking list shows and over which days their movements count. A goods code
// wins over warehouse and category; nothing set: the whole catalogue.
struct StocktakingFilter {
    QString warehouse; // 盘点仓库
    QString category;  // 中分类
    QString code;      // the goods chosen through the goods picker
    QDate from, to;    // the period, both days included
    // Loans out (jiechu) and back (hairu) count only when the user asks for them.
    bool includeLoans = false;
};

// One goods item of the lists: its catalogue columns and what moved in the period.
struct StocktakingItem {
    QString ck, bm, bm2, mcxh, gg, dw, bz;
    QVariant opening;      // startnu; null when the catalogue holds none
    double receipts = 0;   // 本月收入 bqshr_shl
    double dispatches = 0; // 本月发出 bqfch_shl

    // 现有库存量 kushl: the opening quantity plus the period's receipts minus its dispatches; null
    // when the opening quantity is null, as the stock query shows it.
    QVariant bookQuantity() const;
    // Whether anything came in or went out in the period.
    bool moved() const { return receipts != 0 || dispatches != 0; }
    // The sheet line the goods makes: ck, bm, mcxh, gg, dw.
    Row sheetLine() const;
};

// The lists around the stocktaking sheet: the goods to copy into a sheet and the stock cards to
// count on. Their movement sums are those of the one stock formula over the period.
class StocktakingLists
{
public:
    // The goods of the filter, by code, with their period movements. Throws DbError.
    static QList<StocktakingItem> goods(db::Database &db, const StocktakingFilter &filter);
    // The goods that moved in the period, in their order (数据整理本月有动过数据); the database is
    // not asked again.
    static QList<StocktakingItem> movedOnly(const QList<StocktakingItem> &items);
};

} // namespace zivo::documents
