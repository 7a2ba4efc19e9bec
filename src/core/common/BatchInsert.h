#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zivo::db {
class Database;
enum class ColumnType;
} // namespace zivo::db

namespace zivo {

// Writes many rows into one table with few statements: the rows are gathered and sent as one
// INSERT ... VALUES (...), (...), ... of bound values per batch. On PostgreSQL every statement is
// a round trip to the server, so writing row by row spends most of its time waiting for answers;
// on SQLite a batch saves the work of running a statement per row.
//
// Values are converted to the declared kinds of their columns (numbers stay numbers, null stays
// null), so a batch writes exactly what row-by-row inserts of the same values write, in the same
// order. Rows still gathered when the object goes away are dropped: flush() before committing.
class BatchInsert
{
public:
    // Rows per statement that suit the engine: batches on PostgreSQL, where each statement is a
    // round trip. On SQLite, a library in this process, there is no round trip to save, and binding
    // thousands of values and parsing a statement with as many parameters cost more than they save
    // (the demo data took four times as long in batches of 500): there one row is one statement.
    static constexpr int engineDefault = 0;

    // table and columns as declared in the schema; DbError for a table or column it does not know.
    // A batch holds rowsPerStatement rows, fewer when they would bind more values than the engine
    // takes in one statement.
    BatchInsert(db::Database &db, const QString &table, const QStringList &columns,
                int rowsPerStatement = engineDefault);
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    // One value per column, in the order of the columns. Sends the batch when it is full.
    void add(const QVariantList &values);
    // Sends the rows gathered so far.
    void flush();

    QString table() const { return m_table; }
    qint64 rows() const { return m_rows; } // added, sent or not
    int pending() const { return int(m_values.size() / m_types.size()); }
    int rowsPerStatement() const { return m_rowsPerStatement; }
    qint64 statements() const { return m_statements; } // INSERT statements sent

private:
    QString statement(int rows) const;
    void send(QSqlQuery &query, const QString &sql);

    db::Database &m_db;
    QString m_table;
    QStringList m_columns;
    QList<db::ColumnType> m_types;
    int m_rowsPerStatement = 1;
    QVariantList m_values; // gathered rows, one after the other
    QSqlQuery m_full;      // prepared once for a full batch
    QString m_fullSql;
    qint64 m_rows = 0;
    qint64 m_statements = 0;
};

} // namespace zivo
