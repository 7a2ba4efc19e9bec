/*
 * Exercises ClientDataSet, a cached result set read through an AppServer provider whose edits stay
 * pending until applyUpdates writes them and returns how many rows failed. Each test opens a set
 * with setCommandText and open, changes rows through append, setValue, post and deleteRow, applies
 * them with a maxErrors limit and then compares the table as read back by the local table()
 * helper. The cases cover keyed and keyless writes, the error limit, stale rows, nested detail
 * sets, query providers, navigation and editing, the table-model interface, number validation and
 * statement execution.
 */
#include "core/outside/AppServer.h"
#include "core/outside/ClientDataSet.h"
#include "support/TestHome.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::outside::AppServer;
using zivo::outside::ClientDataSet;
using zivo::test::TestHome;

namespace {

// One text per row: the values of the columns joined by "|", in the order of the statement.
QStringList table(zivo::db::Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList rows;
    // Each row becomes one text, e.g. the row (1001, "名称1001") becomes "1001|名称1001", so whole
    // tables compare as string lists.
    for (const QVariantList &row : db.rows(sql, values)) {
        QStringList cells;
        for (const QVariant &v : row)
            cells.append(zivo::db::valueText(v));
        rows.append(cells.join(u"|"_s));
    }
    return rows;
}

void addWarehouse(zivo::db::Database &db, int id, const QString &name)
{
    // A plain insert outside any dataset: a set sees the row only if it is opened afterwards.
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id, name});
}

} // namespace

class TestClientDataSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Insert, change and delete reach the table: by the declared key, or in a table without one
    // (requisition lines) by the values the row was read with.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("tableName");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // wwl_ck has ckid as its declared key. P_QGD_Main has none, so its rows are found
            // again by the values they were read with; BM is used only as the column that orders
            // the check.
            QTest::addRow("%s/keyed", e.constData())
                << engine << u"DP_ck"_s << u"ckid"_s << u"ck"_s << u"wwl_ck"_s;
            QTest::addRow("%s/without key", e.constData())
                << engine << u"DP_QGD_Main"_s << u"BM"_s << u"MCXH"_s << u"P_QGD_Main"_s;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, engine);
        QFETCH(QString, provider);
        QFETCH(QString, keyField);
        QFETCH(QString, nameField);
        QFETCH(QString, tableName);
        TestHome home(engine);
        auto &db = home.db();
        AppServer server(db);
        QSignalSpy changed(&server, &AppServer::dataChanged);
        // Statements are written with the fields in upper case: field names ignore letter case.
        const QString select = u"SELECT "_s + keyField.toUpper() + u", "_s + nameField.toUpper() +
                               u" FROM "_s + tableName + u" ORDER BY "_s + keyField;
        // Re-reads the table on each call, so every check sees what is stored at that moment.
        const auto stored = [&] { return table(db, select); };

        ClientDataSet set(server, provider);
        // The empty result (WHERE 1 > 2) still gives the table's columns, and the upper-case
        // hasField check shows those columns are found regardless of case.
        set.setCommandText(u"SELECT * FROM "_s + tableName + u" WHERE 1 > 2"_s);
        set.open();
        QCOMPARE(set.recordCount(), 0);
        QVERIFY(set.hasField(keyField.toUpper()));
        for (int i : {1001, 1002, 1003}) {
            set.append();
            set.setValue(keyField, i);
            set.setValue(nameField, u"名称%1"_s.arg(i));
            set.post();
        }
        // Three posted appends make three pending changes. A successful apply returns 0 failures,
        // clears them and emits dataChanged just once for the whole call, naming the table.
        QCOMPARE(set.changeCount(), 3);
        QCOMPARE(set.applyUpdates(0), 0);
        QCOMPARE(set.changeCount(), 0);
        QCOMPARE(stored(), (QStringList{u"1001|名称1001"_s, u"1002|名称1002"_s, u"1003|名称1003"_s}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), tableName);

        set.setCommandText(select);
        set.open();
        // setRecNo counts from 0 here: 1 is the second row, 1002. The delete of the last row,
        // 1003, lowers recordCount at once, before anything is applied.
        set.setRecNo(1);
        set.setValue(nameField, u"改过"_s);
        set.post();
        set.last();
        set.deleteRow();
        QCOMPARE(set.recordCount(), 2);
        QCOMPARE(set.applyUpdates(0), 0);
        QCOMPARE(stored(), (QStringList{u"1001|名称1001"_s, u"1002|改过"_s}));

        // Nothing pending: a second apply writes nothing and fails nothing.
        QCOMPARE(set.applyUpdates(0), 0);
        QCOMPARE(stored(), (QStringList{u"1001|名称1001"_s, u"1002|改过"_s}));
    }

    void identicalRowsWithoutKey_data() { zivo::test::addEngineRows(); }
    // Three identical rows in a table without a key: changing the first and deleting the second
    // must each touch exactly one stored row, leaving one A|2 and one A|9.
    void identicalRowsWithoutKey()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        for (int i = 0; i < 3; ++i)
            db.exec(u"INSERT INTO P_QGD_Main (SQ_NO, BM, sqshl) VALUES (?, ?, ?)"_s, {u"SQ1"_s, u"A"_s, 2});
        AppServer server(db);
        ClientDataSet lines(server, u"DP_QGD_Main"_s);
        lines.setCommandText(u"SELECT SQ_NO, BM, sqshl FROM P_QGD_Main"_s);
        lines.open();
        lines.first();
        lines.setValue(u"sqshl"_s, 9);
        lines.next();
        lines.deleteRow();
        QCOMPARE(lines.applyUpdates(0), 0);
        QCOMPARE(table(db, u"SELECT BM, sqshl FROM P_QGD_Main ORDER BY sqshl"_s),
                 (QStringList{u"A|2"_s, u"A|9"_s}));
    }

    // A taken key fails its row alone; past maxErrors the whole call is undone.
    void keyViolation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("maxErrors");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("pending");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // The second of three appends repeats the existing key 1000. With no limit (-1) or one
            // error allowed, only that row fails, 1001 and 1002 are stored and one change stays
            // pending. With 0 allowed the single failure undoes the whole call, so only the old
            // 1000 remains and all three changes stay pending; the return is 1 in every case.
            QTest::addRow("%s/no limit", e.constData())
                << engine << -1 << QStringList{u"1000|成品仓"_s, u"1001|原料仓"_s, u"1002|五金仓"_s} << 1;
            QTest::addRow("%s/one allowed", e.constData())
                << engine << 1 << QStringList{u"1000|成品仓"_s, u"1001|原料仓"_s, u"1002|五金仓"_s} << 1;
            QTest::addRow("%s/none allowed", e.constData())
                << engine << 0 << QStringList{u"1000|成品仓"_s} << 3;
        }
    }
    void keyViolation()
    {
        QFETCH(QString, engine);
        QFETCH(int, maxErrors);
        QFETCH(QStringList, stored);
        QFETCH(int, pending);
        TestHome home(engine);
        auto &db = home.db();
        addWarehouse(db, 1000, u"成品仓"_s);
        AppServer server(db);
        QSignalSpy changed(&server, &AppServer::dataChanged);
        ClientDataSet set(server, u"DP_ck"_s);
        // ckid > 5000 reads no rows, so the stored warehouse 1000 never enters the set.
        set.setCommandText(u"SELECT * FROM wwl_ck WHERE ckid > ?"_s, {5000});
        set.open();
        const QList<std::pair<int, QString>> rows = {
            {1001, u"原料仓"_s}, {1000, u"重复"_s}, {1002, u"五金仓"_s}};
        for (const auto &[id, name] : rows) {
            set.append();
            set.setValue(u"ckid"_s, id);
            set.setValue(u"ck"_s, name);
        }
        QCOMPARE(set.applyUpdates(maxErrors), 1);
        QCOMPARE(table(db, u"SELECT ckid, ck FROM wwl_ck ORDER BY ckid"_s), stored);
        QCOMPARE(set.changeCount(), pending);
        // dataChanged fires only when the call left something written.
        QCOMPARE(changed.count(), stored.size() > 1 ? 1 : 0);

        set.cancelUpdates();
        QCOMPARE(set.changeCount(), 0);
        // cancelUpdates throws away the refused row, and the set never read the old 1000, so with
        // no limit 3 - 1 = 2 rows remain (1001, 1002) and with none allowed 1 - 1 = 0.
        QCOMPARE(set.recordCount(), stored.size() - 1); // the rows written stay, the refused one is gone
        QCOMPARE(set.applyUpdates(0), 0);
        QCOMPARE(table(db, u"SELECT ckid, ck FROM wwl_ck ORDER BY ckid"_s), stored);
    }

    // A row changed or removed by someone else since it was read is refused.
    void staleRow_data() { zivo::test::addEngineRows(); }
    void staleRow()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        addWarehouse(db, 1000, u"成品仓"_s);
        addWarehouse(db, 1001, u"原料仓"_s);
        AppServer server(db);
        ClientDataSet set(server, u"DP_ck"_s);
        set.setCommandText(u"SELECT * FROM wwl_ck ORDER BY ckid"_s);
        set.open();
        // Row 1000 is deleted after the set read it, so its edit is refused, while 1001's edit
        // still goes through under no limit (-1) and only the refused change stays pending.
        db.exec(u"DELETE FROM wwl_ck WHERE ckid = ?"_s, {1000});
        set.first();
        set.setValue(u"ck"_s, u"成品一仓"_s);
        set.next();
        set.setValue(u"ck"_s, u"原料一仓"_s);
        QCOMPARE(set.applyUpdates(-1), 1);
        QCOMPARE(table(db, u"SELECT ckid, ck FROM wwl_ck ORDER BY ckid"_s), QStringList{u"1001|原料一仓"_s});
        QCOMPARE(set.changeCount(), 1);
    }

    // A header provider sends its nested lines in the same call: all or nothing with maxErrors 0.
    void nestedLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("numberTaken");
        for (const QString &engine : zivo::test::testEngines()) {
            QTest::addRow("%s/saved", qPrintable(engine)) << engine << false;
            QTest::addRow("%s/number taken", qPrintable(engine)) << engine << true;
        }
    }
    void nestedLines()
    {
        QFETCH(QString, engine);
        QFETCH(bool, numberTaken);
        TestHome home(engine);
        auto &db = home.db();
        const QString number = u"YY08050001"_s;
        if (numberTaken)
            db.exec(u"INSERT INTO waYiHaoPinSQM (Mno, Mbum) VALUES (?, ?)"_s, {number, u"工模部"_s});
        AppServer server(db);
        ClientDataSet header(server, u"DPYHPSQM"_s);
        // The header provider brings one detail set for its lines, and that detail set has none of
        // its own.
        QVERIFY(header.detail());
        QVERIFY(!header.detail()->detail());
        ClientDataSet *lines = header.detail();
        header.setCommandText(u"SELECT * FROM waYiHaoPinSQM WHERE 1 > 2"_s);
        lines->setCommandText(u"SELECT * FROM waYiHaoPinSQD WHERE 1 > 2"_s);
        header.open();
        lines->open();
        header.append();
        header.setValue(u"Mno"_s, number);
        header.setValue(u"Mbum"_s, u"注塑部"_s);
        for (const QString &item : {u"HP0800001"_s, u"HP0800002"_s}) {
            lines->append();
            lines->setValue(u"Mno"_s, number);
            lines->setValue(u"DBM"_s, item);
            lines->setValue(u"DNU"_s, 3);
            lines->setValue(u"DJE"_s, 7.5);
        }
        // The header's count includes its lines' changes: 1 header insert plus 2 line inserts give
        // 3.
        QCOMPARE(header.changeCount(), 3);
        // With the number taken, the header insert fails once; under maxErrors 0 the lines are
        // undone with it, the stored Mbum 工模部 stays and all three changes remain pending.
        QCOMPARE(header.applyUpdates(0), numberTaken ? 1 : 0);
        QCOMPARE(table(db, u"SELECT Mbum FROM waYiHaoPinSQM WHERE Mno = ?"_s, {number}),
                 QStringList{numberTaken ? u"工模部"_s : u"注塑部"_s});
        const QStringList savedLines =
            numberTaken ? QStringList{} : QStringList{u"HP0800001|3|7.5"_s, u"HP0800002|3|7.5"_s};
        QCOMPARE(table(db, u"SELECT DBM, DNU, DJE FROM waYiHaoPinSQD WHERE Mno = ? ORDER BY DBM"_s, {number}),
                 savedLines);
        QCOMPARE(header.changeCount(), numberTaken ? 3 : 0);
    }

    // Providers without a table of their own write to the table of a single-table SELECT.
    void queryProviderWrites_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("failed");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // The DP_test provider writes into the one table of its SELECT, whatever its case
            // ("Wwl_ck"), alias or WHERE and ORDER BY. A join, or two tables in FROM, makes the
            // insert fail once, and the row is not stored.
            QTest::addRow("%s/one table", e.constData()) << engine << u"select * from wwl_ck"_s << 0;
            QTest::addRow("%s/alias and condition", e.constData())
                << engine << u"SELECT a.ckid, a.ck FROM Wwl_ck a WHERE a.ckid > 0 ORDER BY a.ckid"_s << 0;
            QTest::addRow("%s/join", e.constData())
                << engine << u"select a.* from wwl_ck a left join wwl_leibie b on b.ck = a.ck"_s << 1;
            QTest::addRow("%s/two tables", e.constData())
                << engine << u"select wwl_ck.* from wwl_ck, wwl_dw where wwl_dw.dwid = wwl_ck.ckid"_s << 1;
        }
    }
    void queryProviderWrites()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(int, failed);
        TestHome home(engine);
        auto &db = home.db();
        AppServer server(db);
        ClientDataSet set(server, u"DP_test"_s);
        set.setCommandText(sql);
        set.open();
        set.append();
        set.setValue(u"ckid"_s, 1005);
        set.setValue(u"ck"_s, u"半成品仓"_s);
        QCOMPARE(set.applyUpdates(0), failed);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck WHERE ckid = ?"_s, {1005}).toInt(), failed ? 0 : 1);
    }

    void navigationAndEditing_data() { zivo::test::addEngineRows(); }
    void navigationAndEditing()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        addWarehouse(db, 1000, u"成品仓"_s);
        addWarehouse(db, 1001, u"原料仓"_s);
        addWarehouse(db, 1002, u"五金仓"_s);
        AppServer server(db);
        ClientDataSet set(server, u"DP_ck"_s);
        set.setCommandText(u"SELECT ckid, ck FROM wwl_ck ORDER BY ckid"_s);
        set.open();

        QStringList forward;
        // eof() turns true after next() moves past the last row, and bof() after prior() moves
        // before the first; the field name works as "CK" and as "ck".
        for (set.first(); !set.eof(); set.next())
            forward.append(set.value(u"CK"_s).toString());
        QCOMPARE(forward, (QStringList{u"成品仓"_s, u"原料仓"_s, u"五金仓"_s}));
        QStringList backward;
        for (set.last(); !set.bof(); set.prior())
            backward.append(set.value(u"ck"_s).toString());
        QCOMPARE(backward, (QStringList{u"五金仓"_s, u"原料仓"_s, u"成品仓"_s}));

        // cancel() drops the edit in progress; moving away keeps it.
        set.first();
        set.setValue(u"ck"_s, u"丢弃"_s);
        QCOMPARE(set.state(), ClientDataSet::State::Edit);
        set.cancel();
        QCOMPARE(set.value(u"ck"_s).toString(), u"成品仓"_s);
        // Cancelling an append removes the new row, so the count stays 3 and nothing is pending;
        // the edit made next is posted by moving away with next(), leaving one pending change.
        set.append();
        set.setValue(u"ckid"_s, 1003);
        set.cancel();
        QCOMPARE(set.recordCount(), 3);
        QCOMPARE(set.changeCount(), 0);
        set.setValue(u"ck"_s, u"保留"_s);
        set.next();
        QCOMPARE(set.state(), ClientDataSet::State::Browse);
        QCOMPARE(set.changeCount(), 1);
        // An unknown field name throws DbError instead of being added.
        QVERIFY_THROWS_EXCEPTION(zivo::db::DbError, set.setValue(u"nothing"_s, 1));
    }

    void tableModel_data() { zivo::test::addEngineRows(); }
    void tableModel()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        addWarehouse(db, 1000, u"乙仓"_s);
        addWarehouse(db, 1001, u"甲仓"_s);
        addWarehouse(db, 1010, u"丙仓"_s);
        AppServer server(db);
        ClientDataSet set(server, u"DP_ck"_s);
        set.setCommandText(u"SELECT ckid, ck FROM wwl_ck ORDER BY ckid"_s);
        set.open();
        // Seen as a table model, the set has one model row per record and one column per selected
        // field; the header gives the field name, compared in lower case.
        QCOMPARE(set.rowCount(), 3);
        QCOMPARE(set.columnCount(), 2);
        QCOMPARE(set.headerData(1, Qt::Horizontal).toString().toLower(), u"ck"_s);
        QCOMPARE(set.data(set.index(2, 1)).toString(), u"丙仓"_s);

        // The current record is taken along by the sort: after sorting by the first column in
        // descending order, value() still reads 甲仓.
        set.setRecNo(1); // 甲仓
        set.sort(0, Qt::DescendingOrder);
        QStringList ids;
        for (int row = 0; row < set.rowCount(); ++row)
            ids.append(zivo::db::valueText(set.data(set.index(row, 0))));
        QCOMPARE(ids, (QStringList{u"1010"_s, u"1001"_s, u"1000"_s})); // as numbers, not as text
        QCOMPARE(set.value(u"ck"_s).toString(), u"甲仓"_s);
    }

    // A field of a number column takes what every store takes: full-width digits as ASCII; "NaN",
    // letters, exponents and numbers either engine would not give back as typed are refused, the
    // row keeps its value and the message names the field as the window labels it.
    void numberFieldsReadOneWay_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("stored");
        for (const QString &engine : zivo::test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s %s", qPrintable(engine), name) << engine;
            };
            // A refusal message is "<label> 必须是数字。", using the display label given for inprice,
            // while startnu has no label and is named by its column; the refused row keeps its
            // stored 2 or 5.
            row("NaN") << u"InPrice"_s << QVariant(u"NaN"_s) << u"入库单价 必须是数字。"_s << u"2"_s;
            row("letters") << u"InPrice"_s << QVariant(u"12abc"_s) << u"入库单价 必须是数字。"_s << u"2"_s;
            row("exponent") << u"InPrice"_s << QVariant(u"1e309"_s) << u"入库单价 必须是数字。"_s << u"2"_s;
            // 24 digits, and the double 1e23, go past the 15-digit limit and get the limit message
            // instead.
            row("24 digits") << u"startnu"_s << QVariant(u"123456789012345678901234"_s)
                             << u"startnu 最多只能有 15 位数字。"_s << u"5"_s;
            row("a double too large")
                << u"startnu"_s << QVariant(1e23) << u"startnu 最多只能有 15 位数字。"_s << u"5"_s;
            // The full-width "１２．５" is stored as 12.5, emptying the field stores a value that
            // reads back as empty text, and a text column takes "NaN" as written.
            row("full-width") << u"InPrice"_s << QVariant(u"１２．５"_s) << QString() << u"12.5"_s;
            row("a number") << u"startnu"_s << QVariant(7) << QString() << u"7"_s;
            row("emptied") << u"startnu"_s << QVariant(QString()) << QString() << QString();
            row("a text column takes any text") << u"mcxh"_s << QVariant(u"NaN"_s) << QString() << u"NaN"_s;
        }
    }
    void numberFieldsReadOneWay()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        TestHome home(engine);
        auto &db = home.db();
        db.exec(u"INSERT INTO wwl_main (bm, mcxh, InPrice, startnu) VALUES ('HP0800001', '螺丝', 2, 5)"_s);
        AppServer server(db);
        ClientDataSet set(server, u"DP_main"_s);
        set.setCommandText(u"SELECT bm, mcxh, InPrice, startnu FROM wwl_main"_s);
        set.open();
        // The label is set under the lower-case name and still applies to the InPrice column.
        set.setDisplayLabel(u"inprice"_s, u"入库单价"_s);

        if (message.isEmpty()) {
            set.setValue(field, value);
        } else {
            try {
                set.setValue(field, value);
                QFAIL("the value was taken");
            } catch (const zivo::db::DbError &e) {
                QCOMPARE(e.message(), message);
            }
            QCOMPARE(set.changeCount(), 0);
        }
        // After a refused value this apply has nothing to write, so the column read back directly
        // keeps its original value.
        QCOMPARE(set.applyUpdates(0), 0);
        QCOMPARE(zivo::db::valueText(db.scalar(u"SELECT "_s + field + u" FROM wwl_main"_s)), stored);
    }

    void execute_data() { zivo::test::addEngineRows(); }
    void execute()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        addWarehouse(db, 1000, u"成品仓"_s);
        addWarehouse(db, 1001, u"原料仓"_s);
        AppServer server(db);
        QSignalSpy changed(&server, &AppServer::dataChanged);
        // DP_dj_zf runs a statement directly: execute() returns the number of rows affected, 1
        // here, and announces the table in lower case although the statement writes WWL_CK; a
        // statement on an unknown table throws DbError.
        ClientDataSet statement(server, u"DP_dj_zf"_s);
        statement.setCommandText(u"update WWL_CK set ck = ? where ckid = ?"_s, {u"原料一仓"_s, 1001});
        QCOMPARE(statement.execute(), 1);
        QCOMPARE(table(db, u"SELECT ck FROM wwl_ck ORDER BY ckid"_s),
                 (QStringList{u"成品仓"_s, u"原料一仓"_s}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), u"wwl_ck"_s);

        statement.setCommandText(u"DELETE FROM no_such_table WHERE ckid = ?"_s, {1});
        QVERIFY_THROWS_EXCEPTION(zivo::db::DbError, statement.execute());
    }
};

QTEST_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"
