/*
 * Exercises the lookups helpers, which read, test, update and delete single values by table,
 * column and key, on every test engine. fill seeds each fresh test home with warehouses, goods,
 * partners and documents whose values hold quotes, percent signs and underscores. The tests then
 * show that keys match only exactly, never as SQL text or LIKE patterns. Other tests cover the
 * failure values the helpers return together with a warning, the creator checks against the
 * LoginContext set by logInAs, the report records, and names that are refused before any statement
 * runs. cleanup clears the login context after each test.
 */
#include "core/common/LoginContext.h"
#include "core/common/Lookups.h"
#include "core/outside/ReportDataset.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::logInAs;
using test::rowName;

namespace {

// Each name tests one trap: a quote, a percent sign, and an underscore, the last two acting as
// wildcards in a LIKE pattern. fill gives them ids from 1000 up.
const QStringList warehouses = {u"成品仓"_s, u"O'Brien仓"_s, u"50%仓"_s, u"a_b"_s};

// A little of everything the look-ups read: warehouses, goods, partners and documents by two users.
void fill(db::Database &db)
{
    db::Transaction t(db);
    int id = 1000;
    for (const QString &name : warehouses)
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id++, name});
    // Goods rows carry a code, a second code and the user code of their maker; the first row has a
    // quote in its second code.
    db.exec(u"INSERT INTO wwl_main (bm, bm2, mcxh, user_name_bh) VALUES (?, ?, ?, ?)"_s,
            {u"HP0800001"_s, u"F'01"_s, u"螺丝"_s, u"U0002"_s});
    db.exec(u"INSERT INTO wwl_main (bm, bm2, mcxh, user_name_bh) VALUES (?, ?, ?, ?)"_s,
            {u"HP0800002"_s, u"F-02"_s, u"螺母"_s, u"U0003"_s});
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc, dh1, user_name_bh) VALUES (?, ?, ?, ?)"_s,
            {u"GG07110001"_s, u"五金供应商"_s, u"0755-1234"_s, u"U0002"_s});
    // This partner has a quote in its key and a null phone column.
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc, dh1, user_name_bh) VALUES (?, ?, ?, ?)"_s,
            {u"GG'1"_s, u"奥布莱恩"_s, QVariant(), u"U0003"_s});
    // Documents name their maker by user name only: 张三 and 李四.
    db.exec(u"INSERT INTO wwl_jhd_top (jhbh, Zdr) VALUES (?, ?)"_s, {u"JH07110001"_s, u"张三"_s});
    db.exec(u"INSERT INTO wwl_jhd_top (jhbh, Zdr) VALUES (?, ?)"_s, {u"JH07110002"_s, u"李四"_s});
    t.commit();
}

// The table name is joined into the statement text, so this helper is only given fixed names.
int count(db::Database &db, const QString &table)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

} // namespace

class tst_Lookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears the login set by logInAs so that no later test sees it.
    void cleanup() { LoginContext::set({}); }

    void valueIsFree_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("free");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "stored")) << e << u"成品仓"_s << false;
            QTest::newRow(rowName(e, "not stored")) << e << u"原料仓"_s << true;
            QTest::newRow(rowName(e, "quote in a stored value")) << e << u"O'Brien仓"_s << false;
            // This quote trick is stored nowhere, so it must come back free rather than matching
            // every row.
            QTest::newRow(rowName(e, "quote cannot widen the test")) << e << u"' OR '1'='1"_s << true;
            QTest::newRow(rowName(e, "percent matches itself only")) << e << u"%"_s << true;
            QTest::newRow(rowName(e, "percent in a stored value")) << e << u"50%仓"_s << false;
            QTest::newRow(rowName(e, "underscore matches itself only")) << e << u"a_c"_s << true;
            // a_b is stored in lower case, so the comparison is case-sensitive on every engine.
            QTest::newRow(rowName(e, "letter case counts")) << e << u"A_B"_s << true;
        }
    }
    void valueIsFree()
    {
        QFETCH(QString, engine);
        QFETCH(QString, value);
        QFETCH(bool, free);
        test::TestHome home(engine);
        fill(home.db());
        QCOMPARE(lookups::valueIsFree(home.db(), u"ck"_s, u"wwl_ck"_s, value), free);
    }

    void goodsCodesTaken_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("featureCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            // The result is T when the code is taken; otherwise the third argument, here F, comes
            // back unchanged.
            QTest::newRow(rowName(e, "code taken")) << e << false << u"HP0800001"_s << u"T"_s;
            QTest::newRow(rowName(e, "code free leaves the result"))
                << e << false << u"HP0800003"_s << u"F"_s;
            // F-02 is stored only as a second code, so the plain code check does not find it.
            QTest::newRow(rowName(e, "a feature code is not a code")) << e << false << u"F-02"_s << u"F"_s;
            QTest::newRow(rowName(e, "feature code taken")) << e << true << u"F'01"_s << u"T"_s;
            // As a pattern, F% would match both F'01 and F-02, so a result of F shows that the key
            // is compared literally.
            QTest::newRow(rowName(e, "feature code free leaves the result"))
                << e << true << u"F%"_s << u"F"_s;
        }
    }
    void goodsCodesTaken()
    {
        QFETCH(QString, engine);
        QFETCH(bool, featureCode);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        fill(home.db());
        const QString result = featureCode ? lookups::goodsFeatureCodeTaken(home.db(), code, u"F"_s)
                                           : lookups::goodsCodeTaken(home.db(), code, u"F"_s);
        QCOMPARE(result, expected);
    }

    void readTwo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "found"))
                << e << u"wwl_gys_main"_s << u"GG07110001"_s << u"五金供应商"_s << u"0755-1234"_s;
            // A null column comes back as an empty string, just like a missing row.
            QTest::newRow(rowName(e, "quote in the key, null column"))
                << e << u"wwl_gys_main"_s << u"GG'1"_s << u"奥布莱恩"_s << QString();
            QTest::newRow(rowName(e, "no row"))
                << e << u"wwl_gys_main"_s << u"GG%"_s << QString() << QString();
            // N for both values marks a failed read: the table does not exist, and a warning
            // starting with lookups::readTwo is logged.
            QTest::newRow(rowName(e, "database error"))
                << e << u"wwl_nosuch"_s << u"GG07110001"_s << u"N"_s << u"N"_s;
        }
    }
    void readTwo()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, second);
        test::TestHome home(engine);
        fill(home.db());
        // The N values in the data mark the rows that expect this warning.
        if (first == u"N"_s)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^lookups::readTwo"_s));
        const lookups::TwoValues values = lookups::readTwo(home.db(), u"mc"_s, u"dh1"_s, table, u"bm"_s, key);
        QCOMPARE(values.first, first);
        QCOMPARE(values.second, second);
    }

    // Updates and deletes reach exactly the rows whose key equals the value.
    void setAndDeleteByKey_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("matching");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "quote")) << e << u"O'Brien仓"_s << 1;
            QTest::newRow(rowName(e, "percent in a stored value")) << e << u"50%仓"_s << 1;
            // The percent sign and the underscore would match every row, or a_b, if used as
            // patterns; a count of 0 shows they are not.
            QTest::newRow(rowName(e, "percent alone")) << e << u"%"_s << 0;
            QTest::newRow(rowName(e, "underscore as a wildcard")) << e << u"a_c"_s << 0;
            QTest::newRow(rowName(e, "quote trick")) << e << u"x' OR 'a'='a"_s << 0;
        }
    }
    void setAndDeleteByKey()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(int, matching);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        // Renames the rows whose ck equals the key to 改名仓 and counts them. Exactly the matching
        // rows change, and no row is added or lost.
        QVERIFY(lookups::setColumn(db, u"ck"_s, u"改名仓"_s, u"wwl_ck"_s, u"ck"_s, key));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck WHERE ck = ?"_s, {u"改名仓"_s}).toInt(), matching);
        QCOMPARE(count(db, u"wwl_ck"_s), int(warehouses.size()));

        // Swaps the arguments to rename back. When nothing matched, no 改名仓 row exists and this
        // changes nothing.
        QVERIFY(lookups::setColumn(db, u"ck"_s, key, u"wwl_ck"_s, u"ck"_s, u"改名仓"_s)); // back again
        // Deletes by the same key, so only the matched warehouse, if there is one, becomes free.
        QVERIFY(lookups::deleteByKey(db, u"wwl_ck"_s, u"ck"_s, key));
        QCOMPARE(count(db, u"wwl_ck"_s), int(warehouses.size()) - matching);
        for (const QString &name : warehouses) {
            // With key O'Brien仓 and matching 1, that warehouse is free after the delete and the
            // other three stay taken.
            const bool gone = matching > 0 && name == key;
            QCOMPARE(lookups::valueIsFree(db, u"ck"_s, u"wwl_ck"_s, name), gone);
        }
    }

    void writesFailOnDatabaseError_data() { test::addEngineRows(); }
    // Writes return false on a database error, and valueIsFree also returns false, so an error
    // never reads as a free value.
    void writesFailOnDatabaseError()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^lookups::setColumn"_s));
        QVERIFY(!lookups::setColumn(home.db(), u"nosuch"_s, u"x"_s, u"wwl_ck"_s, u"ck"_s, u"成品仓"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^lookups::deleteByKey"_s));
        QVERIFY(!lookups::deleteByKey(home.db(), u"wwl_nosuch"_s, u"ck"_s, u"成品仓"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^lookups::valueIsFree"_s));
        QVERIFY(!lookups::valueIsFree(home.db(), u"ck"_s, u"wwl_nosuch"_s, u"成品仓"_s));
    }

    // Two users of the same name made each other's documents; codes tell them apart.
    void madeByCurrentUser_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("userCode");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("creatorByName");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<bool>("creatorByCode");
        for (const QString &e : test::testEngines()) {
            // User U0002 named 张三 made the goods HP0800001, and JH07110001 names 张三 as its maker.
            QTest::newRow(rowName(e, "own document and goods"))
                << e << u"U0002"_s << u"张三"_s << u"JH07110001"_s << u"张三"_s << u"HP0800001"_s << true;
            // With the same name but another code, the name check still returns 张三 while the code
            // check gives false, so only codes tell the two users apart.
            QTest::newRow(rowName(e, "same name, other code"))
                << e << u"U0009"_s << u"张三"_s << u"JH07110001"_s << u"张三"_s << u"HP0800001"_s << false;
            QTest::newRow(rowName(e, "someone else's"))
                << e << u"U0002"_s << u"张三"_s << u"JH07110002"_s << QString() << u"HP0800002"_s << false;
            // The keys JH'1 and HP% match nothing, giving an empty name and false.
            QTest::newRow(rowName(e, "no such record"))
                << e << u"U0002"_s << u"张三"_s << u"JH'1"_s << QString() << u"HP%"_s << false;
        }
    }
    void madeByCurrentUser()
    {
        QFETCH(QString, engine);
        QFETCH(QString, userCode);
        QFETCH(QString, userName);
        QFETCH(QString, document);
        QFETCH(QString, creatorByName);
        QFETCH(QString, goods);
        QFETCH(bool, creatorByCode);
        test::TestHome home(engine);
        fill(home.db());
        logInAs(userCode, userName);
        QCOMPARE(lookups::madeByCurrentUserName(home.db(), u"wwl_jhd_top"_s, u"Zdr"_s, u"jhbh"_s, document),
                 creatorByName);
        QCOMPARE(lookups::madeByCurrentUserCode(home.db(), u"wwl_main"_s, u"user_name_bh"_s, u"bm"_s, goods),
                 creatorByCode);
    }

    // The printing records as the report engine reads them.
    void printingRecords_data() { test::addEngineRows(); }
    void printingRecords()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fill(home.db());
        const QString company = home.db().scalar(u"SELECT comp FROM wwl_comp"_s).toString();
        QVERIFY(!company.isEmpty());

        // partyRecord returns an owned object named OtherDanJuName, wrapped here in a
        // ReportDataset as the report engine reads it. It holds every column of the matched
        // partner row.
        const auto party = lookups::partyRecord(home.db(), u"GG07110001"_s, u"bm"_s, u"wwl_gys_main"_s);
        QCOMPARE(party->objectName(), u"OtherDanJuName"_s);
        const outside::ReportDataset partySet{party->objectName(), party.get()};
        QCOMPARE(partySet.rowCount(), 1);
        QCOMPARE(partySet.value(0, u"mc"_s).toString(), u"五金供应商"_s);
        QCOMPARE(partySet.value(0, u"dh1"_s).toString(), u"0755-1234"_s);
        QCOMPARE(partySet.columnCount(), int(home.db().columnNames(u"wwl_gys_main"_s).size()));

        // A key shaped like a pattern finds nothing, so an object still comes back, with no rows.
        const auto none = lookups::partyRecord(home.db(), u"GG%"_s, u"bm"_s, u"wwl_gys_main"_s);
        QCOMPARE(none->rowCount(), 0);

        // The company record carries the comp value of wwl_comp under the name OtherDanJuNameComp.
        const auto comp = lookups::companyRecord(home.db());
        QCOMPARE(comp->objectName(), u"OtherDanJuNameComp"_s);
        const outside::ReportDataset compSet{comp->objectName(), comp.get()};
        QCOMPARE(compSet.rowCount(), 1);
        QCOMPARE(compSet.value(0, u"comp"_s).toString(), company);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^lookups::partyRecord"_s));
        // Even on a database error the record keeps its name and simply has no rows, alongside a
        // warning starting with lookups::partyRecord.
        const auto failed = lookups::partyRecord(home.db(), u"GG07110001"_s, u"bm"_s, u"wwl_nosuch"_s);
        QCOMPARE(failed->objectName(), u"OtherDanJuName"_s);
        QCOMPARE(failed->rowCount(), 0);
    }

    // A table or column name that is not a plain identifier never reaches the database.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        for (const QString &e : test::testEngines()) {
            // Each name breaks the plain identifier rule a different way: a tacked-on statement, a
            // comment, a quote, a blank, an empty name, a leading digit, non-ASCII letters and an
            // expression.
            QTest::newRow(rowName(e, "statement tacked on")) << e << u"ck; DELETE FROM wwl_ck"_s;
            QTest::newRow(rowName(e, "comment")) << e << u"ck--"_s;
            QTest::newRow(rowName(e, "quote")) << e << u"ck'"_s;
            QTest::newRow(rowName(e, "blank")) << e << u"c k"_s;
            QTest::newRow(rowName(e, "empty")) << e << QString();
            QTest::newRow(rowName(e, "leading digit")) << e << u"1ck"_s;
            QTest::newRow(rowName(e, "not ASCII")) << e << u"仓库"_s;
            QTest::newRow(rowName(e, "expression")) << e << u"ck=ck OR 1"_s;
        }
    }
    void refusedNames()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        logInAs(u"U0002"_s, u"张三"_s);
        const QRegularExpression refused(u"refused table or column name"_s);
        const QString key = u"成品仓"_s;

        // Each call passes the bad name in one position. Every call must log the refusal and
        // return its own failure value: false, N for both values, an empty name, or a record with
        // no rows.
        QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(!lookups::valueIsFree(db, name, u"wwl_ck"_s, key));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QCOMPARE(lookups::readTwo(db, u"ck"_s, u"ckid"_s, u"wwl_ck"_s, name, key),
                 (lookups::TwoValues{u"N"_s, u"N"_s}));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(!lookups::setColumn(db, name, u"x"_s, u"wwl_ck"_s, u"ck"_s, key));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(!lookups::setColumn(db, u"ck"_s, u"x"_s, u"wwl_ck"_s, name, key));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(!lookups::deleteByKey(db, name, u"ck"_s, key));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(
            lookups::madeByCurrentUserName(db, u"wwl_jhd_top"_s, name, u"jhbh"_s, u"JH07110001"_s).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(!lookups::madeByCurrentUserCode(db, name, u"user_name_bh"_s, u"bm"_s, u"HP0800001"_s));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QCOMPARE(lookups::partyRecord(db, key, u"ck"_s, name)->rowCount(), 0);

        // All four warehouses remain and the key row is still there, so the tacked-on DELETE never
        // ran.
        QCOMPARE(count(db, u"wwl_ck"_s), int(warehouses.size()));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck WHERE ck = ?"_s, {key}).toInt(), 1);
    }
};

QTEST_MAIN(tst_Lookups)
#include "tst_lookups.moc"
