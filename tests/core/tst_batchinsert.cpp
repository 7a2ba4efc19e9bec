/*
 * Checks BatchInsert, which gathers rows for one table and column list and writes many rows with
 * each statement, against a plain insert of one row per statement. The main case fills the
 * currency table both ways, each inside a transaction. It then compares what is read back as type
 * and text, so any difference in typing, nulls or quoting shows up. Other cases cover the cap on
 * rows per statement set by the engine's bound-value limit, when full batches are sent, what flush
 * does, and the refusal of unknown tables, unknown columns and short rows.
 */
#include "core/common/BatchInsert.h"
#include "database/Database.h"
#include "support/TestHome.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// Currencies: an integer key, three texts, a date and three numbers.
const QString table = u"wabibiehehuilv"_s;
// Eight columns, so each row binds eight values. That sets how many rows fit under the bound-value
// limit.
const QStringList columns{u"bbid"_s, u"bbcnname"_s, u"bbenname"_s, u"bbfuhao"_s,
                          u"bbrq"_s, u"bbys"_s,     u"bbru"_s,     u"bbchu"_s};

// Rows with nulls, empty texts, quotes, question marks (which must not be taken for parameters),
// Chinese, dates and numbers of every shape, keyed by their first column.
QList<QVariantList> sampleRows(int count)
{
    // Six texts are cycled: the second column takes entry i % 6 and the third takes (i + 1) % 6,
    // so every text appears in both columns next to a different neighbour.
    const QVariantList texts{u"人民币"_s, QString(), u""_s, u"O'Brien; -- ?"_s, u"a?b"_s, u"美元 US$"_s};
    // Eight numbers are cycled, with bbys taking i % 8 and bbru (i + 3) % 8, so nulls, negatives
    // and tiny or large values land in both columns.
    const QVariantList numbers{0.1, QVariant(), -3.0, 1234.56789012, 12345678.9, 0.0, 1e-8, 7.0};
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        // Keys run from 1000 upward, so ORDER BY bbid returns the rows in insertion order. The
        // symbol column is null every fifth row, the date every fourth and bbchu every third. The
        // day is padded to two digits: for i = 5 it is "2025-03-06", and for i = 30 it is
        // "2025-03-03".
        rows.append({qlonglong(1000 + i), texts.at(i % texts.size()), texts.at((i + 1) % texts.size()),
                     i % 5 == 0 ? QVariant() : QVariant(u"¥%1"_s.arg(i)),
                     i % 4 == 0 ? QVariant() : QVariant(u"2025-03-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0'))),
                     numbers.at(i % numbers.size()), numbers.at((i + 3) % numbers.size()),
                     i % 3 == 0 ? QVariant() : QVariant(double(i) / 8.0)});
    }
    return rows;
}

// Every row as read back: the kind and text of each value, in key order.
QList<QStringList> stored(db::Database &db)
{
    QList<QStringList> result;
    for (const QVariantList &row :
         db.rows(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table + u" ORDER BY bbid"_s)) {
        QStringList values;
        for (const QVariant &v : row)
            values.append(v.isNull() ? u"<null>"_s
                                     : QString::fromLatin1(v.typeName()) + u":"_s + db::valueText(v));
        result.append(values);
    }
    return result;
}

void insertRowByRow(db::Database &db, const QList<QVariantList> &rows)
{
    // One placeholder for each column, so each row is bound as values and is never pasted into the
    // text.
    const QString sql = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                        QStringList(columns.size(), u"?"_s).join(u", "_s) + u")"_s;
    db::Transaction t(db);
    for (const QVariantList &row : rows)
        db.exec(sql, row);
    // Both insert helpers run inside a transaction that commits only after every row has been
    // sent.
    t.commit();
}

qint64 insertInBatches(db::Database &db, const QList<QVariantList> &rows, int rowsPerStatement)
{
    db::Transaction t(db);
    BatchInsert batch(db, table, columns, rowsPerStatement);
    for (const QVariantList &row : rows)
        batch.add(row);
    // Sends the last partial batch; without it, rows that did not fill a batch would not be
    // written.
    batch.flush();
    t.commit();
    // Counts statements sent, including the final one from flush.
    return batch.statements();
}

// The most values one statement may bind: SQLite as built by Debian, PostgreSQL's protocol.
int boundValueLimit(const QString &engine)
{
    // The SQLite figure is 32766 and the PostgreSQL figure is 65535; both are divided by the
    // column count to get the rows per statement.
    return engine == u"sqlite"_s ? 32766 : 65535;
}

} // namespace

class tst_BatchInsert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatRowByRowInsertsWrite_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsPerStatement");
        for (const QString &engine : zivo::test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" one row"_s)) << engine << 1 << 500;
            QTest::newRow(qPrintable(engine + u" one per statement"_s)) << engine << 9 << 1;
            QTest::newRow(qPrintable(engine + u" partial last batch"_s)) << engine << 50 << 7;
            QTest::newRow(qPrintable(engine + u" full batches"_s)) << engine << 48 << 8;
            QTest::newRow(qPrintable(engine + u" large batches"_s)) << engine << 1234 << 500;
        }
    }
    void writesWhatRowByRowInsertsWrite()
    {
        QFETCH(QString, engine);
        QFETCH(int, rows);
        QFETCH(int, rowsPerStatement);
        zivo::test::TestHome home(engine);
        db::Database &db = home.db();
        const QList<QVariantList> sample = sampleRows(rows);
        db.exec(u"DELETE FROM "_s + table);
        insertRowByRow(db, sample);
        // The row-by-row insert supplies the expected contents that the batched insert has to
        // reproduce exactly.
        const QList<QStringList> expected = stored(db);
        QCOMPARE(expected.size(), rows);

        db.exec(u"DELETE FROM "_s + table);
        const qint64 statements = insertInBatches(db, sample, rowsPerStatement);
        // Expects the rows divided by rows per statement, rounded up. For example, 50 rows at 7
        // per statement gives (50 + 6) / 7 = 8 statements, 48 at 8 gives 6, and 1234 at 500 gives
        // 3.
        QCOMPARE(statements, qint64((rows + rowsPerStatement - 1) / rowsPerStatement));
        QCOMPARE(stored(db), expected);
    }

    // A text given for a number column is written as a number, as the column declares.
    void valuesTakeTheKindOfTheirColumn_data() { zivo::test::addEngineRows(); }
    void valuesTakeTheKindOfTheirColumn()
    {
        QFETCH(QString, engine);
        zivo::test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(u"DELETE FROM "_s + table);
        // The reference row uses native types (integer key, real numbers).
        insertRowByRow(db, {{qlonglong(7), u"a"_s, u"b"_s, u"c"_s, u"2025-01-02"_s, 2.5, 0.25, 12.0}});
        const QList<QStringList> expected = stored(db);
        db.exec(u"DELETE FROM "_s + table);
        // The same row given entirely as text must read back with the column types of the
        // reference row, so BatchInsert converts each value to its column's declared kind.
        insertInBatches(db, {{u"7"_s, u"a"_s, u"b"_s, u"c"_s, u"2025-01-02"_s, u"2.5"_s, u"0.25"_s, u"12"_s}},
                        10);
        QCOMPARE(stored(db), expected);
    }

    // However many rows are asked for, one statement never binds more values than the engine takes,
    // and a batch at that limit is written.
    void batchesStopAtTheBoundValueLimit_data() { zivo::test::addEngineRows(); }
    void batchesStopAtTheBoundValueLimit()
    {
        QFETCH(QString, engine);
        zivo::test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(u"DELETE FROM "_s + table);
        const int limit = boundValueLimit(engine);
        // With eight columns, SQLite fits 32766 / 8 = 4095 rows per statement and PostgreSQL fits
        // 65535 / 8 = 8191, by integer division.
        const int fitting = limit / int(columns.size());
        {
            // Asking for a million rows per statement is cut down to the number that fits.
            BatchInsert batch(db, table, columns, 1000000);
            QCOMPARE(batch.rowsPerStatement(), fitting);
        }
        const QList<QVariantList> sample = sampleRows(fitting + 1);
        // One row more than fits needs exactly two statements: a full one at the limit and one
        // holding a single row. The count and the highest key (1000 + fitting) confirm every row
        // arrived.
        QCOMPARE(insertInBatches(db, sample, 1000000), qint64(2));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(), fitting + 1);
        QCOMPARE(db.scalar(u"SELECT MAX(bbid) FROM "_s + table).toInt(), 1000 + fitting);
    }

    // A batch is sent when it is full; the rest waits for flush(), and rows never flushed are dropped.
    void sendsFullBatchesAndWaitsForFlush_data() { zivo::test::addEngineRows(); }
    void sendsFullBatchesAndWaitsForFlush()
    {
        QFETCH(QString, engine);
        zivo::test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(u"DELETE FROM "_s + table);
        const QList<QVariantList> sample = sampleRows(8);
        auto count = [&] { return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); };
        {
            BatchInsert batch(db, table, columns, 3);
            for (int i = 0; i < 7; ++i)
                batch.add(sample.at(i));
            // With three rows per statement, adding seven rows sends statements after the third
            // and sixth rows and keeps one row pending. The table therefore holds 6 rows.
            QCOMPARE(batch.statements(), qint64(2));
            QCOMPARE(batch.pending(), 1);
            QCOMPARE(batch.rows(), qint64(7));
            QCOMPARE(count(), 6);
            batch.flush();
            QCOMPARE(count(), 7);
            QCOMPARE(batch.pending(), 0);
            // A flush with nothing pending sends no statement, so the count stays at 3.
            batch.flush(); // nothing left: no statement
            QCOMPARE(batch.statements(), qint64(3));
            // This row is never flushed. When the batch goes out of scope it is dropped, so the
            // table still holds 7 rows.
            batch.add(sample.at(7));
        }
        QCOMPARE(count(), 7);
    }

    void refusesUnknownNamesAndWrongRows_data() { zivo::test::addEngineRows(); }
    void refusesUnknownNamesAndWrongRows()
    {
        QFETCH(QString, engine);
        zivo::test::TestHome home(engine);
        db::Database &db = home.db();
        // The constructor checks the table and column names and throws DbError before any row is
        // added.
        QVERIFY_THROWS_EXCEPTION(db::DbError, BatchInsert(db, u"no_such_table"_s, {u"a"_s}));
        QVERIFY_THROWS_EXCEPTION(db::DbError, BatchInsert(db, table, {u"bbid"_s, u"no_such_column"_s}));
        BatchInsert batch(db, table, columns);
        // A row with fewer values than columns is refused, and the row count is left at zero.
        QVERIFY_THROWS_EXCEPTION(db::DbError, batch.add({qlonglong(1), u"too few"_s}));
        QCOMPARE(batch.rows(), qint64(0));
    }
};

QTEST_MAIN(tst_BatchInsert)
#include "tst_batchinsert.moc"
