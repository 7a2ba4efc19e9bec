#include "BackgroundQuery.h"

#include "Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QSqlRecord>
#include <QtConcurrent>
#include <exception>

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

QFuture<QueryRows> BackgroundQuery::start(const db::Database &main, Work work)
{
    // Only the address crosses to the worker; the connection is made and dropped there.
    const db::DatabaseUrl url = main.url();
    return QtConcurrent::run([url, work = std::move(work)]() -> QueryRows {
        try {
            std::unique_ptr<db::Database> own = db::Database::open(url);
            // Declared after the connection, so the query is finished before the connection goes.
            QSqlQuery query = work(*own);
            return read(query);
        } catch (const db::DbError &e) {
            QueryRows failed;
            failed.error = e;
            return failed;
        } catch (const std::exception &e) {
            QueryRows failed;
            failed.error = db::DbError(QString::fromUtf8(e.what()));
            return failed;
        }
    });
}

QueryRows BackgroundQuery::run(const db::Database &main, const QString &waitText, Work work)
{
    QueryRows rows;
    {
        WaitScope wait(waitText);
        QFuture<QueryRows> future = start(main, std::move(work));
        if (QCoreApplication::instance()) {
            QFutureWatcher<QueryRows> watcher;
            QEventLoop loop;
            QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            if (!future.isFinished())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        rows = future.result();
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

QueryRows BackgroundQuery::select(const db::Database &main, const QString &waitText, const QString &sql,
                                  const QVariantList &values)
{
    return run(main, waitText, [sql, values](db::Database &db) { return db.query(sql, values); });
}

} // namespace zivo
