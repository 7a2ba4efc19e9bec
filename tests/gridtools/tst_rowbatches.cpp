/*
 * Tests for RowBatches::stream, which runs a reader with a database and a push callback away from
 * the calling thread and hands each pushed row, in order, to a per-row callback on the caller's
 * side. stream returns false and fills the error string when the reader fails. Each test runs once
 * per engine row from test::addEngineRows, against a fresh TestHome database.
 */
#include "core/gridtools/RowBatches.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "support/TestHome.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace zivo;
using gridtools::RowBatches;

class tst_RowBatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows come in the order pushed, across batches, from statements on the worker's own
    // connection; a caller that stops stops the reading too, a few batches ahead at most.
    void rowsInOrderAndTheReadingStopsWithTheCaller_data() { test::addEngineRows(); }
    void rowsInOrderAndTheReadingStopsWithTheCaller()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        QThread *const caller = QThread::currentThread();
        std::atomic<bool> offThread = false;
        std::atomic<int> pushed = 0;
        // Atomics, because the reader writes them on the worker while the test reads them
        // afterwards. Batch b holds the values b*100 to b*100+99, so row n carries n, and 50
        // batches give 5000 rows.
        const auto read = [caller, &offThread, &pushed](db::Database &db, const RowBatches::Push &push) {
            offThread = QThread::currentThread() != caller;
            for (int b = 0; b < 50; ++b) {
                QList<QVariantList> rows;
                for (int i = 0; i < 100; ++i)
                    rows.append(QVariantList{db.scalar(u"SELECT ?"_s, {b * 100 + i}).toInt()});
                // A false return from push means the caller has stopped, so the reader must return
                // rather than keep reading.
                if (!push(std::move(rows)))
                    return;
                ++pushed;
            }
        };
        QList<int> got;
        QString error;
        const bool ok = RowBatches::stream(
            home.db(), read,
            [&](const QVariantList &row) {
                got << row.first().toInt();
                // Stops at the 250th row, which is two full batches plus half of the third.
                return got.size() < 250;
            },
            &error);
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(offThread);
        QCOMPARE(got.size(), 250);
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i), i);
        // The bound allows the three batches the caller read from, plus RowBatches::ahead queued
        // ones, plus one pushed before the stop was seen.
        QVERIFY2(pushed <= 3 + RowBatches::ahead + 1, qPrintable(QString::number(pushed)));

        // To the end when the caller takes every row.
        got.clear();
        QVERIFY(RowBatches::stream(
            home.db(), read,
            [&](const QVariantList &row) {
                got << row.first().toInt();
                return true;
            },
            &error));
        // All 50 batches of 100 rows, the last row carrying 4999.
        QCOMPARE(got.size(), 5000);
        QCOMPARE(got.last(), 4999);
    }

    // A statement that fails on the worker reaches the caller after the rows read before it.
    void aFailedStatementReachesTheCaller_data() { test::addEngineRows(); }
    void aFailedStatementReachesTheCaller()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        QList<int> got;
        QString error;
        const bool ok = RowBatches::stream(
            home.db(),
            [](db::Database &db, const RowBatches::Push &push) {
                push({QVariantList{1}, QVariantList{2}});
                db.query(u"SELECT nosuchcolumn FROM wwl_dj"_s);
                push({QVariantList{3}});
            },
            [&](const QVariantList &row) {
                got << row.first().toInt();
                return true;
            },
            &error);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        // Rows 1 and 2 were pushed before the failing statement; the batch holding 3 never
        // arrives.
        QCOMPARE(got, (QList<int>{1, 2}));
    }
};

QTEST_MAIN(tst_RowBatches)
#include "tst_rowbatches.moc"
