#pragma once

#include "core/gridtools/GridQuery.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace zivo::db {
class Database;
}

namespace zivo::admin {

// The operation log (wwl_xtrj_log) as the log viewer lists and clears it, for a period of whole
// days: the rows whose in_date falls on or after the first day's start and whose out_date falls
// before the day after the last, newest first. Only the administrator sees, and clears, the
// administrator's own rows; everyone else neither sees nor removes them.
//
// The list and the clearing are built from one condition, so "clear" removes exactly the rows the
// list shows for the same period and user, the last day's afternoon included.
class OperationLogList
{
public:
    static constexpr QStringView functionCode = u"1001";

    // How the viewer marks a row by its action (jl): removals red, changes fuchsia.
    enum class Mark { None, Removal, Change };

    explicit OperationLogList(db::Database &db) : m_db(db) {}

    // The grid query of the period's rows for the logged-in user, newest first.
    static gridtools::GridQuery query(const QDate &from, const QDate &to);
    // The viewer's columns, in its order.
    static QList<gridtools::GridColumn> columns();
    // Deletes the rows query() lists for the same period and user; returns how many went.
    // Throws db::DbError.
    int clear(const QDate &from, const QDate &to);

    // The viewer's default period: the month of the day given.
    static QDate monthStart(const QDate &day) { return QDate(day.year(), day.month(), 1); }
    static QDate monthEnd(const QDate &day) { return monthStart(day).addMonths(1).addDays(-1); }

    // "作废", "删除", "删除货品" are removals; "反审核", "修改" changes. The windows log the caption of
    // the button used ("删 除 &D"), so blanks and a trailing accelerator do not count.
    static Mark markOf(const QString &action);

private:
    db::Database &m_db;
};

} // namespace zivo::admin
