#pragma once

#include "database/Database.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace zivo {

// The rows of a query read off the window's thread.
struct QueryRows {
    QStringList columns;              // as the engine names them
    QList<QVariantList> rows;         // each a list of its columns' values
    std::optional<db::DbError> error; // set when the connection or a statement failed
};

// Runs a long query on a worker thread, on a connection of its own, while the window's thread
// keeps painting. Qt SQL connections belong to the thread that made them, so the worker makes a
// new connection to the same database (a clone of the caller's) and closes it when done.
//
//     const QueryRows found = BackgroundQuery::run(db, u"正在查找数据，请等候..."_s, [=](db::Database &db) {
//         return db.query(sql, values); // sql and values copied: the work runs on another thread
//     });
// Work that reads into a shape of its own (a long list of keys, several statements) is a Task: it
// fills what the caller hands it and the caller reads that once the call has returned.
class BackgroundQuery
{
public:
    // Runs the statements on the worker's connection and returns the result to read, positioned
    // before its first row (db.query(...)). It must not touch the caller's objects.
    using Work = std::function<QSqlQuery(db::Database &db)>;

    // Starts the work; the database `main` names only which database to connect to.
    static QFuture<QueryRows> start(const db::Database &main, Work work);

    // Runs the work while the wait popup shows `waitText`: work that is not done within a moment
    // lets the caller's thread handle paint and timer events (not user input) until it is, then
    // the popup hides, also when the work fails. Throws the work's db::DbError in the caller's
    // thread.
    static QueryRows run(const db::Database &main, const QString &waitText, Work work);
    // Any work on the worker's connection, under the same wait: it may run several statements
    // and leave what it read in objects the caller owns, which the caller leaves alone until the
    // call returns. Throws the work's db::DbError in the caller's thread.
    using Task = std::function<void(db::Database &db)>;
    static void perform(const db::Database &main, const QString &waitText, Task task);
    // Work that needs no connection (writing a large file out, say) on a worker thread, under the
    // same wait. The work may use objects the caller owns, which the caller leaves alone until the
    // call returns; it must not throw.
    static void perform(const QString &waitText, const std::function<void()> &work);
    // One statement with bound values.
    static QueryRows select(const db::Database &main, const QString &waitText, const QString &sql,
                            const QVariantList &values = {});

    // Every row and the column names of an executed statement.
    static QueryRows read(QSqlQuery &query);
};

} // namespace zivo
