/*
 * Tests user accounts, kept in wwl_user, and their per-function rights rows in wwl_user1, keyed by
 * user code and F_ID; the functions come from wwl_dj and their groups from Wwl_dj_leibie. Covered
 * are code numbering, create, update and remove with their checks and refusals, the function tree,
 * saving rights, search, and password change for the logged-in user. Creations running at once are
 * tested too, as are FunctionTestTools' rights rows for every user, typed SQL, the editable
 * function grid and locating goods by size. Each test opens a Session, which builds a fresh
 * TestHome for its engine and logs in as the administrator QZ508. The helpers read results back
 * with plain SQL.
 */
#include "core/admin/FunctionTestTools.h"
#include "core/admin/UserAccounts.h"
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/outside/AppServer.h"
#include "core/outside/ClientDataSet.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace zivo;
using admin::FunctionTestTools;
using admin::RightsRow;
using admin::UserAccount;
using admin::UserAccounts;
using admin::UserResult;
using test::logInAs;
using Status = UserResult::Status;

// Registers Status with the meta-type system so it can travel in a QVariant.
Q_DECLARE_METATYPE(UserResult::Status)

namespace {

// The administrator's account code in the seeded data. find never returns it, and update and
// remove refuse it.
const QString administrator = u"QZ508"_s;

// The usertexts messages are char16_t strings; they are turned into QString to compare with
// UserResult::message.
QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// The administrator is at work, with every right of his seeded rows.
void logInAsAdministrator()
{
    logInAs(administrator, u"sysop"_s, u"2026-03-02"_s, {}, u"10.0.0.5"_s, u"OFFICE-1"_s);
}

// Takes only the first column of each row, as text from db::valueText, so queries that concatenate
// several columns can be compared as one string per row.
QStringList column(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList list;
    for (const QVariantList &row : db.rows(sql, values))
        list.append(db::valueText(row.value(0)));
    return list;
}

int count(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toInt();
}

QString storedPassword(db::Database &db, const QString &code)
{
    return db::valueText(db.scalar(u"SELECT pass FROM wwl_user WHERE bm = ?"_s, {code}));
}

// A user stored directly, with a hashed password and no rights rows.
void insertUser(db::Database &db, const QString &code, const QString &name, const QString &password = {},
                const QString &department = {}, bool disabled = false)
{
    // An empty password is stored as NULL rather than as a hash of the empty string; Flat holds
    // "Y" for a disabled account and "N" otherwise.
    db.exec(u"INSERT INTO wwl_user (bm, name, pass, bumen, Flat) VALUES (?, ?, ?, ?, ?)"_s,
            {code, name, password.isEmpty() ? QVariant() : QVariant(hashPassword(password)), department,
             disabled ? u"Y"_s : u"N"_s});
}

QString create(db::Database &db, const QString &name, const QString &password = u"pw1"_s)
{
    // The password doubles as its confirmation. A failure is only logged, and the result's code is
    // returned as it is, so the caller's later checks show what went wrong.
    const UserResult r = UserAccounts(db).create(name, u"仓库部"_s, u"2026-03-02"_s, password, password);
    if (!r.ok())
        qWarning("create %s: %s", qUtf8Printable(name), qUtf8Printable(r.message));
    return r.code;
}

class Session
{
public:
    // The home member is built before the constructor body runs, so the login happens against the
    // new database.
    explicit Session(const QString &engine) : home(engine) { logInAsAdministrator(); }
    ~Session()
    {
        // Clears the login and removes any installed test clock, so a FixedClock from one test
        // cannot outlive its Session.
        LoginContext::set({});
        Clock::install(nullptr);
    }
    db::Database &db() { return home.db(); }
    test::TestHome home;
};

} // namespace

class tst_UserAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextUserCode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        for (const QString &engine : test::testEngines()) {
            // With no user codes of the MG form, numbering starts at MG001.
            QTest::newRow(test::rowName(engine, "first")) << engine << QStringList{} << u"MG001"_s;
            // Other forms do not count: two digits, letters, another prefix.
            QTest::newRow(test::rowName(engine, "largest of three digits"))
                << engine << QStringList{u"MG007"_s, u"MG012"_s, u"MG99"_s, u"MGX50"_s, u"XG500"_s}
                << u"MG013"_s;
            // Worked example: after MG999 comes MG1000, so the number grows past three digits
            // rather than wrapping. In the row before, the largest three-digit MG code is MG012,
            // giving MG013; MG99, MGX50 and XG500 are ignored.
            QTest::newRow(test::rowName(engine, "past 999"))
                << engine << QStringList{u"MG999"_s} << u"MG1000"_s;
        }
    }
    // A new account gets the next code, its fields, a hashed password and one rights row per function,
    // which opens its window and grants nothing else.
    void nextUserCode()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        Session s(engine);
        for (const QString &code : codes)
            insertUser(s.db(), code, u"旧用户"_s);

        // Quotes in the name and department check that values are bound, not pasted into the SQL
        // text.
        const UserResult r = UserAccounts(s.db()).create(u"王'小明"_s, u"O'Neil 部"_s, u"2026-03-02"_s,
                                                         u"Secret9"_s, u"Secret9"_s);
        QCOMPARE(r.status, Status::Done);
        QCOMPARE(r.message, text(admin::usertexts::added));
        QCOMPARE(r.code, next);

        const std::optional<UserAccount> a = UserAccounts(s.db()).account(next);
        QVERIFY(a);
        QCOMPARE(a->name, u"王'小明"_s);
        QCOMPARE(a->department, u"O'Neil 部"_s);
        QCOMPARE(a->createdOn, u"2026-03-02"_s);
        QVERIFY(!a->disabled);
        const QString stored = storedPassword(s.db(), next);
        // The stored text must not hold the plain password in any case; verifyPassword then
        // confirms it is a hash of it.
        QVERIFY(!stored.contains(u"Secret9"_s, Qt::CaseInsensitive));
        QVERIFY(verifyPassword(u"Secret9"_s, stored));

        const QStringList functions = column(s.db(), u"SELECT F_ID FROM wwl_dj ORDER BY F_ID"_s);
        QVERIFY(functions.size() > 10);
        // Exactly one rights row per function listed in wwl_dj, compared in F_ID order.
        QCOMPARE(column(s.db(), u"SELECT F_ID FROM wwl_user1 WHERE bm = ? ORDER BY F_ID"_s, {next}),
                 functions);
        // Every row of the new account has DSP set to Y and all ten other flags set to N.
        QCOMPARE(count(s.db(),
                       u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ? AND DSP = 'Y' AND ADP = 'N' AND "
                       "EDP = 'N' AND DLP = 'N' AND PRP = 'N' AND SHP = 'N' AND ZFP = 'N' AND JJ = 'N' "
                       "AND JE = 'N' AND EXE = 'N' AND WGB = 'N'"_s,
                       {next}),
                 int(functions.size()));
    }

    void createRefusesMissingValues_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        const QString empty = text(admin::usertexts::nameOrPasswordEmpty);
        for (const QString &engine : test::testEngines()) {
            // A name of a single blank counts as empty, so names are trimmed before the check.
            QTest::newRow(test::rowName(engine, "no name")) << engine << u" "_s << u"a"_s << u"a"_s << empty;
            QTest::newRow(test::rowName(engine, "no password"))
                << engine << u"李四"_s << u""_s << u""_s << empty;
            QTest::newRow(test::rowName(engine, "differ"))
                << engine << u"李四"_s << u"a"_s << u"b"_s << text(admin::usertexts::passwordsDiffer);
        }
    }
    void createRefusesMissingValues()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        Session s(engine);
        const UserResult r = UserAccounts(s.db()).create(name, {}, {}, password, confirmation);
        QCOMPARE(r.status, Status::Invalid);
        QCOMPARE(r.message, message);
        // Only the seeded administrator remains: a refused create adds nothing.
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user"_s), 1);
    }

    void creationIsAllOrNothing_data() { test::addEngineRows(); }
    // Rights rows that cannot be stored take the account with them.
    void creationIsAllOrNothing()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // A rights row for MG001, the code the next create will draw, is placed in advance.
        // Storing the new account's rights rows then fails, and the account row must be undone
        // with them. The pre-existing row stays, so its count is 1.
        test::grant(s.db(), u"MG001"_s, u"2003"_s, {u"Y"_s});
        const UserResult r = UserAccounts(s.db()).create(u"李四"_s, {}, {}, u"pw"_s, u"pw"_s);
        QCOMPARE(r.status, Status::Failed);
        QCOMPARE(r.message, text(admin::usertexts::notProcessed));
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user WHERE bm = ?"_s, {u"MG001"_s}), 0);
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ?"_s, {u"MG001"_s}), 1);
    }

    void editKeepsOrSetsPassword_data() { test::addEngineRows(); }
    void editKeepsOrSetsPassword()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // The fixed clock gives changedAt 09:30:15, while the time passed to UserAccounts,
        // 09:00:00, is the one that appears as in_date in the log row.
        FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 30, 15)));
        Clock::install(&clock);
        const QString code = create(s.db(), u"李四"_s, u"first"_s);
        const QString hash = storedPassword(s.db(), code);
        UserAccounts accounts(s.db(), u"2026-03-04 09:00:00"_s);

        UserAccount a = *accounts.account(code);
        a.name = u"李'四"_s;
        a.department = u"品管部"_s;
        a.disabled = true;
        // An empty password and confirmation keep the stored hash untouched while the other fields
        // change.
        UserResult r = accounts.update(a, {}, {});
        QCOMPARE(r.status, Status::Done);
        QCOMPARE(r.message, text(admin::usertexts::saved));
        QCOMPARE(storedPassword(s.db(), code), hash);
        const UserAccount stored = *accounts.account(code);
        QCOMPARE(stored.name, u"李'四"_s);
        QCOMPARE(stored.department, u"品管部"_s);
        QVERIFY(stored.disabled);
        QCOMPARE(stored.changedAt, u"2026-03-04 09:30:15"_s);
        // The update writes a log row under the account code and the menu "用户与权限配置"; its jl column
        // holds the edit button's text.
        QCOMPARE(db::valueText(s.db().scalar(u"SELECT jl FROM wwl_xtrj_log WHERE jhbh = ? AND caidan = ? AND "
                                             "in_date = ?"_s,
                                             {code, u"用户与权限配置"_s, u"2026-03-04 09:00:00"_s})),
                 u"编 辑 &E"_s);

        // Passwords that differ are refused before anything is written, so the hash stays.
        r = accounts.update(stored, u"second"_s, u"other"_s);
        QCOMPARE(r.message, text(admin::usertexts::passwordsDiffer));
        QCOMPARE(storedPassword(s.db(), code), hash);
        // A blank name is refused even when the password stays.
        UserAccount unnamed = stored;
        unnamed.name = u" "_s;
        // The whitespace name is refused, and the stored name stays as saved before.
        QCOMPARE(accounts.update(unnamed, {}, {}).status, Status::Invalid);
        QCOMPARE(accounts.account(code)->name, u"李'四"_s);

        // Matching passwords replace the hash: the new one verifies and the old one no longer
        // does.
        QCOMPARE(accounts.update(stored, u"second"_s, u"second"_s).status, Status::Done);
        QVERIFY(verifyPassword(u"second"_s, storedPassword(s.db(), code)));
        QVERIFY(!verifyPassword(u"first"_s, storedPassword(s.db(), code)));
    }

    void deleteTakesRightsRows_data() { test::addEngineRows(); }
    void deleteTakesRightsRows()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const QString gone = create(s.db(), u"李四"_s);
        const QString stays = create(s.db(), u"王五"_s);
        // The surviving user's row count is taken before the removal, to show that remove deletes
        // only the removed code's rights rows.
        const int rowsEach = count(s.db(), u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ?"_s, {stays});
        const UserResult r = UserAccounts(s.db()).remove(gone);
        QCOMPARE(r.status, Status::Done);
        QCOMPARE(r.message, text(admin::usertexts::deleted));
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user WHERE bm = ?"_s, {gone}), 0);
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ?"_s, {gone}), 0);
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ?"_s, {stays}), rowsEach);
        // Ordered by code, so MG002 sorts before the administrator's QZ508.
        QCOMPARE(column(s.db(), u"SELECT bm FROM wwl_user ORDER BY bm"_s),
                 (QStringList{stays, administrator}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("flag"); // the operator's flag of 1003 set to "N"; none: all granted
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // All three rights refusals share one message, while refusals aimed at the administrator
        // have their own.
        const QString noRight = text(Rights::codeTableRefusal);
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "add without ADP"))
                << engine << u"add"_s << u"ADP"_s << u"MG001"_s << noRight;
            QTest::newRow(test::rowName(engine, "edit without EDP"))
                << engine << u"edit"_s << u"EDP"_s << u"MG001"_s << noRight;
            QTest::newRow(test::rowName(engine, "delete without DLP"))
                << engine << u"delete"_s << u"DLP"_s << u"MG001"_s << noRight;
            QTest::newRow(test::rowName(engine, "edit administrator"))
                << engine << u"edit"_s << QString() << administrator
                << text(admin::usertexts::adminNotEditable);
            QTest::newRow(test::rowName(engine, "delete administrator"))
                << engine << u"delete"_s << QString() << administrator
                << text(admin::usertexts::adminNotDeletable);
        }
    }
    // Refusals change nothing.
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, step);
        QFETCH(QString, flag);
        QFETCH(QString, target);
        QFETCH(QString, message);
        Session s(engine);
        create(s.db(), u"李四"_s);
        // The flag is turned off on the administrator's own rights row for function 1003. Rows
        // with an empty flag keep every right and target the administrator instead.
        if (!flag.isEmpty()) {
            // flag is one of this test's constants
            s.db().exec(u"UPDATE wwl_user1 SET "_s + flag + u" = 'N' WHERE bm = ? AND F_ID = '1003'"_s,
                        {administrator});
        }
        // Each user row is joined into one string, and the rights row count is appended. COALESCE
        // keeps a NULL EN_time from making the whole concatenation NULL.
        const auto snapshot = [&] {
            return column(s.db(), u"SELECT bm || name || pass || Flat || COALESCE(EN_time, '') FROM wwl_user "
                                  "ORDER BY bm"_s) +
                   column(s.db(), u"SELECT COUNT(*) FROM wwl_user1"_s);
        };
        const QStringList before = snapshot();
        UserAccounts accounts(s.db());
        UserResult r;
        if (step == u"add"_s) {
            r = accounts.create(u"王五"_s, {}, {}, u"pw"_s, u"pw"_s);
        } else if (step == u"edit"_s) {
            // Aggregate order: code, name, department, two fields left empty, then disabled set to
            // false.
            UserAccount a{target, u"新名字"_s, u"部"_s, {}, {}, false};
            r = accounts.update(a, u"pw"_s, u"pw"_s);
        } else {
            r = accounts.remove(target);
        }
        QCOMPARE(r.status, Status::Refused);
        QCOMPARE(r.message, message);
        QCOMPARE(snapshot(), before);
    }

    void functionTree_data() { test::addEngineRows(); }
    // Hidden groups and functions are left out; functions show in the reverse of their codes' order.
    void functionTree()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Both tables are emptied and refilled so the tree depends only on these rows. S_ID "F"
        // hides a group or function, while "T" and NULL show it. Group 3 is hidden, so its
        // function 4001 is left out, and function 2003 is hidden on its own.
        s.db().exec(u"DELETE FROM wwl_dj"_s);
        s.db().exec(u"DELETE FROM Wwl_dj_leibie"_s);
        for (const QVariantList &g : QList<QVariantList>{
                 {2, u"基础资料"_s, u"T"_s}, {1, u"系统信息"_s, QVariant()}, {3, u"采购管理"_s, u"F"_s}})
            s.db().exec(u"INSERT INTO Wwl_dj_leibie (Y_ID, Y_Name, S_ID) VALUES (?, ?, ?)"_s, g);
        for (const QVariantList &f : QList<QVariantList>{{u"2001"_s, u"货品分类"_s, 2, u"T"_s},
                                                         {u"1003"_s, u"用户"_s, 1, u"T"_s},
                                                         {u"2000"_s, u"货品资料"_s, 2, u"T"_s},
                                                         {u"2002"_s, u"客户"_s, 2, QVariant()},
                                                         {u"2003"_s, u"仓库"_s, 2, u"F"_s},
                                                         {u"4001"_s, u"采购"_s, 3, u"T"_s}})
            s.db().exec(u"INSERT INTO wwl_dj (F_ID, DJ_Name, Y_ID, S_ID) VALUES (?, ?, ?, ?)"_s, f);

        QStringList shown;
        for (const admin::FunctionGroupNode &group : UserAccounts(s.db()).functionTree()) {
            QStringList functions;
            for (const admin::FunctionNode &f : group.functions)
                functions.append(f.code + u" "_s + f.name);
            shown.append(group.name + u": "_s + functions.join(u", "_s));
        }
        // Groups come in ascending Y_ID (1 before 2) and functions in descending code (2002, 2001,
        // 2000).
        QCOMPARE(shown, (QStringList{u"系统信息: 1003 用户"_s,
                                     u"基础资料: 2002 客户, 2001 货品分类, 2000 货品资料"_s}));
    }

    void saveRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "saved")) << engine << u"active"_s << QString();
            QTest::newRow(test::rowName(engine, "disabled user"))
                << engine << u"disabled"_s << text(admin::usertexts::userDisabled);
            QTest::newRow(test::rowName(engine, "function added later"))
                << engine << u"no row"_s << text(admin::usertexts::chooseFunctionFirst);
            QTest::newRow(test::rowName(engine, "operator may not edit"))
                << engine << u"no EDP"_s << text(admin::usertexts::mayNotSaveRights);
        }
    }
    void saveRights()
    {
        QFETCH(QString, engine);
        QFETCH(QString, situation);
        QFETCH(QString, message);
        Session s(engine);
        const QString code = create(s.db(), u"李四"_s);
        // Function 2003 already has a rights row for the new account, made by create.
        QString function = u"2003"_s;
        if (situation == u"disabled"_s)
            s.db().exec(u"UPDATE wwl_user SET Flat = 'Y' WHERE bm = ?"_s, {code});
        if (situation == u"no row"_s) {
            // A function added after the account was created, so the account has no rights row for
            // it.
            function = u"9100"_s;
            s.db().exec(u"INSERT INTO wwl_dj (F_ID, DJ_Name, Y_ID, S_ID) VALUES (?, ?, ?, ?)"_s,
                        {function, u"新功能"_s, 2, u"T"_s});
        }
        if (situation == u"no EDP"_s)
            s.db().exec(u"UPDATE wwl_user1 SET EDP = 'N' WHERE bm = ? AND F_ID = '1003'"_s, {administrator});

        UserAccounts accounts(s.db());
        RightsRow row{code, function, {}};
        // All flags set to Y and then JE set to N, so a saved row reads "YYNY" over DSP, ADP, JE
        // and WGB.
        for (const QString &c : RightsRow::columns())
            row.setFlag(c, u"Y"_s);
        row.setFlag(u"JE"_s, u"N"_s);
        const UserResult r = accounts.saveRights(row);
        const QString flags =
            column(s.db(), u"SELECT DSP || ADP || JE || WGB FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s,
                   {code, function})
                .join(u"|"_s);
        if (message.isEmpty()) {
            QCOMPARE(r.status, Status::Done);
            QCOMPARE(accounts.rightsRow(code, function)->flags, row.flags);
            QCOMPARE(flags, u"YYNY"_s);
        } else {
            QCOMPARE(r.status, Status::Refused);
            QCOMPARE(r.message, message);
            // A refused save leaves the row as created: DSP Y, and ADP, JE and WGB N, giving
            // "YNNN". With no row, the joined column is an empty string and the count is 0.
            QCOMPARE(flags, situation == u"no row"_s ? QString() : u"YNNN"_s);
            QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s,
                           {code, function}),
                     situation == u"no row"_s ? 0 : 1);
        }
    }

    void find_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        for (const QString &engine : test::testEngines()) {
            // "o'b" matches O'Brien, ignoring case, with the quote taken as text.
            QTest::newRow(test::rowName(engine, "name with a quote, any case"))
                << engine << int(UserAccounts::FindColumn::Name) << u"o'b"_s << QStringList{u"MG002"_s};
            // "%" matches only the department "50%部", not every row as a LIKE wildcard would.
            QTest::newRow(test::rowName(engine, "percent sign taken literally"))
                << engine << int(UserAccounts::FindColumn::Department) << u"%"_s << QStringList{u"MG003"_s};
            // "q" would match QZ508, but the administrator is never listed.
            QTest::newRow(test::rowName(engine, "never the administrator"))
                << engine << int(UserAccounts::FindColumn::Code) << u"q"_s << QStringList{};
            // Empty text finds every user but the administrator, ordered by code.
            QTest::newRow(test::rowName(engine, "empty text finds all"))
                << engine << int(UserAccounts::FindColumn::Code) << QString()
                << QStringList{u"MG001"_s, u"MG002"_s, u"MG003"_s};
        }
    }
    void find()
    {
        QFETCH(QString, engine);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Session s(engine);
        insertUser(s.db(), u"MG001"_s, u"张三"_s, {}, u"仓库部"_s);
        insertUser(s.db(), u"MG002"_s, u"O'Brien"_s, {}, u"品管部"_s);
        insertUser(s.db(), u"MG003"_s, u"王五"_s, {}, u"50%部"_s);
        QStringList codes;
        for (const UserAccount &a : UserAccounts(s.db()).find(UserAccounts::FindColumn(column), text))
            codes.append(a.code);
        QCOMPARE(codes, found);
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "right"))
                << engine << u"Kai8"_s << u"Neu5"_s << u"Neu5"_s << text(admin::usertexts::passwordChanged);
            // The old password is accepted with other letter case and surrounding blanks. The new
            // password is likewise expected to verify as "neu5", written in lower case.
            QTest::newRow(test::rowName(engine, "right, other case and blanks"))
                << engine << u" kAI8 "_s << u"Neu5"_s << u"Neu5"_s << text(admin::usertexts::passwordChanged);
            QTest::newRow(test::rowName(engine, "wrong"))
                << engine << u"Kai9"_s << u"Neu5"_s << u"Neu5"_s << text(admin::usertexts::oldPasswordWrong);
            QTest::newRow(test::rowName(engine, "differ")) << engine << u"Kai8"_s << u"Neu5"_s << u"Neu6"_s
                                                           << text(admin::usertexts::newPasswordsDiffer);
            QTest::newRow(test::rowName(engine, "empty"))
                << engine << u"Kai8"_s << u""_s << u""_s << text(admin::usertexts::passwordEmpty);
        }
    }
    void changePassword()
    {
        QFETCH(QString, engine);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        Session s(engine);
        // Two accounts share a name, so the change must go by the logged-in user's code, not by
        // name.
        insertUser(s.db(), u"MG001"_s, u"李四"_s, u"Kai8"_s);
        // Another account with the same name is left alone.
        insertUser(s.db(), u"MG002"_s, u"李四"_s, u"Kai8"_s);
        const QString other = storedPassword(s.db(), u"MG002"_s);
        logInAs(u"MG001"_s, u"李四"_s);
        const UserResult r = UserAccounts::changePassword(s.db(), oldPassword, newPassword, confirmation);
        QCOMPARE(r.message, message);
        const QString stored = storedPassword(s.db(), u"MG001"_s);
        const bool changed = message == text(admin::usertexts::passwordChanged);
        QCOMPARE(r.ok(), changed);
        // The argon2id form holds whether or not the change happened, because insertUser already
        // stored a hash.
        QVERIFY(stored.startsWith(u"$argon2id$"_s));
        QCOMPARE(verifyPassword(u"neu5"_s, stored), changed);
        QCOMPARE(verifyPassword(u"Kai8"_s, stored), !changed);
        QCOMPARE(storedPassword(s.db(), u"MG002"_s), other);
    }

    void concurrentCreationsNeverCollide_data() { test::addEngineRows(); }
    // Two computers creating users at once each draw their own code.
    void concurrentCreationsNeverCollide()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Makes and seeds the database on this thread before the writers open their own
        // connections from its URL.
        s.db(); // made and seeded before the writers start
        const db::DatabaseUrl url = s.home.home().databaseUrl();
        constexpr int each = 4;
        QStringList codes[2];
        QString failures[2];
        std::unique_ptr<QThread> writers[2];
        for (int w = 0; w < 2; ++w) {
            // A connection belongs to the thread that opens it.
            writers[w].reset(QThread::create([&, w] {
                try {
                    const std::unique_ptr<db::Database> db = db::Database::open(url);
                    for (int n = 0; n < each; ++n) {
                        const UserResult r =
                            UserAccounts(*db).create(u"用户 %1-%2"_s.arg(w).arg(n), {}, {}, u"pw"_s, u"pw"_s);
                        if (r.ok())
                            codes[w].append(r.code);
                        else
                            failures[w] += r.message;
                    }
                } catch (const db::DbError &e) {
                    failures[w] += e.message();
                }
            }));
        }
        for (auto &t : writers)
            t->start();
        for (auto &t : writers)
            QVERIFY(t->wait(120000));
        QCOMPARE(failures[0] + failures[1], QString());
        const QStringList all = codes[0] + codes[1];
        // All eight codes must be distinct, and the table must hold eight MG rows, since the
        // seeded administrator's code is not of that form.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * each);
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_user WHERE bm LIKE 'MG%'"_s), 2 * each);
    }

    void rowsForEveryUser_data() { test::addEngineRows(); }
    // A function added later gets rights rows for every user but the administrator, all or none.
    void rowsForEveryUser()
    {
        QFETCH(QString, engine);
        Session s(engine);
        insertUser(s.db(), u"MG001"_s, u"张三"_s);
        insertUser(s.db(), u"MG002"_s, u"O'Brien"_s);
        FunctionTestTools tools(s.db());
        // One flag per rights column, all N except DSP, given as " Y " with blanks. Both the flag
        // and the code " 9100 " are trimmed, so the rows read "MG001YN" and "MG002YN". The
        // administrator gets no row here.
        QStringList flags(RightsRow::columns().size(), u"N"_s);
        flags[0] = u" Y "_s;
        QVERIFY(tools.addRowsForEveryUser(u" 9100 "_s, flags));
        QCOMPARE(column(s.db(), u"SELECT bm || DSP || ADP FROM wwl_user1 WHERE F_ID = '9100' ORDER BY bm"_s),
                 (QStringList{u"MG001YN"_s, u"MG002YN"_s}));

        // One user has a row of the next function already: nobody gets one.
        test::grant(s.db(), u"MG002"_s, u"9101"_s, {u"Y"_s});
        // MG002 already has a row for 9101, so the call fails and nobody gets a new one; only
        // MG002's own row remains.
        QVERIFY(!tools.addRowsForEveryUser(u"9101"_s, flags));
        QCOMPARE(column(s.db(), u"SELECT bm FROM wwl_user1 WHERE F_ID = '9101'"_s), QStringList{u"MG002"_s});

        // A blank code is refused. For 9101 the administrator's row is created with Y in all
        // eleven flags, whatever flags the others got.
        QVERIFY(!tools.addAdministratorRow(u"  "_s));
        QVERIFY(tools.addAdministratorRow(u"9101"_s));
        QCOMPARE(column(s.db(),
                        u"SELECT DSP || ADP || EDP || DLP || PRP || SHP || ZFP || JJ || JE || EXE || WGB "
                        "FROM wwl_user1 WHERE bm = ? AND F_ID = '9101'"_s,
                        {administrator}),
                 QStringList{u"YYYYYYYYYYY"_s});
    }

    void typedSql_data() { test::addEngineRows(); }
    void typedSql()
    {
        QFETCH(QString, engine);
        Session s(engine);
        insertUser(s.db(), u"MG001"_s, u"张三"_s, {}, u"仓库部"_s);
        FunctionTestTools tools(s.db());

        // The first statement ran, the second failed: both are undone.
        FunctionTestTools::SqlOutcome out = tools.runSql(
            u"UPDATE wwl_user SET bumen = 'x' WHERE bm = 'MG001'; INSERT INTO no_such_table VALUES (1)"_s);
        QVERIFY(!out.ok);
        QVERIFY(!out.error.isEmpty());
        QCOMPARE(column(s.db(), u"SELECT bumen FROM wwl_user WHERE bm = 'MG001'"_s),
                 QStringList{u"仓库部"_s});

        // A ";" inside quotes is text; the last statement's rows come back.
        out = tools.runSql(u"UPDATE wwl_user SET bumen = 'a;''b' WHERE bm = 'MG001';\n"
                           "SELECT bm, bumen FROM wwl_user WHERE bm = 'MG001';"_s);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.statements, 2);
        QCOMPARE(out.columns.size(), 2);
        QCOMPARE(out.rows.size(), 1);
        QCOMPARE(db::valueText(out.rows.first().value(1)), u"a;'b"_s);
        QCOMPARE(column(s.db(), u"SELECT bumen FROM wwl_user WHERE bm = 'MG001'"_s), QStringList{u"a;'b"_s});
    }

    void functionListGrid_data() { test::addEngineRows(); }
    // Rows added to the function list's grid are written together, or not at all.
    void functionListGrid()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const int functions = count(s.db(), u"SELECT COUNT(*) FROM wwl_dj"_s);
        // The grid starts with one model row per function already in Wwl_dj.
        admin::EditableTable grid(s.db(), u"Wwl_dj"_s);
        QAbstractItemModel *model = grid.model();
        QCOMPARE(model->rowCount(), functions);
        // Fills columns 0 to 3 with code, name, group 2 and "T", failing the test if the model
        // rejects a value.
        const auto fill = [&](int row, const QString &code, const QString &name) {
            const QVariantList values{code, name, 2, u"T"_s};
            for (int c = 0; c < values.size(); ++c)
                QVERIFY(model->setData(model->index(row, c), values.at(c)));
        };
        fill(grid.addRow(), u"9100"_s, u"新功能'一"_s);
        fill(grid.addRow(), u"9101"_s, u"新功能二"_s);
        QVERIFY(grid.hasPendingChanges());
        QString error;
        QVERIFY2(grid.save(&error), qPrintable(error));
        QCOMPARE(column(s.db(), u"SELECT DJ_Name FROM wwl_dj WHERE F_ID >= '9100' ORDER BY F_ID"_s),
                 (QStringList{u"新功能'一"_s, u"新功能二"_s}));

        // The second new row takes a code that is there already: the first is not written either.
        fill(grid.addRow(), u"9102"_s, u"新功能三"_s);
        // The second new row reuses code 9100, so the save fails as a whole. The table keeps two
        // added rows, and the model drops back to the same count, without the two unwritten rows.
        fill(grid.addRow(), u"9100"_s, u"重复"_s);
        QVERIFY(!grid.save(&error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(count(s.db(), u"SELECT COUNT(*) FROM wwl_dj"_s), functions + 2);
        QCOMPARE(model->rowCount(), functions + 2);
    }

    void locateSize_data() { test::addEngineRows(); }
    // The search timing finds the first goods row whose size text (gg) holds the text, in any case.
    void locateSize()
    {
        QFETCH(QString, engine);
        Session s(engine);
        for (const QStringList &goods :
             {QStringList{u"HP2600001"_s, u"M4x10"_s}, QStringList{u"HP2600002"_s, u"m3X8"_s},
              QStringList{u"HP2600003"_s, u"M3x12"_s}})
            s.db().exec(u"INSERT INTO wwl_main (bm, gg) VALUES (?, ?)"_s, {goods.at(0), goods.at(1)});
        outside::AppServer server(s.db());
        // Loads the goods rows through the application server into a client data set that
        // locateSize searches.
        const std::unique_ptr<outside::ClientDataSet> loaded = FunctionTestTools::openGoods(server);
        QCOMPARE(loaded->recordCount(), 3);
        const auto codeOf = [&](const QString &text) {
            // locateSize gives a row index, or a negative value when nothing matches, which
            // becomes an empty code here.
            const int row = FunctionTestTools::locateSize(*loaded, text);
            return row < 0 ? QString() : loaded->value(row, u"bm"_s).toString();
        };
        // "M3X" matches "m3X8", not "M3x12", because matching ignores case and the first row in
        // load order wins; "x10" likewise finds "M4x10".
        QCOMPARE(codeOf(u"M3X"_s), u"HP2600002"_s);
        QCOMPARE(codeOf(u"x10"_s), u"HP2600001"_s);
        QCOMPARE(codeOf(u"M5"_s), QString());
        // Empty text finds no row, unlike find, where empty text lists every user.
        QCOMPARE(codeOf(QString()), QString());
    }
};

QTEST_MAIN(tst_UserAccounts)
#include "tst_useraccounts.moc"
