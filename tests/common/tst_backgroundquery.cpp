/*
 * Checks BackgroundQuery, which runs database work on a worker thread with a connection of its own
 * while the calling thread keeps processing events and a wait text is shown. Most tests install a
 * WaitRecorder as the Wait sink, so the expected trace is the wait text followed by an empty
 * string when the wait ends. Results from run, select and perform are compared with what the
 * caller's own connection reads, and failures must arrive in the caller as db::DbError. One test
 * uses the real WaitPopup instead, probing it from a timer on the calling thread while the worker
 * is held on a semaphore.
 */
#include "core/common/BackgroundQuery.h"
#include "core/common/Wait.h"
#include "support/TestHome.h"
#include "ui/common/WaitPopup.h"

#include <QSemaphore>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {
const QString waitText = u"正在查找数据，请等候..."_s;

// Records what the wait popup is told.
struct WaitRecorder {
    // Installed on construction and removed on destruction, so recording lasts exactly for the
    // recorder's scope.
    WaitRecorder()
    {
        // The lambda captures this, so the recorder must stay where it was built for as long as it
        // is installed.
        Wait::install([this](const QString &text) { seen.append(text); });
    }
    ~WaitRecorder() { Wait::install(nullptr); }
    QStringList seen;
};
} // namespace

class tst_BackgroundQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameRowsAsADirectQuery_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        for (const QString &engine : test::testEngines()) {
            // Names each row "<engine> <name>" and fills the engine column; the caller appends sql
            // and values.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            row("every function") << u"SELECT F_ID, DJ_Name, Y_ID, S_ID FROM wwl_dj ORDER BY F_ID"_s
                                  << QVariantList();
            row("bound value") << u"SELECT DJ_Name, F_ID FROM wwl_dj WHERE Y_ID = ? ORDER BY F_ID"_s
                               << QVariantList{8};
            row("aggregate") << u"SELECT Y_ID, COUNT(*) AS n FROM wwl_dj GROUP BY Y_ID ORDER BY Y_ID"_s
                             << QVariantList();
            // A text bound value that matches no F_ID, to check that an empty result keeps its
            // column names.
            row("no rows") << u"SELECT F_ID FROM wwl_dj WHERE F_ID = ?"_s << QVariantList{u"nope"_s};
        }
    }
    void sameRowsAsADirectQuery()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        test::TestHome home(engine);
        db::Database &main = home.db();
        // A row only this database holds, so the worker must have reached the same one.
        main.exec(u"INSERT INTO wwl_dj (F_ID, DJ_Name, Y_ID, S_ID) VALUES (?, ?, ?, ?)"_s,
                  {u"999901"_s, u"后台查询测试"_s, 8, u"T"_s});

        // The direct query lives in its own scope and has ended before the worker runs; its record
        // gives the expected column names even when no row comes back.
        QStringList directColumns;
        {
            QSqlQuery direct = main.query(sql, values);
            for (int i = 0; i < direct.record().count(); ++i)
                directColumns.append(direct.record().fieldName(i));
        }
        const QList<QVariantList> directRows = main.rows(sql, values);

        WaitRecorder wait;
        // Atomic because the worker thread writes it and this thread reads it after run returns.
        std::atomic<bool> offThread = false;
        QString workerConnection;
        QThread *const caller = QThread::currentThread();
        // run hands the work the worker's connection and returns the column names, the rows and an
        // error flag in a QueryRows.
        const QueryRows result = BackgroundQuery::run(main, waitText, [&](db::Database &db) {
            offThread = QThread::currentThread() != caller;
            workerConnection = db.connectionName();
            return db.query(sql, values);
        });

        QVERIFY(offThread);
        // The worker used a different connection name than the caller, yet it sees the inserted
        // row.
        QVERIFY(workerConnection != main.connectionName());
        QCOMPARE(result.columns, directColumns);
        QCOMPARE(result.rows.size(), directRows.size());
        for (qsizetype r = 0; r < directRows.size(); ++r) {
            QCOMPARE(result.rows[r].size(), directRows[r].size());
            for (qsizetype c = 0; c < directRows[r].size(); ++c)
                QCOMPARE(db::valueText(result.rows[r][c]), db::valueText(directRows[r][c]));
        }
        QVERIFY(!result.error);
        QCOMPARE(wait.seen, QStringList({waitText, QString()}));
        QVERIFY(!QSqlDatabase::contains(workerConnection)); // dropped by the worker
    }

    void failureReachesTheCallerAndHidesTheWait_data() { test::addEngineRows(); }
    // A bad column makes select throw db::DbError in the calling thread with a message. The wait
    // is still ended, as the closing empty text shows.
    void failureReachesTheCallerAndHidesTheWait()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        WaitRecorder wait;
        bool thrown = false;
        try {
            BackgroundQuery::select(home.db(), waitText, u"SELECT nosuchcolumn FROM wwl_dj"_s);
        } catch (const db::DbError &e) {
            thrown = true;
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(thrown);
        QCOMPARE(wait.seen, QStringList({waitText, QString()}));
    }

    // Work of any shape: it runs on the worker's connection and leaves what it read in the
    // caller's objects; a failure reaches the caller; the wait shows meanwhile.
    void performLeavesItsResultWithTheCaller_data() { test::addEngineRows(); }
    void performLeavesItsResultWithTheCaller()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &main = home.db();
        const int functions = main.scalar(u"SELECT COUNT(*) FROM wwl_dj"_s).toInt();
        QVERIFY(functions > 0);
        WaitRecorder wait;
        QThread *const caller = QThread::currentThread();
        std::atomic<bool> offThread = false;
        QStringList ids;
        int counted = 0;
        // The work returns nothing; its results reach the caller only through the captured
        // variables.
        BackgroundQuery::perform(main, waitText, [&](db::Database &db) {
            offThread = QThread::currentThread() != caller;
            counted = db.scalar(u"SELECT COUNT(*) FROM wwl_dj"_s).toInt();
            QSqlQuery q = db.query(u"SELECT F_ID FROM wwl_dj ORDER BY F_ID"_s);
            while (q.next())
                ids << q.value(0).toString();
        });
        QVERIFY(offThread);
        QCOMPARE(counted, functions);
        QCOMPARE(ids.size(), functions);
        // The rows arrive in ORDER BY order, and every function was read.
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
        QCOMPARE(wait.seen, QStringList({waitText, QString()}));

        bool thrown = false;
        try {
            BackgroundQuery::perform(
                main, waitText, [](db::Database &db) { db.query(u"SELECT nosuchcolumn FROM wwl_dj"_s); });
        } catch (const db::DbError &) {
            thrown = true;
        }
        QVERIFY(thrown);
    }

    // Work without a connection (a large file written out) runs on a worker while the caller's
    // timers keep firing: here the work can only end once a timer of the caller's has fired.
    void workWithoutADatabaseLetsTheCallerRun()
    {
        WaitRecorder wait;
        QThread *const caller = QThread::currentThread();
        QSemaphore timerFired;
        // A 60 ms timer on the calling thread releases the semaphore. The worker waits up to 5 s
        // for it, so released is true only if the caller's event loop kept running during perform.
        QTimer::singleShot(60, this, [&] { timerFired.release(); });
        bool offThread = false, released = false;
        BackgroundQuery::perform(waitText, [&] {
            offThread = QThread::currentThread() != caller;
            released = timerFired.tryAcquire(1, 5000);
        });
        QVERIFY(offThread);
        QVERIFY(released);
        QCOMPARE(wait.seen, QStringList({waitText, QString()}));
    }

    // A wait inside a window's own wait leaves the window's text until the window's step ends.
    void waitInsideAWaitKeepsTheOuterText_data() { test::addEngineRows(); }
    void waitInsideAWaitKeepsTheOuterText()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        home.db();
        WaitRecorder wait;
        const QString outer = u"正在处理网格栏位宽度最优化..."_s;
        {
            // The scope shows the outer text first; the inner select's text never reaches the
            // sink, and the current text stays the outer one.
            WaitScope scope(outer);
            BackgroundQuery::select(home.db(), waitText, u"SELECT COUNT(*) FROM wwl_dj"_s);
            QCOMPARE(Wait::current(), outer);
            QCOMPARE(wait.seen, QStringList{outer});
        }
        // Only the end of the scope clears the wait.
        QCOMPARE(wait.seen, QStringList({outer, QString()}));
        QVERIFY(Wait::current().isEmpty());
    }

    void popupShowsWhileTheQueryRuns_data() { test::addEngineRows(); }
    void popupShowsWhileTheQueryRuns()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        home.db();
        // Replaces the recorder with the real popup; it is uninstalled at the end of the test.
        ui::WaitPopup::install();
        QSemaphore checked;
        bool visible = false, animating = false;
        QString shownText;
        QSize size;
        // Runs on this thread while the worker waits: the caller's events keep flowing.
        QTimer probe;
        probe.setSingleShot(true);
        // Runs on this thread while the worker is blocked, reads the popup's state, then lets the
        // worker go.
        connect(&probe, &QTimer::timeout, this, [&] {
            ui::WaitPopup *popup = ui::WaitPopup::instance();
            visible = popup->isVisible();
            animating = popup->isAnimating();
            shownText = popup->text();
            size = popup->size();
            checked.release();
        });
        probe.start(50);
        const QueryRows result = BackgroundQuery::run(home.db(), waitText, [&checked](db::Database &db) {
            // Holds the query for up to 10 s until the probe has read the popup, so the probe
            // always sees it in the middle of the run.
            checked.tryAcquire(1, 10000);
            return db.query(u"SELECT COUNT(*) FROM wwl_dj"_s);
        });
        QVERIFY(visible);
        QVERIFY(animating);
        QCOMPARE(shownText, waitText);
        // The popup is shown at a fixed 406×48 size while the query runs.
        QCOMPARE(size, QSize(406, 48));
        // Once run returns, the popup is hidden and its animation has stopped.
        QVERIFY(!ui::WaitPopup::instance()->isVisible());
        QVERIFY(!ui::WaitPopup::instance()->isAnimating());
        QCOMPARE(result.rows.size(), 1);
        ui::WaitPopup::uninstall();
    }
};

// Builds the application object and runs every private slot; the moc include serves the Q_OBJECT
// test class declared in this file.
QTEST_MAIN(tst_BackgroundQuery)
#include "tst_backgroundquery.moc"
