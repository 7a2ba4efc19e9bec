/*
 * Manages the user accounts in wwl_user and their per-function rights rows in wwl_user1, together
 * with the function tree the rights window shows. Each write first asks refusal() whether the
 * logged-in user may add, edit or remove under this window's function code, then checks its input
 * and runs its statements in one transaction. The result is a UserResult holding a status, a
 * message text and the user code. A database error is logged and reported as Failed. The
 * administrator's account never appears in the lists, and edit, delete and rights saving refuse
 * it. Every account read selects accountColumns and parses the row with accountOf().
 */
#include "UserAccounts.h"

#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Numbering.h"
#include "core/common/OperationLog.h"
#include "core/common/PasswordHash.h"
#include "database/Database.h"
#include "database/Seed.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

const QString hidden = u"F"_s;
const QString yes = u"Y"_s;
const QString no = u"N"_s;

QString administrator()
{
    return QString::fromUtf16(db::adminCode);
}

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

UserResult result(UserResult::Status status, const char16_t *message, const QString &code = {})
{
    return {status, text(message), code};
}

// The account columns every read selects, in the order accountOf() reads them.
const QString accountColumns = u"bm, name, bumen, ST_time, EN_time, Flat"_s;

// Only a Flat of exactly "Y" counts as disabled; any other value, empty included, leaves the
// account enabled.
UserAccount accountOf(const QVariantList &row)
{
    UserAccount a;
    a.code = db::valueText(row.value(0));
    a.name = db::valueText(row.value(1));
    a.department = db::valueText(row.value(2));
    a.createdOn = db::valueText(row.value(3));
    a.changedAt = db::valueText(row.value(4));
    a.disabled = db::valueText(row.value(5)) == yes;
    return a;
}

QString flagColumnList()
{
    return RightsRow::columns().join(u", "_s);
}

} // namespace

// The order is the order of RightsRow::flags and of every column list built from it; reordering it
// changes which stored flag each index means.
const QStringList &RightsRow::columns()
{
    static const QStringList names{u"DSP"_s, u"ADP"_s, u"EDP"_s, u"DLP"_s, u"PRP"_s, u"SHP"_s,
                                   u"ZFP"_s, u"JJ"_s,  u"JE"_s,  u"EXE"_s, u"WGB"_s};
    return names;
}

// The column name is matched in any letter case. The result is empty for an unknown column or for
// a flags list too short to hold it.
QString RightsRow::flag(const QString &column) const
{
    const qsizetype i = columns().indexOf(column, Qt::CaseInsensitive);
    return i >= 0 ? flags.value(i) : QString();
}

void RightsRow::setFlag(const QString &column, const QString &value)
{
    const qsizetype i = columns().indexOf(column, Qt::CaseInsensitive);
    if (i < 0)
        return;
    // Pads flags to one entry per column first, so setting JE on an empty row gives 11 entries
    // with only JE filled.
    while (flags.size() < columns().size())
        flags.append(QString());
    flags[i] = value;
}

// An empty shownAt becomes the present time. It is written as the start time of the log entries
// update() makes.
UserAccounts::UserAccounts(db::Database &db, const QString &shownAt)
    : m_db(db), m_shownAt(shownAt.isEmpty() ? Clock::nowText() : shownAt)
{}

bool UserAccounts::isAdministratorCode(const QString &code)
{
    // Blanks around the code and its letter case do not matter.
    return code.trimmed().compare(administrator(), Qt::CaseInsensitive) == 0;
}

QString UserAccounts::refusal(QString Rights::Operations::*flag) const
{
    const Rights::Operations operations = Rights::operations(m_db, text(functionCode));
    // The member pointer picks the operation checked, for example &Rights::Operations::add for
    // create().
    return Rights::notRefused(operations.*flag) ? QString() : text(Rights::codeTableRefusal);
}

QList<UserAccount> UserAccounts::select(const QString &where, const QVariantList &values)
{
    // Codes differing from the administrator's only in letter case log in as him too.
    QList<UserAccount> list;
    // The administrator's code is bound first, so a where text has to start with " AND" and its
    // own placeholders follow that one.
    QVariantList bound{administrator()};
    bound.append(values);
    for (const QVariantList &row :
         m_db.rows(u"SELECT "_s + accountColumns + u" FROM wwl_user WHERE UPPER(bm) <> ?"_s + where +
                       u" ORDER BY bm"_s,
                   bound))
        list.append(accountOf(row));
    return list;
}

QList<UserAccount> UserAccounts::accounts()
{
    return select({}, {});
}

QList<UserAccount> UserAccounts::find(FindColumn column, const QString &text)
{
    QString name;
    switch (column) {
    case FindColumn::Code:
        name = u"bm"_s;
        break;
    case FindColumn::Name:
        name = u"name"_s;
        break;
    case FindColumn::Department:
        name = u"bumen"_s;
        break;
    }
    // The column name comes only from the fixed switch; the typed text is only a bound value, as a
    // contains-pattern.
    return select(u" AND "_s + m_db.dialect().likeInsensitive(name), {db::likeContains(text)});
}

std::optional<UserAccount> UserAccounts::account(const QString &code)
{
    // An exact code match that does not leave out the administrator, unlike select().
    const QList<QVariantList> rows =
        m_db.rows(u"SELECT "_s + accountColumns + u" FROM wwl_user WHERE bm = ?"_s, {code});
    if (rows.isEmpty())
        return std::nullopt;
    return accountOf(rows.first());
}

QString UserAccounts::nextUserCode()
{
    return Numbering::nextInSequence(m_db, u"wwl_user"_s, u"bm"_s, text(userCodePrefix), userCodeDigits);
}

UserResult UserAccounts::create(const QString &name, const QString &department, const QString &createdOn,
                                const QString &password, const QString &confirmation)
{
    if (const QString refused = refusal(&Rights::Operations::add); !refused.isEmpty())
        return {UserResult::Status::Refused, refused, {}};
    // Blank means empty or only whitespace. The password is compared with the confirmation
    // untrimmed.
    if (name.trimmed().isEmpty() || password.trimmed().isEmpty())
        return result(UserResult::Status::Invalid, usertexts::nameOrPasswordEmpty);
    if (password != confirmation)
        return result(UserResult::Status::Invalid, usertexts::passwordsDiffer);
    const QString hash = hashPassword(password);
    try {
        db::Transaction t(m_db);
        // The code is drawn inside the transaction, so if either insert fails, neither the user
        // nor any rights row is stored.
        const QString code = nextUserCode();
        m_db.exec(u"INSERT INTO wwl_user (bm, name, pass, bumen, ST_time, Flat) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {code, name.trimmed(), hash, department.trimmed(),
                   createdOn.isEmpty() ? QVariant() : QVariant(createdOn), no});
        // One row per function there is: the user may open every window and do nothing in it until
        // rights are given.
        QString marks;
        QVariantList values{code};
        // The values hold the code and then one flag per column, "Y" for DSP and "N" for the rest,
        // matching the ", ?" marks added one per column. The INSERT … SELECT repeats them for
        // every wwl_dj row.
        for (const QString &column : RightsRow::columns()) {
            marks += u", ?"_s;
            values.append(column == u"DSP"_s ? yes : no);
        }
        m_db.exec(u"INSERT INTO wwl_user1 (bm, F_ID, "_s + flagColumnList() + u") SELECT ?, F_ID"_s + marks +
                      u" FROM wwl_dj"_s,
                  values);
        t.commit();
        return result(UserResult::Status::Done, usertexts::added, code);
    } catch (const db::DbError &e) {
        qWarning("UserAccounts::create: %s", qUtf8Printable(e.message()));
        return result(UserResult::Status::Failed, usertexts::notProcessed);
    }
}

UserResult UserAccounts::update(const UserAccount &account, const QString &password,
                                const QString &confirmation)
{
    if (const QString refused = refusal(&Rights::Operations::edit); !refused.isEmpty())
        return {UserResult::Status::Refused, refused, {}};
    if (isAdministratorCode(account.code))
        return result(UserResult::Status::Refused, usertexts::adminNotEditable);
    if (account.code.isEmpty())
        return result(UserResult::Status::Refused, usertexts::addUserFirst);
    if (account.name.trimmed().isEmpty())
        return result(UserResult::Status::Invalid, usertexts::nameOrPasswordEmpty);
    if (password != confirmation)
        return result(UserResult::Status::Invalid, usertexts::passwordsDiffer);
    // Both boxes left empty: the stored password stays.
    const QString hash = password.trimmed().isEmpty() ? QString() : hashPassword(password);
    try {
        db::Transaction t(m_db);
        QString sql = u"UPDATE wwl_user SET name = ?, bumen = ?, Flat = ?, EN_time = ?"_s;
        QVariantList values{account.name.trimmed(), account.department.trimmed(), account.disabled ? yes : no,
                            Clock::nowText()};
        if (!hash.isEmpty()) {
            sql += u", pass = ?"_s;
            values.append(hash);
        }
        values.append(account.code);
        // The account's code goes last, because it is bound to the WHERE placeholder after all the
        // SET values.
        if (m_db.exec(sql + u" WHERE bm = ?"_s, values) == 0) {
            // Deleted on another computer meanwhile.
            return result(UserResult::Status::Failed, usertexts::notSaved);
        }
        // The log entry is written inside the same transaction, before commit; if writing it
        // throws, the update is not committed.
        OperationLog::write(m_db, text(usertexts::caption), m_shownAt, text(editAction), account.code);
        t.commit();
        return result(UserResult::Status::Done, usertexts::saved, account.code);
    } catch (const db::DbError &e) {
        qWarning("UserAccounts::update: %s", qUtf8Printable(e.message()));
        return result(UserResult::Status::Failed, usertexts::notSaved);
    }
}

UserResult UserAccounts::remove(const QString &code)
{
    if (const QString refused = refusal(&Rights::Operations::remove); !refused.isEmpty())
        return {UserResult::Status::Refused, refused, {}};
    if (isAdministratorCode(code))
        return result(UserResult::Status::Refused, usertexts::adminNotDeletable);
    if (code.isEmpty())
        return result(UserResult::Status::Refused, usertexts::addUserFirst);
    try {
        db::Transaction t(m_db);
        m_db.exec(u"DELETE FROM wwl_user1 WHERE bm = ?"_s, {code});
        m_db.exec(u"DELETE FROM wwl_user WHERE bm = ?"_s, {code});
        t.commit();
        return result(UserResult::Status::Done, usertexts::deleted, code);
    } catch (const db::DbError &e) {
        qWarning("UserAccounts::remove: %s", qUtf8Printable(e.message()));
        return result(UserResult::Status::Failed, usertexts::notProcessed);
    }
}

// Groups and functions whose S_ID is "F" are hidden. A NULL is tested for explicitly, because "<>"
// with NULL is never true. A function whose Y_ID names no listed group is left out.
QList<FunctionGroupNode> UserAccounts::functionTree()
{
    QList<FunctionGroupNode> groups;
    QList<int> ids;
    for (const QVariantList &row :
         m_db.rows(u"SELECT Y_ID, Y_Name FROM Wwl_dj_leibie WHERE S_ID IS NULL OR S_ID <> ? ORDER BY Y_ID"_s,
                   {hidden})) {
        ids.append(row.value(0).toInt());
        groups.append({db::valueText(row.value(1)), {}});
    }
    // Each function is put first among its group's, so they show in the reverse of their order.
    for (const QVariantList &row : m_db.rows(
             u"SELECT F_ID, DJ_Name, Y_ID FROM wwl_dj WHERE S_ID IS NULL OR S_ID <> ? ORDER BY F_ID DESC"_s,
             {hidden})) {
        const qsizetype group = ids.indexOf(row.value(2).toInt());
        if (group >= 0)
            groups[group].functions.append({db::valueText(row.value(0)), db::valueText(row.value(1))});
    }
    return groups;
}

std::optional<RightsRow> UserAccounts::rightsRow(const QString &userCode, const QString &functionCode)
{
    const QList<QVariantList> rows =
        m_db.rows(u"SELECT "_s + flagColumnList() + u" FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s,
                  {userCode, functionCode});
    if (rows.isEmpty())
        return std::nullopt;
    RightsRow row{userCode, functionCode, {}};
    // The flags arrive in columns() order, because the SELECT list is built from it.
    for (const QVariant &v : rows.first())
        row.flags.append(db::valueText(v));
    return row;
}

UserResult UserAccounts::saveRights(const RightsRow &row)
{
    try {
        // An unknown user and the administrator are refused alike. Unlike the other commands, the
        // account checks come before the rights check.
        const std::optional<UserAccount> account = this->account(row.userCode);
        if (!account || isAdministratorCode(row.userCode))
            return result(UserResult::Status::Refused, usertexts::wrongUser);
        if (account->disabled)
            return result(UserResult::Status::Refused, usertexts::userDisabled);
        if (!Rights::notRefused(Rights::operations(m_db, text(functionCode)).edit))
            return result(UserResult::Status::Refused, usertexts::mayNotSaveRights);
        QString assignments;
        QVariantList values;
        for (const QString &column : RightsRow::columns()) {
            assignments += (assignments.isEmpty() ? u""_s : u", "_s) + column + u" = ?"_s;
            const QString flag = row.flag(column);
            // An empty or missing flag is stored as "N".
            values.append(flag.isEmpty() ? no : flag);
        }
        // The key values are bound after the flag values, matching the placeholders of the WHERE
        // clause.
        values << row.userCode << row.functionCode;
        db::Transaction t(m_db);
        // Rows are made with the account (and for later functions by the function-test window); a
        // function without one gets none here.
        if (m_db.exec(u"UPDATE wwl_user1 SET "_s + assignments + u" WHERE bm = ? AND F_ID = ?"_s, values) ==
            0)
            return result(UserResult::Status::Refused, usertexts::chooseFunctionFirst);
        t.commit();
        return result(UserResult::Status::Done, usertexts::saved, row.userCode);
    } catch (const db::DbError &e) {
        qWarning("UserAccounts::saveRights: %s", qUtf8Printable(e.message()));
        return result(UserResult::Status::Failed, usertexts::notSaved);
    }
}

// Works on the logged-in user named by LoginContext: both the code and the name, trimmed, have to
// match the row.
UserResult UserAccounts::changePassword(db::Database &db, const QString &oldPassword,
                                        const QString &newPassword, const QString &confirmation)
{
    if (newPassword.trimmed().isEmpty() || confirmation.trimmed().isEmpty())
        return result(UserResult::Status::Invalid, usertexts::passwordEmpty);
    // The new password and its confirmation are compared trimmed.
    if (newPassword.trimmed() != confirmation.trimmed())
        return result(UserResult::Status::Invalid, usertexts::newPasswordsDiffer);
    const LoginContext &login = LoginContext::current();
    const QString code = login.userCode.trimmed();
    const QString name = login.userName.trimmed();
    try {
        db::Transaction t(db);
        const QVariant stored =
            db.scalar(u"SELECT pass FROM wwl_user WHERE bm = ? AND name = ?"_s, {code, name});
        // A missing row or a NULL password is refused like a wrong old password.
        if (stored.isNull() || !verifyPassword(oldPassword, stored.toString()))
            return result(UserResult::Status::Refused, usertexts::oldPasswordWrong);
        db.exec(u"UPDATE wwl_user SET pass = ? WHERE bm = ? AND name = ?"_s,
                {hashPassword(newPassword), code, name});
        t.commit();
        return result(UserResult::Status::Done, usertexts::passwordChanged, code);
    } catch (const db::DbError &e) {
        qWarning("UserAccounts::changePassword: %s", qUtf8Printable(e.message()));
        return result(UserResult::Status::Failed, usertexts::notSaved);
    }
}

} // namespace zivo::admin
