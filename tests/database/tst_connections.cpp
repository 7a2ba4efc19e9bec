/*
 * Tests two open connections to one database on each engine the run covers. Rows one connection
 * commits become visible to the other, and uncommitted or rolled-back rows never do. A second
 * writer blocks until the first commits, and alternating write transactions lose no row. Each test
 * opens a TestHome's own connection plus a second one on the same database.
 */
#include "database/Database.h"
#include "support/TestHome.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

int units(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM wwl_dw"_s).toInt();
}

// Outside a begun transaction the insert commits at once, which the check right after the first
// call relies on.
void addUnit(db::Database &db, int id, const QString &name)
{
    db.exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (?, ?)"_s, {id, name});
}

// Rows are ordered by dwid, so expected lists follow ids 1000, 1001, ... whichever connection
// wrote them.
QStringList unitNames(db::Database &db)
{
    QStringList names;
    for (const QVariantList &row : db.rows(u"SELECT DW FROM wwl_dw ORDER BY dwid"_s))
        names.append(row.value(0).toString());
    return names;
}

} // namespace

// Two connections on one database, as two copies of the program on one computer (SQLite) or two
// computers (PostgreSQL) have.
class tst_Connections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each connection sees what the other committed, and nothing it has not committed yet.
    void committedRowsAreSeenByBoth_data() { test::addEngineRows(); }
    void committedRowsAreSeenByBoth()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &a = home.db();
        std::unique_ptr<db::Database> b = home.openAnother();

        addUnit(a, 1000, u"个"_s);
        QCOMPARE(unitNames(*b), QStringList{u"个"_s});

        // Inside a's open transaction, a counts its own uncommitted row (2) while b still sees 1.
        a.begin();
        addUnit(a, 1001, u"箱"_s);
        QCOMPARE(units(a), 2);
        QCOMPARE(units(*b), 1); // not committed yet
        a.commit();
        QCOMPARE(units(*b), 2);

        {
            db::Transaction t(*b);
            addUnit(*b, 1002, u"包"_s);
            addUnit(*b, 1003, u"卷"_s);
            QCOMPARE(units(a), 2);
            t.commit();
        }
        {
            db::Transaction t(*b);
            addUnit(*b, 1004, u"桶"_s);
        } // rolled back: never seen
        addUnit(a, 1005, u"米"_s);

        const QStringList all{u"个"_s, u"箱"_s, u"包"_s, u"卷"_s, u"米"_s};
        QCOMPARE(unitNames(a), all);
        QCOMPARE(unitNames(*b), all);
    }

    // While one connection holds the write transaction, a second writer waits for it rather than
    // failing with "database is locked", then goes on and commits.
    void secondWriterWaits_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("transaction") << true;
        QTest::newRow("single statement") << false;
    }
    void secondWriterWaits()
    {
        QFETCH(bool, inTransaction);
        test::TestHome home;
        db::Database &a = home.db();
        const db::DatabaseUrl url = home.home().databaseUrl();

        a.begin();
        addUnit(a, 1000, u"个"_s);

        // started signals that the writer holds its connection and is about to write; finished is
        // set whether the write succeeded or threw. failure and waitedMs are read only after
        // writer->wait returns.
        QAtomicInt started, finished;
        QString failure;
        qint64 waitedMs = -1;
        std::unique_ptr<QThread> writer(QThread::create([&] {
            try {
                auto b = db::Database::open(url);
                QElapsedTimer timer;
                started.storeRelease(1);
                timer.start();
                if (inTransaction) {
                    db::Transaction t(*b);
                    addUnit(*b, 1001, u"箱"_s);
                    t.commit();
                } else {
                    addUnit(*b, 1001, u"箱"_s);
                }
                waitedMs = timer.elapsed();
            } catch (const db::DbError &e) {
                failure = e.message();
            }
            finished.storeRelease(1);
        }));
        writer->start();
        QTRY_VERIFY(started.loadAcquire());
        // After 500 ms the writer must still be blocked on a's open write transaction; a writer
        // that failed fast would already have set finished.
        QTest::qWait(500);
        QVERIFY2(!finished.loadAcquire(), qPrintable(failure)); // still waiting for the lock

        addUnit(a, 1002, u"包"_s);
        a.commit();
        QVERIFY(writer->wait(20000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The bound is 400 ms rather than 500 to leave slack for the gap between started being set
        // and the main thread's wait beginning.
        QVERIFY2(waitedMs >= 400, qPrintable(QString::number(waitedMs)));
        QCOMPARE(unitNames(a), (QStringList{u"个"_s, u"箱"_s, u"包"_s}));
    }

    // Two connections taking turns with write transactions over many rounds lose no row.
    void alternatingTransactionsLoseNothing_data() { test::addEngineRows(); }
    void alternatingTransactionsLoseNothing()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &a = home.db();
        std::unique_ptr<db::Database> b = home.openAnother();
        for (int round = 0; round < 20; ++round) {
            // Even rounds write through a and read through b, odd rounds the reverse; round 3
            // writes ids 1006 and 1007 through b.
            db::Database &writer = round % 2 ? *b : a;
            db::Database &reader = round % 2 ? a : *b;
            db::Transaction t(writer);
            addUnit(writer, 1000 + 2 * round, u"甲%1"_s.arg(round));
            addUnit(writer, 1001 + 2 * round, u"乙%1"_s.arg(round));
            // The reader sees only the earlier rounds' rows: in round 3 it sees 6 before commit
            // and 8 after.
            QCOMPARE(units(reader), 2 * round);
            t.commit();
            QCOMPARE(units(reader), 2 * round + 2);
        }
        QCOMPARE(units(a), 40);
        QCOMPARE(units(*b), 40);
    }
};

QTEST_MAIN(tst_Connections)
#include "tst_connections.moc"
