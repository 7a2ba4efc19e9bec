#include "YearEnd.h"

#include "core/common/OperationLog.h"
#include "core/documents/DocumentTypes.h"
#include "core/documents/StockFormula.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::admin {

using documents::DocumentType;
using documents::DocumentTypes;

QStringList YearEnd::typeOrder()
{
    return {u"jhd"_s, u"thd"_s, u"xsd"_s,   u"xsthd"_s, u"lld"_s,    u"tld"_s,  u"jcd"_s,
            u"dzd"_s, u"djd"_s, u"chuku"_s, u"ruku"_s,  u"jiechu"_s, u"hairu"_s};
}

YearEnd::Outcome YearEnd::run(db::Database &db, const QDate &cutOff, const Progress &progress,
                              const LogEntry &log)
{
    if (db.transactionDepth() != 0)
        throw db::DbError(u"年终转结须在事务之外开始"_s);
    const auto tell = [&](const QString &step) {
        if (progress)
            progress(step);
    };
    // The whole day counts: a date that carries a time of day is still of its day, as the stock
    // formula reads it.
    const QDate dayAfter = cutOff.addDays(1);
    Outcome outcome;

    db::Transaction transaction(db);
    // On the server every statement of the carry-over reads one snapshot: a document another
    // computer saves meanwhile is neither carried nor removed, so it keeps counting afterwards; one
    // it changes or removes meanwhile makes the carry-over fail instead of losing it. SQLite lets
    // no other writer in while this transaction lasts.
    if (!db.url().isSqlite())
        db.exec(u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"_s);

    // Every item's movements up to the cut-off in one grouped pass, added to its opening quantity;
    // an item without an opening quantity carries its movements from 0.
    const documents::StockFormula::Statement moved = documents::StockFormula::movements(
        {}, documents::StockDates::upTo(cutOff), true, documents::StockAmounts::None, db.engine());
    outcome.items = db.exec(u"UPDATE wwl_main SET startnu = COALESCE(startnu, 0) + COALESCE(m.inflow, 0) - "
                            "COALESCE(m.outflow, 0) FROM ("_s +
                                moved.sql + u") m WHERE wwl_main.bm = m.bm"_s,
                            moved.values);
    outcome.items += db.exec(u"UPDATE wwl_main SET startnu = 0 WHERE startnu IS NULL"_s);
    tell(u"已结转 %1 个货品的库存（截至 %2）"_s.arg(outcome.items).arg(cutOff.toString(u"yyyy-MM-dd")));

    for (const QString &key : typeOrder()) {
        const DocumentType *type = DocumentTypes::find(key);
        if (!type || type->stockEffect == 0)
            throw db::DbError(u"未知的单据类型：%1"_s.arg(key));
        Outcome::Removed removed;
        removed.typeKey = key;
        // Lines first: they are found through their headers.
        removed.lines =
            db.exec(u"DELETE FROM "_s + type->lineTable + u" WHERE "_s + type->keyColumn + u" IN (SELECT "_s +
                        type->keyColumn + u" FROM "_s + type->headerTable + u" WHERE rq < ?)"_s,
                    {dayAfter});
        removed.documents = db.exec(u"DELETE FROM "_s + type->headerTable + u" WHERE rq < ?"_s, {dayAfter});
        outcome.removed.append(removed);
        tell(u"已删除 %1（%2）：单据 %3 张，明细 %4 行"_s.arg(key, type->caption)
                 .arg(removed.documents)
                 .arg(removed.lines));
    }

    if (!log.windowName.isEmpty())
        OperationLog::write(db, log.windowName, log.shownAt, log.action, cutOff.toString(u"yyyy-MM-dd"));
    transaction.commit();
    // Most of the lines are gone: the planner's statistics would still count them.
    db.afterBulkChanges();
    return outcome;
}

} // namespace zivo::admin
