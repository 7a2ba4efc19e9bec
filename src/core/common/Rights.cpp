/*
 * Reads a user's rights for a function from wwl_user1, keyed by the logged-in user's code (bm) and
 * the function code (F_ID), and checks document ownership by the zdr column. Each query's DbError
 * is caught and answered with the most refusing result: no view, all operations "N", or not the
 * creator.
 */
#include "Rights.h"

#include "LoginContext.h"
#include "SqlIdentifier.h"
#include "database/Database.h"
#include "database/Seed.h"

using namespace Qt::StringLiterals;

namespace zivo {

// F_ID is matched against the decimal text of the code, so 1203 is sent as "1203".
Rights::ViewCheck Rights::viewCheck(db::Database &db, int functionCode)
{
    try {
        QSqlQuery q = db.query(u"SELECT DSP, JJ, JE, PRP, EXE FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s,
                               {LoginContext::current().userCode, QString::number(functionCode)});
        if (!q.next()) {
            // No row: empty texts, which only the view right treats as refused.
            return {false, {QString(), QString(), QString(), QString()}};
        }
        return {grantedY(q.value(0).toString()),
                {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}};
    } catch (const db::DbError &) {
        // A default ViewCheck: granted is false and every WindowRights flag is "N".
        return {};
    }
}

Rights::Operations Rights::operations(db::Database &db, const QString &functionCode)
{
    const QString no = u"N"_s;
    // Starts fully refused, so both a missing row and a thrown DbError return all "N". adminCode
    // is filled in either case.
    Operations ops{no, no, no, no, no, QString::fromUtf16(db::adminCode)};
    try {
        QSqlQuery q = db.query(u"SELECT ADP, EDP, ZFP, DLP, SHP FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s,
                               {LoginContext::current().userCode, functionCode});
        // Only the first matching row is read; any further rows for the same user and function are
        // ignored.
        if (q.next()) {
            ops.add = q.value(0).toString();
            ops.edit = q.value(1).toString();
            ops.voidDoc = q.value(2).toString();
            ops.remove = q.value(3).toString();
            ops.audit = q.value(4).toString();
        }
    } catch (const db::DbError &) {
    }
    return ops;
}

bool Rights::isAdministrator()
{
    // Compares the logged-in user's code with the seed's administrator code.
    return LoginContext::current().userCode == QString::fromUtf16(db::adminCode);
}

// Table and column names are concatenated into the statement, so they pass the identifier check
// first. The number and user name travel as bound values.
bool Rights::isCreator(db::Database &db, const QString &headerTable, const QString &numberColumn,
                       const QString &number)
{
    // Names come from the document family's constants, never from input.
    if (!acceptSqlIdentifiers("Rights::isCreator", {headerTable, numberColumn}))
        return false;
    try {
        // The document is the user's own when a row comes back, whatever the name holds.
        return db
            .query(u"SELECT zdr FROM "_s + headerTable + u" WHERE "_s + numberColumn + u" = ? AND zdr = ?"_s,
                   {number, LoginContext::current().userName})
            .next();
    } catch (const db::DbError &) {
        return false;
    }
}

QString Rights::otherCreatorRefusal(const QString &operation, const QString &documentName,
                                    const QString &number)
{
    // For example, operation "修改", document "销售单" and number "X001" give "您没有权限修改,销售单为 X001。".
    return u"您没有权限"_s + operation + u","_s + documentName + u"为 "_s + number + u"。"_s;
}

} // namespace zivo
