/*
 * Keeps the approval switch in the server settings and builds the approval window's conditions and
 * updates. setApproved() checks mayApprove() before it writes any row, and mayApprove() needs both
 * the switch and the catalogue's audit right.
 */
#include "GoodsApproval.h"

#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {
const QString section = u"Goods"_s;
const QString key = u"Approval"_s;
} // namespace

bool GoodsApproval::switchedOn()
{
    const QString value = Home::current().serverValue(section, key).trimmed().toLower();
    // After trimming and lower-casing, only these three readings count as on, so "yes" or an unset
    // key is off.
    return value == u"y"_s || value == u"1"_s || value == u"true"_s;
}

void GoodsApproval::setSwitchedOn(bool on)
{
    Home::current().setServerValue(section, key, on ? u"Y"_s : u"N"_s);
}

bool GoodsApproval::mayApprove(db::Database &db)
{
    return switchedOn() && Rights::grantedY(Rights::operations(db, u"2000"_s).audit);
}

gridtools::SqlCondition GoodsApproval::approvedBetween(const QDate &from, const QDate &to)
{
    // Covers whole days, from 00:00:00 of the first day to 23:59:59 of the last, both ends
    // included.
    const QString start = from.toString(u"yyyy-MM-dd") + u" 00:00:00"_s;
    const QString end = to.toString(u"yyyy-MM-dd") + u" 23:59:59"_s;
    return {u"HPZTai = ? AND HPShenHeTime >= ? AND HPShenHeTime <= ?"_s, {u"Y"_s, start, end}};
}

QString GoodsApproval::newestFirst()
{
    return u"dtime DESC, bm"_s;
}

gridtools::SqlCondition GoodsApproval::unapproved()
{
    return {u"HPZTai = ?"_s, {u"N"_s}};
}

int GoodsApproval::setApproved(db::Database &db, const QStringList &codes, bool approved)
{
    if (codes.isEmpty() || !mayApprove(db))
        return 0;
    // Every row of one call gets the same time and user, and un-approving stamps them too.
    const QString now = Clock::nowText();
    const QString by = LoginContext::current().userName;
    int changed = 0;
    db::Transaction transaction(db);
    // A code with no goods row adds 0, so the count can be smaller than codes.size().
    for (const QString &code : codes)
        changed +=
            db.exec(u"UPDATE wwl_main SET HPZTai = ?, HPShenHeTime = ?, HPShenHeRen = ? WHERE bm = ?"_s,
                    {approved ? u"Y"_s : u"N"_s, now, by, code});
    transaction.commit();
    return changed;
}

} // namespace zivo::masterdata
