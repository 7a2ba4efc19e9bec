/*
 * Gathers rows for one table, converts each value to its column's declared type, and sends them as
 * multi-row INSERT statements with bound values. The constructor checks the table and columns
 * against the schema and fixes the batch size. add() appends a row's values and calls flush() once
 * a full batch is pending. flush() reuses a statement prepared once for full batches and prepares
 * a one-off query for a shorter remainder. send() binds, executes and clears the gathered values.
 */
#include "BatchInsert.h"

#include "database/Database.h"
#include "database/SchemaDef.h"

#include <QSqlError>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// Null stays null whatever the column. Integer and serial columns get a qlonglong, number columns
// a double, and every other kind text, so "12" bound to an Integer column is written as 12.
QVariant typed(const QVariant &v, db::ColumnType type)
{
    if (v.isNull())
        return {};
    switch (type) {
    case db::ColumnType::Integer:
    case db::ColumnType::Serial:
        return v.toLongLong();
    case db::ColumnType::Number:
        return v.toDouble();
    default:
        return v.toString();
    }
}

} // namespace

BatchInsert::BatchInsert(db::Database &db, const QString &table, const QStringList &columns,
                         int rowsPerStatement)
    : m_db(db), m_table(table), m_columns(columns), m_full(db.connection())
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw db::DbError(u"没有数据表 %1"_s.arg(table));
    if (columns.isEmpty())
        throw db::DbError(u"数据表 %1：没有要写入的字段"_s.arg(table));
    // Names match case-insensitively, and m_types follows the order of `columns`, not the schema's
    // order, so value i of a row gets the type of column i.
    for (const QString &column : columns) {
        const auto found =
            std::find_if(def->columns.begin(), def->columns.end(), [&](const db::ColumnDef &c) {
                return column.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0;
            });
        if (found == def->columns.end())
            throw db::DbError(u"数据表 %1 没有字段 %2"_s.arg(table, column));
        m_types.append(found->type);
    }
    if (rowsPerStatement == engineDefault)
        rowsPerStatement = db.engine() == db::Engine::Sqlite ? 1 : 500;
    // columns is known not to be empty here. With, say, a limit of 1000 values and 6 columns,
    // fitting is 166, so a requested 500 becomes 166. The max with 1 keeps one row per statement
    // even when a single row exceeds the limit.
    const int fitting = db.dialect().maxBoundValues() / int(columns.size());
    m_rowsPerStatement = std::max(1, std::min(rowsPerStatement, fitting));
    m_values.reserve(qsizetype(m_rowsPerStatement) * columns.size());
}

void BatchInsert::add(const QVariantList &values)
{
    // The row is refused before any value is appended, so m_values stays a whole number of rows
    // and pending() stays exact.
    if (values.size() != m_types.size())
        throw db::DbError(
            u"数据表 %1：一行有 %2 个值，应为 %3 个"_s.arg(m_table).arg(values.size()).arg(m_types.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        m_values.append(typed(values.at(i), m_types.at(i)));
    ++m_rows;
    if (pending() >= m_rowsPerStatement)
        flush();
}

void BatchInsert::flush()
{
    const int rows = pending();
    if (rows == 0)
        return;
    // A remainder shorter than a full batch, usually the last flush, gets its own statement below.
    if (rows == m_rowsPerStatement) {
        // The full batch is by far the most frequent: its statement is prepared once.
        if (m_fullSql.isEmpty()) {
            m_fullSql = statement(rows);
            m_full.setForwardOnly(true);
            if (!m_full.prepare(m_fullSql))
                throw db::DbError(m_full.lastError().text(), m_fullSql);
        }
        send(m_full, m_fullSql);
    } else {
        QSqlQuery rest(m_db.connection());
        rest.setForwardOnly(true);
        const QString sql = statement(rows);
        if (!rest.prepare(sql))
            throw db::DbError(rest.lastError().text(), sql);
        send(rest, sql);
    }
}

QString BatchInsert::statement(int rows) const
{
    // For columns a, b and 2 rows: INSERT INTO t (a, b) VALUES (?, ?), (?, ?).
    const QString row = u"("_s + QStringList(m_columns.size(), u"?"_s).join(u", "_s) + u")"_s;
    return u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s) + u") VALUES "_s +
           QStringList(rows, row).join(u", "_s);
}

void BatchInsert::send(QSqlQuery &query, const QString &sql)
{
    // Values bind positionally in the order they were gathered, row by row, matching the order of
    // the placeholders.
    for (const QVariant &v : std::as_const(m_values))
        query.addBindValue(v);
    const bool ok = query.exec();
    // Cleared whether or not the statement ran, so rows of a failed batch are not sent again;
    // rows() still counts them, statements() does not.
    m_values.clear();
    if (!ok)
        throw db::DbError(query.lastError().text(), sql);
    ++m_statements;
}

} // namespace zivo
