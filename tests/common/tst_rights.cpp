/*
 * Checks the rights helpers against every test engine. Each case writes a row into wwl_user1
 * through grant, logs in through logInAs, and reads the result back through Rights::viewCheck,
 * Rights::operations, isCreator or isAdministrator. Every test function opens its own TestHome for
 * the engine named in its data row. cleanup clears the LoginContext after each test, so no login
 * carries into the next one. Flag lists follow the column orders noted in the data functions: ten
 * stored flags, four handed to the window and five operation flags.
 */
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "database/Seed.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::grant;
using test::logInAs;
using test::rowName;

namespace {

// A code that isRights::isAdministrator does not treat as the administrator, as the creator rows
// expect; admin is the seeded administrator code.
const QString userCode = u"U0002"_s;
const QString admin = QString::fromUtf16(db::adminCode);

// Order price, amount, print, exportData matches the stored columns JJ, JE, PRP, EXE, so the lists
// in the data rows can be compared directly.
QStringList windowFlags(const WindowRights &r)
{
    return {r.price, r.amount, r.print, r.exportData};
}

// Order add, edit, voidDoc, remove, audit matches the stored columns ADP, EDP, ZFP, DLP, SHP.
QStringList operationFlags(const Rights::Operations &o)
{
    return {o.add, o.edit, o.voidDoc, o.remove, o.audit};
}

// Ten Y values, one for each stored flag column.
const QStringList allY(10, u"Y"_s);

} // namespace

class tst_Rights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resets the login after every test, so a later test never inherits a user set by an earlier
    // one.
    void cleanup() { LoginContext::set({}); }

    void viewCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QStringList>("flags"); // DSP ADP EDP ZFP DLP SHP PRP JJ JE EXE
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QStringList>("window"); // JJ JE PRP EXE, as the window is handed them
        const QString n = u"N"_s, y = u"Y"_s, e;
        for (const QString &en : test::testEngines()) {
            QTest::newRow(rowName(en, "every flag Y"))
                << en << userCode << true << allY << true << QStringList(4, y);
            QTest::newRow(rowName(en, "view only"))
                << en << userCode << true << QStringList{y, n, n, n, n, n, n, n, n, n} << true
                << QStringList(4, n);
            // DSP is N, so the view is refused, yet the window flags are still filled from the
            // row. With stored PRP N, JJ Y, JE N, EXE Y, the window gets JJ, JE, PRP, EXE as Y, N,
            // N, Y.
            QTest::newRow(rowName(en, "view refused, rights still stored"))
                << en << userCode << true << QStringList{n, y, y, y, y, y, n, y, n, y} << false
                << QStringList{y, n, n, y};
            QTest::newRow(rowName(en, "empty flags: no view"))
                << en << userCode << true << QStringList(10, e) << false << QStringList(4, e);
            QTest::newRow(rowName(en, "null flags: no view"))
                << en << userCode << true << QStringList(10, QString()) << false << QStringList(4, e);
            // Only an exact upper-case Y in DSP grants the view. The other flags still reach the
            // window as stored.
            QTest::newRow(rowName(en, "lower-case y is not Y"))
                << en << userCode << true << QStringList{u"y"_s, y, y, y, y, y, y, y, y, y} << false
                << QStringList(4, y);
            // Without a row the window flags come back as empty strings, not N. A failing query
            // instead gives N, as databaseErrorGrantsNothing shows.
            QTest::newRow(rowName(en, "no row"))
                << en << userCode << false << QStringList() << false << QStringList(4, e);
            // The administrator code gives no bypass: with DSP N the view is refused even though
            // every other flag is Y.
            QTest::newRow(rowName(en, "administrator needs DSP Y too"))
                << en << admin << true << QStringList{n, y, y, y, y, y, y, y, y, y} << false
                << QStringList(4, y);
            // Only DSP and JE are Y here, so the window gets JJ N, JE Y, PRP N, EXE N.
            QTest::newRow(rowName(en, "administrator with DSP Y"))
                << en << admin << true << QStringList{y, n, n, n, n, n, n, n, y, n} << true
                << QStringList{n, y, n, n};
        }
    }
    void viewCheck()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(bool, hasRow);
        QFETCH(QStringList, flags);
        QFETCH(bool, granted);
        QFETCH(QStringList, window);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Removes this user's 4003 row before the case adds its own, so a hasRow false case really
        // has no row to find.
        db.exec(u"DELETE FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s, {user, u"4003"_s});
        if (hasRow)
            grant(db, user, u"4003"_s, flags);
        // An all-Y row for function 4004 has to be ignored. Otherwise the "no row" and refused
        // cases would come out granted.
        grant(db, user, u"4004"_s, allY); // another function's row must not count
        logInAs(user);
        const Rights::ViewCheck check = Rights::viewCheck(db, 4003);
        QCOMPARE(check.granted, granted);
        QCOMPARE(windowFlags(check.rights), window);
    }

    void operations_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QStringList>("flags");      // DSP ADP EDP ZFP DLP SHP PRP JJ JE EXE
        QTest::addColumn<QStringList>("operations"); // ADP EDP ZFP DLP SHP
        // Each operation flag is passed through Rights::notRefused, which refuses only an N. An
        // empty flag therefore counts as granted.
        QTest::addColumn<QStringList>("granted");    // the same, as "refused only when N"
        const QString n = u"N"_s, y = u"Y"_s, e;
        for (const QString &en : test::testEngines()) {
            QTest::newRow(rowName(en, "as stored"))
                << en << true << QStringList{y, y, n, y, n, y, y, y, y, y} << QStringList{y, n, y, n, y}
                << QStringList{y, n, y, n, y};
            // View-side flags (DSP, PRP, JJ, JE, EXE) are N while the operation flags are Y. The
            // operations still come out all Y, so they are read only from their own five columns.
            QTest::newRow(rowName(en, "view flags are not operations"))
                << en << true << QStringList{n, y, y, y, y, y, n, n, n, n} << QStringList(5, y)
                << QStringList(5, y);
            // Empty stored flags are handed back empty, and notRefused turns each one into a
            // grant.
            QTest::newRow(rowName(en, "empty flags grant every operation"))
                << en << true << QStringList(10, e) << QStringList(5, e) << QStringList(5, y);
            // With no row every operation comes back as N, so the missing-row case refuses
            // everything.
            QTest::newRow(rowName(en, "no row refuses all"))
                << en << false << QStringList() << QStringList(5, n) << QStringList(5, n);
        }
    }
    void operations()
    {
        QFETCH(QString, engine);
        QFETCH(bool, hasRow);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, operations);
        QFETCH(QStringList, granted);
        test::TestHome home(engine);
        if (hasRow)
            grant(home.db(), userCode, u"4003"_s, flags);
        logInAs(userCode);
        const Rights::Operations ops = Rights::operations(home.db(), u"4003"_s);
        QCOMPARE(operationFlags(ops), operations);
        QStringList asGranted;
        for (const QString &flag : operationFlags(ops))
            asGranted.append(Rights::notRefused(flag) ? u"Y"_s : u"N"_s);
        QCOMPARE(asGranted, granted);
        // When a row exists, the operations also carry the administrator code, so callers can
        // compare it against the login.
        if (hasRow)
            QCOMPARE(ops.adminCode, admin);
    }

    // Each check hands over the rights of its own function; a later check of another function and
    // the operation rights leave what an earlier one handed over as it was.
    void eachCheckReadsItsOwnFunction_data() { test::addEngineRows(); }
    void eachCheckReadsItsOwnFunction()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const QString n = u"N"_s, y = u"Y"_s;
        // For 4003, PRP is N, JJ Y, JE N and EXE Y, which gives window flags Y, N, N, Y (of4003).
        // Function 7800 gets every flag as Y.
        grant(db, userCode, u"4003"_s, {y, y, y, y, y, y, n, y, n, y});
        grant(db, userCode, u"7800"_s, allY);
        logInAs(userCode);
        const Rights::ViewCheck first = Rights::viewCheck(db, 4003);
        QVERIFY(first.granted);
        const QStringList of4003{y, n, n, y};
        QCOMPARE(windowFlags(first.rights), of4003);

        QCOMPARE(operationFlags(Rights::operations(db, u"7800"_s)), QStringList(5, y));
        const Rights::ViewCheck second = Rights::viewCheck(db, 7800);
        QVERIFY(second.granted);
        QCOMPARE(windowFlags(second.rights), QStringList(4, y));
        // The first ViewCheck still holds the 4003 values after the 7800 calls, so each result
        // keeps its own copy of the rights.
        QCOMPARE(windowFlags(first.rights), of4003);
    }

    // A rights change takes effect at the next check.
    void rightsReadAtEachCheck_data() { test::addEngineRows(); }
    void rightsReadAtEachCheck()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        grant(home.db(), userCode, u"4003"_s, allY);
        logInAs(userCode);
        QVERIFY(Rights::viewCheck(home.db(), 4003).granted);
        // Turns DSP and JE to N after a granted check. The next check has to see the change, which
        // proves the rights are read from the table each time rather than kept.
        home.db().exec(u"UPDATE wwl_user1 SET DSP = ?, JE = ? WHERE bm = ? AND F_ID = ?"_s,
                       {u"N"_s, u"N"_s, userCode, u"4003"_s});
        const Rights::ViewCheck again = Rights::viewCheck(home.db(), 4003);
        QVERIFY(!again.granted);
        QCOMPARE(again.rights.amount, u"N"_s);
    }

    void databaseErrorGrantsNothing_data() { test::addEngineRows(); }
    void databaseErrorGrantsNothing()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        // Stores null flags. After the table is dropped, the results below must come out as N, not
        // as these stored values.
        grant(home.db(), userCode, u"4003"_s, QStringList(10, QString()));
        logInAs(userCode);
        // Dropping the table makes every rights query fail. Each helper must then refuse: the
        // window and operation flags become N, not the empty strings a missing row gives.
        home.db().exec(u"DROP TABLE wwl_user1"_s);
        const Rights::ViewCheck check = Rights::viewCheck(home.db(), 4003);
        QVERIFY(!check.granted);
        QCOMPARE(windowFlags(check.rights), QStringList(4, u"N"_s));
        QCOMPARE(operationFlags(Rights::operations(home.db(), u"4003"_s)), QStringList(5, u"N"_s));
        // A table that does not exist makes isCreator return false rather than grant.
        QVERIFY(!Rights::isCreator(home.db(), u"wwl_nosuch_top"_s, u"jhbh"_s, u"JH07110001"_s));
    }

    void creator_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("creator");
        QTest::addColumn<bool>("administrator");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "own document"))
                << e << u"U0002"_s << u"张三"_s << u"JH07110001"_s << true << false;
            // A different user code with the same login name is still the creator, so isCreator
            // compares the name stored in Zdr, not the user code.
            QTest::newRow(rowName(e, "same name, other user"))
                << e << u"U0003"_s << u"张三"_s << u"JH07110001"_s << true << false;
            QTest::newRow(rowName(e, "someone else's"))
                << e << u"U0002"_s << u"张三"_s << u"JH07110002"_s << false << false;
            // A number containing a quote matches no document and gives false. The number is bound
            // as a value, so the quote does not break the query.
            QTest::newRow(rowName(e, "no such document"))
                << e << u"U0002"_s << u"张三"_s << u"JH'1"_s << false << false;
            // The administrator logs in under a name that no document carries, so it is not the
            // creator. isAdministrator still holds, because it goes by code.
            QTest::newRow(rowName(e, "administrator is no creator by name"))
                << e << admin << u"sysop"_s << u"JH07110001"_s << false << true;
            // The administrator uses the first document's creator name but asks about the second
            // document, whose Zdr holds another name, so the result is false.
            QTest::newRow(rowName(e, "administrator code, another name"))
                << e << admin << u"张三"_s << u"JH07110002"_s << false << true;
        }
    }
    void creator()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, creator);
        QFETCH(bool, administrator);
        test::TestHome home(engine);
        // Two headers with different Zdr names, so each creator row checks one matching and one
        // non-matching document.
        home.db().exec(u"INSERT INTO wwl_jhd_top (jhbh, Zdr) VALUES (?, ?)"_s, {u"JH07110001"_s, u"张三"_s});
        home.db().exec(u"INSERT INTO wwl_jhd_top (jhbh, Zdr) VALUES (?, ?)"_s, {u"JH07110002"_s, u"李四"_s});
        logInAs(code, name);
        QCOMPARE(Rights::isCreator(home.db(), u"wwl_jhd_top"_s, u"jhbh"_s, number), creator);
        QCOMPARE(Rights::isAdministrator(), administrator);
    }

    void otherCreatorRefusal()
    {
        // Places the action, the document type name and the number into a fixed refusal sentence,
        // which this compares character for character.
        QCOMPARE(Rights::otherCreatorRefusal(u"编辑"_s, u"采购进货单"_s, u"JH07110002"_s),
                 u"您没有权限编辑,采购进货单为 JH07110002。"_s);
    }
};

QTEST_MAIN(tst_Rights)
#include "tst_rights.moc"
