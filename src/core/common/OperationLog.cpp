#include "OperationLog.h"

#include "Clock.h"
#include "LoginContext.h"
#include "database/Database.h"

#include <QDebug>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zivo {

bool OperationLog::write(db::Database &db, const QString &windowName, const QString &shownAt,
                         const QString &action, const QString &recordKey)
{
    const LoginContext &login = LoginContext::current();
    // On PostgreSQL a failed statement spoils the whole transaction around it; the savepoint keeps a
    // failed log write from taking the caller's save down with it.
    const bool inTransaction = db.transactionDepth() > 0;
    try {
        if (inTransaction)
            db.exec(u"SAVEPOINT operation_log"_s);
        db.exec(
            u"INSERT INTO wwl_xtrj_log (user_bh, user_name, caidan, in_date, out_date, jl, jhbh, ip, comp) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {login.userCode, login.userName, windowName, shownAt, Clock::nowText(), action, recordKey,
             login.workstationAddress, login.workstationName});
        if (inTransaction)
            db.exec(u"RELEASE SAVEPOINT operation_log"_s);
        return true;
    } catch (const db::DbError &e) {
        if (inTransaction) {
            try {
                db.exec(u"ROLLBACK TO SAVEPOINT operation_log"_s);
                db.exec(u"RELEASE SAVEPOINT operation_log"_s);
            } catch (const db::DbError &) {
                // The savepoint itself failed: there is nothing of ours left to undo.
            }
        }
        qWarning("OperationLog: %s (%s, %s) not logged: %s", qUtf8Printable(action),
                 qUtf8Printable(windowName), qUtf8Printable(recordKey), qUtf8Printable(e.message()));
        return false;
    }
}

QString OperationLog::windowName(const QString &caption)
{
    static const QRegularExpression functionCode(u"\\s*\\(ID\\.\\d+\\)\\s*$"_s);
    QString name = caption;
    name.remove(functionCode);
    return name;
}

} // namespace zivo
