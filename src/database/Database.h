#pragma once

#include "DatabaseUrl.h"
#include "DbError.h"
#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zivo::db {

class SqliteBusyWait;

// One open connection to the ZiVo database, on either engine. Every statement takes its values as
// bound parameters; table and column names come only from the program's own constants.
// A failed statement throws DbError.
class Database
{
public:
    // ReadOnly opens an SQLite file without changing a byte of it (no journal mode is set), to look
    // at a file before the program decides to use it; on PostgreSQL both are the same.
    enum class Access { ReadWrite, ReadOnly };

    // Opens the database at url. An SQLite file on a network file system is refused (several
    // computers share a database through PostgreSQL). Throws DbError with a plain explanation.
    static std::unique_ptr<Database> open(const DatabaseUrl &url, const QString &connectionName = {},
                                          Access access = Access::ReadWrite);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A second connection to the same database, for work off the window's thread.
    std::unique_ptr<Database> clone() const;

    const DatabaseUrl &url() const { return m_url; }
    const Dialect &dialect() const { return *m_dialect; }
    Engine engine() const { return m_url.engine; }
    QSqlDatabase connection() const { return QSqlDatabase::database(m_name, false); }
    QString connectionName() const { return m_name; }

    // Runs a statement; the result is positioned before its first row.
    QSqlQuery query(const QString &sql, const QVariantList &values = {});
    // Runs a statement that changes data; returns the number of rows affected.
    int exec(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Every row, each a list of its columns' values.
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {});

    QStringList tableNames();                      // lower case
    QStringList columnNames(const QString &table); // lower case
    bool hasTable(const QString &table);

    // Transactions nest: only the outermost begin and commit reach the engine. A rollback at any
    // depth rolls back the whole transaction; the outer commit then fails.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Makes every other connection that locks the same name wait until this transaction ends.
    // Taken inside the saving transaction before the largest stored number is read, so that the
    // next free number is drawn once and never collides.
    void lockSequence(const QString &name);

    // Compacts the database (VACUUM). Outside any transaction.
    void compact();
    // Called after many rows were written at once (demo data, an import): gathers the statistics
    // the planner chooses its indexes by, which it otherwise lacks or has from when the tables were
    // nearly empty.
    void afterBulkChanges();

private:
    Database(const DatabaseUrl &url, const QString &name, Access access);
    void prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &values);

    DatabaseUrl m_url;
    QString m_name;
    std::unique_ptr<Dialect> m_dialect;
    std::unique_ptr<SqliteBusyWait> m_busyWait;
    Access m_access;
    int m_depth = 0;
    bool m_rolledBack = false;
};

// Begins a write transaction and rolls it back when it goes out of scope uncommitted.
class Transaction
{
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// The text form the program shows and compares: dates "yyyy-mm-dd", time stamps as stored,
// numbers without exponent or trailing zeros, null as empty.
QString valueText(const QVariant &value);

// True when the folder lies on a network file system (NFS, SMB/CIFS and the like).
bool isNetworkFileSystem(const QString &folder);

} // namespace zivo::db
