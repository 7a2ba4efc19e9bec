#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace zivo::db {
class Database;
}

namespace zivo::gridtools {

// A long pass over many rows whose statements run on a worker's connection, a few batches ahead
// of the caller, while the caller's thread hands the rows on (to a file, the clipboard). The
// caller's thread then never waits on the server for a statement: while the next batch is not
// there yet, its paint and timer events flow.
class RowBatches
{
public:
    // Hands a batch to the caller; false when the caller has stopped, and the reading should too.
    using Push = std::function<bool(QList<QVariantList> &&rows)>;
    // Reads on the worker's connection and pushes the rows in order. It runs on the worker
    // thread: it must only use what it captured by value. Throws db::DbError.
    using Read = std::function<void(db::Database &db, const Push &push)>;

    // Runs read on a connection of its own (to the database main names) and hands every row to
    // take, in order, on the caller's thread; take returns false to stop. False with *error when
    // the reading failed before take stopped it.
    static bool stream(const db::Database &main, Read read,
                       const std::function<bool(const QVariantList &)> &take, QString *error);

    // Batches read ahead of the caller at most.
    static constexpr int ahead = 3;
};

} // namespace zivo::gridtools
