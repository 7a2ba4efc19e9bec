#pragma once

#include "core/gridtools/FilterCondition.h"

#include <QDate>
#include <QStringList>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

// Approval of goods (HPZTai "Y" approved, "N" not; HPShenHeTime and HPShenHeRen when and by whom it
// was last set), used by the catalogue with approval (TWmainEgGL).
//
// Approval is switched on or off for the installation in ServerConfig.ini, section [Goods], key
// Approval ("Y", "1" or "true" switch it on); it is off unless set. While it is on, the plain
// catalogue adds and deletes no goods, and the catalogue with approval may approve.
class GoodsApproval
{
public:
    static bool switchedOn();
    static void setSwitchedOn(bool on);

    // Whether the current user may approve and un-approve: approval switched on and SHP of the
    // catalogue (2000) exactly "Y".
    static bool mayApprove(db::Database &db);

    // The rows the window lists: approved between the start of the first day and the end of the
    // last, unapproved ones, all. The window shows them newest first (dtimeOrder).
    static gridtools::SqlCondition approvedBetween(const QDate &from, const QDate &to);
    static gridtools::SqlCondition unapproved();
    static QString newestFirst();

    // Approves (or un-approves) the goods of those codes now, by the current user's name, in one
    // transaction. Refused (0 rows, nothing changed) unless mayApprove(). Returns the rows changed;
    // throws DbError when the database fails.
    static int setApproved(db::Database &db, const QStringList &codes, bool approved);
};

} // namespace zivo::masterdata
