/*
 * Exercises AppServer on every test engine: each test builds a fresh TestHome, puts an AppServer
 * on its database and checks one service against rows inserted directly with SQL. The transaction
 * tests drive the numeric protocol the windows use, where code 1 opens a transaction, 2 commits it
 * and 3 rolls it back, with ClientDataSet writes and direct SQL sharing that one transaction. The
 * other tests cover provider lookup, the decimal settings, name lists, code checks, the next goods
 * code and the table and function catalogues. Only nextGoodsCode installs a clock; cleanup removes
 * it after every test function.
 */
#include "core/common/Clock.h"
#include "core/outside/AppServer.h"
#include "core/outside/ClientDataSet.h"
#include "database/FunctionList.h"
#include "database/SchemaDef.h"
#include "support/TestHome.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::outside::AppServer;
using zivo::outside::ClientDataSet;
using zivo::test::TestHome;

namespace {

using TransactionMethod = void (AppServer::*)(int &);

// Any name not matched here, "AppBCR" included, falls back to AppBCR, so a misspelt method name in
// a data row quietly runs AppBCR instead.
TransactionMethod transactionMethod(const QString &name)
{
    if (name == u"AppBCRMRP")
        return &AppServer::AppBCRMRP;
    if (name == u"AppBCRMRPZhou")
        return &AppServer::AppBCRMRPZhou;
    if (name == u"AppBCRMRP2")
        return &AppServer::AppBCRMRP2;
    return &AppServer::AppBCR;
}

// The code is taken by value, so the method's int& parameter is bound to this local copy and
// anything the method writes back into it is dropped.
void call(AppServer &server, TransactionMethod method, int code)
{
    (server.*method)(code);
}

// "BM:sqshl" of every line of a requisition, by item code.
QStringList requisitionLines(zivo::db::Database &db, const QString &number)
{
    QStringList lines;
    // ORDER BY BM keeps the result comparable with fixed lists such as {"A:5", "B:7"}; valueText
    // renders the quantity 5 as "5".
    for (const QVariantList &row :
         db.rows(u"SELECT BM, sqshl FROM P_QGD_Main WHERE SQ_NO = ? ORDER BY BM"_s, {number}))
        lines.append(zivo::db::valueText(row.at(0)) + u":"_s + zivo::db::valueText(row.at(1)));
    return lines;
}

} // namespace

// Each slot with a _data companion runs once per data row, and most tables have at least one row
// per engine from testEngines() or addEngineRows(), so every check runs on each engine.
class TestAppServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function: the FixedClock that nextGoodsCode installs lives on that
    // test's stack, so it must not stay installed for the tests that follow.
    void cleanup() { zivo::Clock::install(nullptr); }

    void providerTablesExist_data() { zivo::test::addEngineRows(); }
    void providerTablesExist()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        AppServer server(home.db());
        // Each provider's table, and its detail table where one is set, must be declared in the
        // schema list (findTable) and also exist in the freshly built database; empty names are
        // skipped because a provider need not have a detail table.
        for (const auto &provider : AppServer::providers()) {
            for (const QString &table : {provider.table, provider.detailTable}) {
                if (table.isEmpty())
                    continue;
                QVERIFY2(zivo::db::findTable(table), qPrintable(provider.name + u" → "_s + table));
                QVERIFY2(home.db().hasTable(table), qPrintable(provider.name + u" → "_s + table));
            }
        }
    }

    void resolveProvider()
    {
        // Lookup works from the lower-case "dp_qgd_top"; the second line shows that a header
        // provider names its lines' table as detailTable.
        QCOMPARE(AppServer::resolveProvider(u"dp_qgd_top"_s).table, u"P_QGD_TOP"_s);
        QCOMPARE(AppServer::resolveProvider(u"DPYHPSQM"_s).detailTable, u"waYiHaoPinSQD"_s);
        QVERIFY(!AppServer::hasProvider(u"DP_nothing"_s));
        // An unknown name throws DbError, and its message has to name the provider; QFAIL is
        // reached only when nothing is thrown.
        try {
            AppServer::resolveProvider(u"DP_nothing"_s);
            QFAIL("an unknown provider was resolved");
        } catch (const zivo::db::DbError &e) {
            QVERIFY(e.message().contains(u"DP_nothing"_s));
        }
    }

    void transactionCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("endCode");
        // Four methods times two end codes give eight rows per engine; each row opens with code 1
        // and ends with endCode, 2 to commit or 3 to roll back.
        for (const QString &engine : zivo::test::testEngines())
            for (const char *method : {"AppBCR", "AppBCRMRP", "AppBCRMRPZhou", "AppBCRMRP2"})
                for (int code : {2, 3})
                    QTest::addRow("%s/%s/%d", qPrintable(engine), method, code)
                        << engine << QString::fromLatin1(method) << code;
    }
    void transactionCodes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, method);
        QFETCH(int, endCode);
        TestHome home(engine);
        auto &db = home.db();
        AppServer server(db);
        QSignalSpy changed(&server, &AppServer::dataChanged);
        const TransactionMethod run = transactionMethod(method);

        // Opening on an empty result (WHERE 1 > 2) still gives the set wwl_ck's columns, so the
        // row appended below is sent as an insert.
        ClientDataSet warehouses(server, u"DP_ck"_s);
        warehouses.setCommandText(u"SELECT * FROM wwl_ck WHERE 1 > 2"_s);
        warehouses.open();

        call(server, run, 1);
        QVERIFY(server.inTransaction());
        // Direct SQL and provider writes share the one transaction.
        db.exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (?, ?)"_s, {1000, u"PCS"_s});
        warehouses.append();
        warehouses.setValue(u"ckid"_s, 1000);
        warehouses.setValue(u"ck"_s, u"原料仓"_s);
        QCOMPARE(warehouses.applyUpdates(0), 0);
        // dataChanged is held back while the transaction is open, even though applyUpdates has
        // already written the row.
        QCOMPARE(changed.count(), 0); // nothing is announced before the commit
        call(server, run, endCode);

        QVERIFY(!server.inTransaction());
        QCOMPARE(db.transactionDepth(), 0);
        // Only a commit keeps the writes: expected is 1 for code 2 and 0 for code 3. The second
        // connection from openAnother sees only what was really committed, not what this
        // connection's open transaction still holds.
        const int expected = endCode == 2 ? 1 : 0;
        auto other = home.openAnother();
        QCOMPARE(other->scalar(u"SELECT COUNT(*) FROM wwl_ck"_s).toInt(), expected);
        QCOMPARE(other->scalar(u"SELECT COUNT(*) FROM wwl_dw"_s).toInt(), expected);
        QCOMPARE(changed.count(), expected);
        // The signal's first argument names the table written; the direct INSERT into wwl_dw is
        // not announced, only the provider write to wwl_ck.
        if (expected)
            QCOMPARE(changed.first().first().toString(), u"wwl_ck"_s);
    }

    void codesWithoutTransaction_data() { zivo::test::addEngineRows(); }
    void codesWithoutTransaction()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        AppServer server(home.db());
        int code = 3;
        // A rollback (3) with no transaction open is accepted and leaves the depth at 0, whereas a
        // commit (2) without a transaction and the unknown code 7 both throw DbError.
        server.AppBCRMRP2(code); // the login's cancel
        QCOMPARE(home.db().transactionDepth(), 0);
        code = 2;
        QVERIFY_THROWS_EXCEPTION(zivo::db::DbError, server.AppBCR(code));
        code = 7;
        QVERIFY_THROWS_EXCEPTION(zivo::db::DbError, server.AppBCR(code));
        QCOMPARE(home.db().transactionDepth(), 0);
    }

    // A save: 1, the header's and the lines' ApplyUpdates(0) added up, then 2 when nothing failed
    // and 3 otherwise.
    void saveProtocol_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("existingBz");
        QTest::addColumn<QStringList>("existingLines");
        QTest::addColumn<QStringList>("newLines");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // "new document" saves a fresh number and nothing fails. In "number taken" the header
            // is inserted under the existing number, so that insert fails and the rollback also
            // drops lines C and D. In "line removed meanwhile" line B is deleted after being read,
            // so its update fails and the rollback also undoes bz = "new" and A's 50.
            QTest::addRow("%s/new document", e.constData())
                << engine << u"none"_s << u"old"_s << QStringList{u"A:5"_s, u"B:7"_s}
                << QStringList{u"C:1"_s, u"D:1"_s};
            QTest::addRow("%s/number taken", e.constData())
                << engine << u"header"_s << u"old"_s << QStringList{u"A:5"_s, u"B:7"_s} << QStringList{};
            QTest::addRow("%s/line removed meanwhile", e.constData())
                << engine << u"line"_s << u"old"_s << QStringList{u"A:5"_s} << QStringList{};
        }
    }
    void saveProtocol()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failure);
        QFETCH(QString, existingBz);
        QFETCH(QStringList, existingLines);
        QFETCH(QStringList, newLines);
        TestHome home(engine);
        auto &db = home.db();
        AppServer server(db);
        // The existing document holds lines A:5 and B:7; fresh is saved only in the "new document"
        // row.
        const QString existing = u"SQ08050001"_s;
        const QString fresh = u"SQ08050002"_s;
        db.exec(u"INSERT INTO P_QGD_TOP (SQ_NO, bz) VALUES (?, ?)"_s, {existing, u"old"_s});
        db.exec(u"INSERT INTO P_QGD_Main (SQ_NO, BM, sqshl) VALUES (?, ?, ?)"_s, {existing, u"A"_s, 5});
        db.exec(u"INSERT INTO P_QGD_Main (SQ_NO, BM, sqshl) VALUES (?, ?, ?)"_s, {existing, u"B"_s, 7});

        ClientDataSet header(server, u"DP_QGD_TOP"_s);
        ClientDataSet lines(server, u"DP_QGD_Main"_s);
        // The set reads the existing document first and the DELETE then removes line B behind its
        // back, so the pending edit of B points at a row that is gone when the updates are
        // applied.
        if (failure == u"line") {
            header.setCommandText(u"SELECT * FROM P_QGD_TOP WHERE SQ_NO = ?"_s, {existing});
            lines.setCommandText(u"SELECT * FROM P_QGD_Main WHERE SQ_NO = ? ORDER BY BM"_s, {existing});
            header.open();
            lines.open();
            db.exec(u"DELETE FROM P_QGD_Main WHERE SQ_NO = ? AND BM = ?"_s, {existing, u"B"_s});
            header.setValue(u"bz"_s, u"new"_s);
            lines.first();
            lines.setValue(u"sqshl"_s, 50);
            lines.next();
            lines.setValue(u"sqshl"_s, 70);
        } else {
            // Reusing the existing number makes the header's insert collide with the document
            // already stored.
            const QString number = failure == u"header" ? existing : fresh;
            header.setCommandText(u"SELECT * FROM P_QGD_TOP WHERE 1 > 2"_s);
            lines.setCommandText(u"SELECT * FROM P_QGD_Main WHERE 1 > 2"_s);
            header.open();
            lines.open();
            header.append();
            header.setValue(u"SQ_NO"_s, number);
            header.setValue(u"bz"_s, u"new"_s);
            for (const QString &item : {u"C"_s, u"D"_s}) {
                lines.append();
                lines.setValue(u"SQ_NO"_s, number);
                lines.setValue(u"BM"_s, item);
                lines.setValue(u"sqshl"_s, 1);
            }
        }
        // post() turns the edit in progress into a pending change before the updates are applied.
        header.post();
        lines.post();

        int code = 1;
        server.AppBCR(code);
        // Both failure counts are added up, then the sum picks the end code: 0 failures commits
        // with 2, any failure rolls back with 3.
        const int total = header.applyUpdates(0) + lines.applyUpdates(0);
        code = total < 1 ? 2 : 3;
        server.AppBCR(code);

        // The total is positive exactly in the rows that set up a failure.
        QCOMPARE(total > 0, failure != u"none");
        QCOMPARE(db.transactionDepth(), 0);
        // bz stays "old" in every row: "none" writes only the fresh document, and both failures
        // roll the "new" back.
        QCOMPARE(db.scalar(u"SELECT bz FROM P_QGD_TOP WHERE SQ_NO = ?"_s, {existing}).toString(), existingBz);
        QCOMPARE(requisitionLines(db, existing), existingLines);
        QCOMPARE(requisitionLines(db, fresh), newLines);
        // The fresh header is expected to exist exactly when its lines were saved, i.e. only in
        // the row without a failure.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM P_QGD_TOP WHERE SQ_NO = ?"_s, {fresh}).toInt(),
                 newLines.isEmpty() ? 0 : 1);
    }

    void setPriceMoneyNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("settings");      // "row", "no row" or "no table"
        QTest::addColumn<QVariantList>("decimals"); // S_JJ, S_JE, S_SHL
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("quantity");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // Each count n gives "0" followed by a point and n zeros, and the amount format adds
            // the grouping "#,##0"; with the mixed row 4, 1, 3 this yields "0.0000", "#,##0.0" and
            // "0.000", while 0 decimals give no point at all.
            QTest::addRow("%s/two each", e.constData())
                << engine << u"row"_s << QVariantList{2, 2, 2} << u"0.00"_s << u"#,##0.00"_s << u"0.00"_s;
            QTest::addRow("%s/none", e.constData())
                << engine << u"row"_s << QVariantList{0, 0, 0} << u"0"_s << u"#,##0"_s << u"0"_s;
            QTest::addRow("%s/mixed", e.constData())
                << engine << u"row"_s << QVariantList{4, 1, 3} << u"0.0000"_s << u"#,##0.0"_s << u"0.000"_s;
            // An empty (NULL) column counts as 0 decimals, giving "0", while S_JE = 2 still gives
            // "#,##0.00".
            QTest::addRow("%s/empty columns", e.constData())
                << engine << u"row"_s << QVariantList{QVariant(), 2, QVariant()} << u"0"_s << u"#,##0.00"_s
                << u"0"_s;
            // With no settings row, or no w_system table at all, all three formats come back empty
            // rather than failing.
            QTest::addRow("%s/no settings row", e.constData())
                << engine << u"no row"_s << QVariantList{} << QString() << QString() << QString();
            QTest::addRow("%s/no settings table", e.constData())
                << engine << u"no table"_s << QVariantList{} << QString() << QString() << QString();
        }
    }
    void setPriceMoneyNumber()
    {
        QFETCH(QString, engine);
        QFETCH(QString, settings);
        QFETCH(QVariantList, decimals);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, quantity);
        TestHome home(engine);
        auto &db = home.db();
        // The "row" case edits the settings row that the fresh home already holds; "no row"
        // empties the table and "no table" drops it before the server is made.
        if (settings == u"row")
            db.exec(u"UPDATE w_system SET S_JJ = ?, S_JE = ?, S_SHL = ?"_s, decimals);
        else if (settings == u"no row")
            db.exec(u"DELETE FROM w_system"_s);
        else
            db.exec(u"DROP TABLE w_system"_s);
        AppServer server(db);
        // Starting each output at "x" shows that the call overwrites every one of them, including
        // with empty text.
        QString p = u"x"_s, m = u"x"_s, q = u"x"_s;
        server.SetPriceMoneyNumber(p, m, q);
        QCOMPARE(p, price);
        QCOMPARE(m, amount);
        QCOMPARE(q, quantity);
    }

    void nameLists_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("expected");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // The names are expected in identity order (1000, 1001, 1002), not in insertion or
            // alphabetical order, and each list ends with one empty entry.
            QTest::addRow("%s/warehouses", e.constData())
                << engine << u"GetCKName"_s << QString()
                << QStringList{u"成品仓"_s, u"易耗品仓"_s, u"原料仓"_s, QString()};
            QTest::addRow("%s/units", e.constData())
                << engine << u"GetDWName"_s << QString() << QStringList{u"PCS"_s, u"KG"_s, QString()};
            // Categories are filtered by warehouse: 原料仓 owns 塑胶 (1000) and 五金 (1002), while 包材
            // belongs to 成品仓; a warehouse owning none yields just the trailing empty entry.
            QTest::addRow("%s/categories", e.constData()) << engine << u"GetLeiBieName"_s << u"原料仓"_s
                                                          << QStringList{u"塑胶"_s, u"五金"_s, QString()};
            QTest::addRow("%s/warehouse without categories", e.constData())
                << engine << u"GetLeiBieName"_s << u"易耗品仓"_s << QStringList{QString()};
        }
    }
    void nameLists()
    {
        QFETCH(QString, engine);
        QFETCH(QString, method);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, expected);
        TestHome home(engine);
        auto &db = home.db();
        // Clears any rows the fresh home may hold, so the lists contain only the rows inserted
        // below.
        db.exec(u"DELETE FROM wwl_ck"_s);
        db.exec(u"DELETE FROM wwl_dw"_s);
        db.exec(u"DELETE FROM wwl_leibie"_s);
        // Made in this order; the lists follow the identities.
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1002, u"原料仓"_s});
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"成品仓"_s});
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1001, u"易耗品仓"_s});
        db.exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (?, ?)"_s, {1000, u"PCS"_s});
        db.exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (?, ?)"_s, {1001, u"KG"_s});
        db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                {1000, u"塑胶"_s, u"原料仓"_s});
        db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                {1001, u"包材"_s, u"成品仓"_s});
        db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                {1002, u"五金"_s, u"原料仓"_s});
        AppServer server(db);
        // The leftover entry shows that the list is replaced rather than appended to.
        QStringList names{u"left over"_s};
        if (method == u"GetCKName")
            server.GetCKName(names);
        else if (method == u"GetDWName")
            server.GetDWName(names);
        else
            server.GetLeiBieName(warehouse, names);
        QCOMPARE(names, expected);
    }

    void checkCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // CheckBM2 looks up the bm column: a match writes "T". Where nothing matches, given
            // and expected agree, so the result is left as passed in, and "TX-100", which exists
            // only as bm2, counts as no match.
            QTest::addRow("%s/code taken", e.constData())
                << engine << u"CheckBM2"_s << u"HP0800001"_s << QString() << u"T"_s;
            QTest::addRow("%s/code free", e.constData())
                << engine << u"CheckBM2"_s << u"HP0800002"_s << u"F"_s << u"F"_s;
            QTest::addRow("%s/feature code is not a code", e.constData())
                << engine << u"CheckBM2"_s << u"TX-100"_s << QString() << QString();
            // CheckBM looks up bm2 instead, so "TX-100" is found and the bm value HP0800001 is
            // not.
            QTest::addRow("%s/feature code taken", e.constData())
                << engine << u"CheckBM"_s << u"TX-100"_s << QString() << u"T"_s;
            QTest::addRow("%s/feature code free", e.constData())
                << engine << u"CheckBM"_s << u"TX-101"_s << QString() << QString();
            QTest::addRow("%s/code is not a feature code", e.constData())
                << engine << u"CheckBM"_s << u"HP0800001"_s << u"F"_s << u"F"_s;
        }
    }
    void checkCodes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, method);
        QFETCH(QString, probe);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        TestHome home(engine);
        auto &db = home.db();
        // One goods row carrying both codes serves every data row.
        db.exec(u"INSERT INTO wwl_main (bm, bm2, mcxh) VALUES (?, ?, ?)"_s,
                {u"HP0800001"_s, u"TX-100"_s, u"电阻"_s});
        AppServer server(db);
        QString r = given;
        if (method == u"CheckBM2")
            server.CheckBM2(probe, r);
        else
            server.CheckBM(probe, r);
        QCOMPARE(r, expected);
    }

    void nextGoodsCode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        const QDate may2008(2008, 5, 1);
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // A code is "HP", the two-digit year and a serial; the next code is the largest serial
            // of the current year plus one, or 00001 when there is none. With HP0800007 as the
            // largest 2008 code it is HP0800008, and HP0700123 from 2007 is ignored.
            QTest::addRow("%s/first of the catalogue", e.constData())
                << engine << QStringList{} << may2008 << u"HP0800001"_s;
            QTest::addRow("%s/largest plus one", e.constData())
                << engine << QStringList{u"HP0800007"_s, u"HP0800001"_s, u"HP0700123"_s} << may2008
                << u"HP0800008"_s;
            QTest::addRow("%s/first of a new year", e.constData())
                << engine << QStringList{u"HP0800007"_s} << QDate(2009, 1, 1) << u"HP0900001"_s;
            // 99999 plus one widens the serial to six digits, giving HP08100000. From then on
            // serials compare as numbers: as text HP0899999 would sort above HP08100000, which
            // would give the wrong next code.
            QTest::addRow("%s/past 99999", e.constData())
                << engine << QStringList{u"HP0899999"_s} << may2008 << u"HP08100000"_s;
            QTest::addRow("%s/longer serials count as numbers", e.constData())
                << engine << QStringList{u"HP0899999"_s, u"HP08100000"_s} << may2008 << u"HP08100001"_s;
            // The lower-case prefix, the other prefix HQ and the serial with a letter are all
            // skipped, so HP0800003 is the only candidate and gives HP0800004.
            QTest::addRow("%s/other shapes ignored", e.constData())
                << engine << QStringList{u"HP08A0009"_s, u"hp0800050"_s, u"HQ0800040"_s, u"HP0800003"_s}
                << may2008 << u"HP0800004"_s;
        }
    }
    void nextGoodsCode()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, codes);
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        TestHome home(engine);
        auto &db = home.db();
        for (const QString &code : codes)
            db.exec(u"INSERT INTO wwl_main (bm, mcxh) VALUES (?, ?)"_s, {code, u"样品"_s});
        // The fixed clock reads 09:00 on the row's date, so the year in the code comes from the
        // data row; it stays installed until cleanup() removes it.
        const zivo::FixedClock clock(QDateTime(today, QTime(9, 0)));
        zivo::Clock::install(&clock);
        AppServer server(db);
        QString r;
        server.HPCheckBM(r);
        QCOMPARE(r, expected);
    }

    void allTables_data() { zivo::test::addEngineRows(); }
    void allTables()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        AppServer server(home.db());
        QStringList tables;
        // The list has to come back already sorted and has to contain every schema table's name in
        // lower case; extra names are not checked.
        server.GetAllTables(tables);
        QStringList sorted = tables;
        sorted.sort();
        QCOMPARE(tables, sorted);
        for (const auto &table : zivo::db::allTables())
            QVERIFY2(tables.contains(QString::fromLatin1(table.name).toLower()), table.name);
    }

    void functions_data() { zivo::test::addEngineRows(); }
    void functions()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        AppServer server(home.db());
        int count = -1;
        QStringList codes, names, groups, marks;
        server.GetFuncs(count, codes, names, groups, marks);
        // The four lists run in parallel: each entry is found by its code's position, its group is
        // the groupId as decimal text, and its mark is "F" exactly when the entry is hidden.
        const auto &entries = zivo::db::functionEntries();
        QCOMPARE(count, int(entries.size()));
        QCOMPARE(names.size(), count);
        QCOMPARE(groups.size(), count);
        QCOMPARE(marks.size(), count);
        for (const auto &entry : entries) {
            const int i = int(codes.indexOf(entry.code));
            QVERIFY2(i >= 0, qPrintable(entry.code));
            QCOMPARE(names.at(i), entry.name);
            QCOMPARE(groups.at(i), QString::number(entry.groupId));
            QCOMPARE(marks.at(i) == u"F", entry.hidden);
        }
    }
};

QTEST_MAIN(TestAppServer)
#include "tst_appserver.moc"
