#include "OperationLogList.h"

#include "core/common/Rights.h"
#include "database/Database.h"
#include "database/Seed.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zivo::admin {

using gridtools::ColumnKind;
using gridtools::GridColumn;

namespace {

const QString kTable = u"wwl_xtrj_log"_s;
const QString kStampFormat = u"yyyy-MM-dd HH:mm:ss"_s;

struct Condition {
    QString sql;
    QVariantList values;
};

// The rows of the period for the logged-in user. A stamp is text "yyyy-mm-dd hh:mm:ss", so the
// last day is closed by the next day's start: a row stamped in the last day's afternoon (or with a
// fraction of a second past 23:59:59) is in.
Condition periodCondition(const QDate &from, const QDate &to)
{
    Condition c;
    c.sql = u"in_date >= ? AND out_date < ?"_s;
    c.values = {QDateTime(from, QTime(0, 0)).toString(kStampFormat),
                QDateTime(to.addDays(1), QTime(0, 0)).toString(kStampFormat)};
    if (!Rights::isAdministrator()) {
        // A row without a user code is nobody's, so not the administrator's either.
        c.sql += u" AND (user_bh IS NULL OR user_bh <> ?)"_s;
        c.values << QString::fromUtf16(db::adminCode);
    }
    return c;
}

} // namespace

QList<GridColumn> OperationLogList::columns()
{
    return {
        {u"id"_s, u"ID"_s, ColumnKind::Integer},
        {u"user_bh"_s, u"用户编号"_s},
        {u"user_name"_s, u"用户名"_s},
        {u"comp"_s, u"计算名称"_s},
        {u"ip"_s, u"计算机IP地址"_s},
        {u"caidan"_s, u"采单文本"_s},
        {u"in_date"_s, u"开始时间"_s, ColumnKind::Stamp},
        {u"out_date"_s, u"离开时间"_s, ColumnKind::Stamp},
        {u"jl"_s, u"记录操作"_s},
        {u"jhbh"_s, u"单号或编号"_s},
    };
}

gridtools::GridQuery OperationLogList::query(const QDate &from, const QDate &to)
{
    const Condition c = periodCondition(from, to);
    gridtools::GridQuery query;
    query.from = kTable;
    query.where = c.sql;
    query.values = c.values;
    query.orderBy = u"id DESC"_s;
    query.key = u"id"_s;
    query.columns = columns();
    return query;
}

int OperationLogList::clear(const QDate &from, const QDate &to)
{
    const Condition c = periodCondition(from, to);
    return m_db.exec(u"DELETE FROM "_s + kTable + u" WHERE "_s + c.sql, c.values);
}

OperationLogList::Mark OperationLogList::markOf(const QString &action)
{
    static const QRegularExpression accelerator(u"\\(?&\\w\\)?$"_s);
    QString word = action;
    word.remove(accelerator);
    static const QRegularExpression blanks(u"\\s"_s);
    word.remove(blanks);
    if (word == u"作废"_s || word == u"删除"_s || word == u"删除货品"_s)
        return Mark::Removal;
    if (word == u"反审核"_s || word == u"修改"_s)
        return Mark::Change;
    return Mark::None;
}

} // namespace zivo::admin
