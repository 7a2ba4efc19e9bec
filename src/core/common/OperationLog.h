#pragma once

#include <QString>

namespace zivo::db {
class Database;
}

namespace zivo {

// The operation log, table wwl_xtrj_log: one row per add, edit, void or delete a user carries out,
// naming the window, the button used and the record acted on, with the user and workstation of the
// login context.
class OperationLog
{
public:
    // Stores one row: the window's name, when the window was shown ("yyyy-mm-dd hh:mm:ss"), the caption
    // of the action's button (such as "增 加 &A") and the key of the record (document number, code or
    // name); out_date is now. Inside the caller's transaction the row is written under a savepoint, so a
    // failed write leaves the caller's save intact. Never throws: a failure is reported as a warning
    // and gives false, which callers may ignore.
    static bool write(db::Database &db, const QString &windowName, const QString &shownAt,
                      const QString &action, const QString &recordKey);

    // The name a window logs under: its caption without the "(ID." + function code + ")" at its end.
    static QString windowName(const QString &caption);
};

} // namespace zivo
