/*
 * Checks that Compaction::compact shrinks a database without losing rows, and that it reports
 * failure when it cannot run. Each test runs once per engine row on a fresh test::TestHome and
 * works on its wwl_ck table.
 */
#include "core/common/Compaction.h"
#include "support/TestHome.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

class tst_Compaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compaction keeps every row that was there and leaves the connection usable.
    void compactKeepsTheData_data() { test::addEngineRows(); }
    void compactKeepsTheData()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        {
            // Inserts 500 rows with ids 1000 to 1499. Each name is padded with 200 dots so that
            // deleting most of them leaves free pages, which the SQLite freelist_count check
            // before compaction needs.
            db::Transaction t(db);
            for (int i = 0; i < 500; ++i)
                db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s,
                        {1000 + i, QString(u"仓库"_s + QString::number(i) + QString(200, u'.'))});
            t.commit();
        }
        // Keeps ids 1000 to 1099, so 100 rows remain. The last one, id 1099, came from i = 99 and
        // reads 仓库99 plus 200 dots.
        db.exec(u"DELETE FROM wwl_ck WHERE ckid >= ?"_s, {1100});
        const bool sqlite = engine == u"sqlite"_s;
        if (sqlite)
            QVERIFY(db.scalar(u"PRAGMA freelist_count"_s).toInt() > 0);
        QVERIFY(Compaction::compact(db));
        if (sqlite) // the pages the deleted rows held are gone
            QCOMPARE(db.scalar(u"PRAGMA freelist_count"_s).toInt(), 0);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck"_s).toInt(), 100);
        QCOMPARE(db.scalar(u"SELECT ck FROM wwl_ck WHERE ckid = ?"_s, {1099}).toString(),
                 u"仓库99"_s + QString(200, u'.'));
        // A write after compaction shows that the connection still takes statements.
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {2000, u"新仓"_s});
    }

    void failureGivesFalse_data() { test::addEngineRows(); }
    void failureGivesFalse()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // The transaction is still open when compact runs, so compact must return false and log a
        // warning starting with Compaction. The insert made inside the transaction still commits
        // afterwards, leaving one row.
        db::Transaction t(db);
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"成品仓"_s});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Compaction"_s));
        QVERIFY(!Compaction::compact(db));
        t.commit();
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck"_s).toInt(), 1);
    }
};

QTEST_MAIN(tst_Compaction)
#include "tst_compaction.moc"
