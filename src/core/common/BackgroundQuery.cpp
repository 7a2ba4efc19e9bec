#include "BackgroundQuery.h"

#include "Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QSemaphore>
#include <QSqlRecord>
#include <QtConcurrent>
#include <exception>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace zivo {

QueryRows BackgroundQuery::read(QSqlQuery &query)
{
    QueryRows result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns.append(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    return result;
}

namespace {

// Work quicker than this is waited for without handling the caller's events: nothing the caller
// has scheduled (a timer, a queued call) runs in the middle of its step, and the thread is held no
// longer than a frame or two. Longer work lets the caller's events flow while it runs.
constexpr int quickWorkMs = 50;

// The work on a connection of the worker's own, made and dropped on the worker's thread; only the
// address crosses threads.
QueryRows runOn(const db::DatabaseUrl &url, const BackgroundQuery::Work &work)
{
    try {
        std::unique_ptr<db::Database> own = db::Database::open(url);
        // Declared after the connection, so the query is finished before the connection goes.
        QSqlQuery query = work(*own);
        return BackgroundQuery::read(query);
    } catch (const db::DbError &e) {
        QueryRows failed;
        failed.error = e;
        return failed;
    } catch (const std::exception &e) {
        QueryRows failed;
        failed.error = db::DbError(QString::fromUtf8(e.what()));
        return failed;
    }
}

// Waits for work on a worker thread that releases `done` as it ends: quick work without handling
// events, longer work with the caller's paint and timer events flowing.
template <class T> T waitFor(QFuture<T> future, QSemaphore &done)
{
    if (!done.tryAcquire(1, quickWorkMs) && QCoreApplication::instance()) {
        QFutureWatcher<T> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

} // namespace

QFuture<QueryRows> BackgroundQuery::start(const db::Database &main, Work work)
{
    return QtConcurrent::run([url = main.url(), work = std::move(work)] { return runOn(url, work); });
}

QueryRows BackgroundQuery::run(const db::Database &main, const QString &waitText, Work work)
{
    QueryRows rows;
    {
        WaitScope wait(waitText);
        auto done = std::make_shared<QSemaphore>();
        QFuture<QueryRows> future = QtConcurrent::run([url = main.url(), work = std::move(work), done] {
            QueryRows result = runOn(url, work);
            done->release();
            return result;
        });
        rows = waitFor(future, *done);
    }
    if (rows.error)
        throw *rows.error;
    return rows;
}

void BackgroundQuery::perform(const db::Database &main, const QString &waitText, Task task)
{
    // The rows handed back are none: whatever the task reads it keeps itself.
    run(main, waitText, [task = std::move(task)](db::Database &db) {
        task(db);
        return QSqlQuery(db.connection()); // inactive: no rows to read
    });
}

void BackgroundQuery::perform(const QString &waitText, const std::function<void()> &work)
{
    WaitScope wait(waitText);
    auto done = std::make_shared<QSemaphore>();
    waitFor(QtConcurrent::run([&work, done] {
                work();
                done->release();
            }),
            *done);
}

QueryRows BackgroundQuery::select(const db::Database &main, const QString &waitText, const QString &sql,
                                  const QVariantList &values)
{
    return run(main, waitText, [sql, values](db::Database &db) { return db.query(sql, values); });
}

} // namespace zivo
