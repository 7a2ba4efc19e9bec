/*
 * Opens and closes named Qt SQL connections to an SQLite file or a PostgreSQL server, runs
 * statements with bound values, and counts nested write transactions. Each Database registers its
 * connection under its own name, looks it up again for every statement, and removes it when
 * destroyed. The Dialect supplies every engine-specific statement. On SQLite a SqliteBusyWait is
 * told before the outermost begin and after the outermost commit or rollback. Transaction pairs
 * begin with an automatic rollback, and valueText turns stored values into display text.
 */
#include "Database.h"

#include "SqliteBusyWait.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace zivo::db {

namespace {

constexpr int connectTimeoutSeconds = 4;
// How long an SQLite writer waits for another one before its statement fails.
constexpr std::chrono::milliseconds busyTimeout{10000};

QString newConnectionName()
{
    // Static and atomic, so names stay unique across threads for the life of the process;
    // fetchAndAddRelaxed returns the old value, so the first name is "zivo-1".
    static QAtomicInt counter;
    return u"zivo-"_s + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

Database::Database(const DatabaseUrl &url, const QString &name, Access access)
    : m_url(url), m_name(name), m_dialect(Dialect::create(url.engine)), m_access(access)
{}

std::unique_ptr<Database> Database::open(const DatabaseUrl &url, const QString &connectionName, Access access)
{
    const QString name = connectionName.isEmpty() ? newConnectionName() : connectionName;
    // Plain new because the constructor is private. From here on, any throw destroys db, and its
    // destructor removes the registered connection name.
    std::unique_ptr<Database> db(new Database(url, name, access));
    QSqlDatabase c = QSqlDatabase::addDatabase(db->m_dialect->qtDriver(), name);
    // An invalid connection means the Qt driver plugin for this engine could not be loaded.
    if (!c.isValid())
        throw DbError(
            u"缺少数据库驱动 %1，请安装 Qt 的 SQLite 与 PostgreSQL 驱动"_s.arg(db->m_dialect->qtDriver()));
    if (url.isSqlite()) {
        const QFileInfo file(url.path);
        // Checked ahead so the error names the missing folder rather than carrying the driver's
        // message.
        if (!file.absoluteDir().exists())
            throw DbError(u"数据库文件夹不存在：%1"_s.arg(file.absolutePath()));
        if (isNetworkFileSystem(file.absolutePath()))
            throw DbError(
                u"数据库文件位于网络文件系统上（%1）。多台电脑共用一个数据库时请使用 PostgreSQL。"_s.arg(
                    file.absoluteFilePath()));
        // The absolute path keeps the connection independent of the working directory.
        c.setDatabaseName(file.absoluteFilePath());
        if (access == Access::ReadOnly)
            c.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
    } else {
        c.setHostName(url.host);
        c.setPort(url.port);
        c.setDatabaseName(url.dbname);
        if (!url.user.isEmpty())
            c.setUserName(url.user);
        // A server that does not answer is reported within a few seconds, not after a long wait.
        c.setConnectOptions(u"connect_timeout=%1"_s.arg(connectTimeoutSeconds));
    }
    if (!c.open())
        throw DbError(u"无法打开数据库 %1：%2"_s.arg(url.toString(), c.lastError().text()));
    // Attached only after a successful open, since it works on the open connection.
    if (url.isSqlite())
        db->m_busyWait = std::make_unique<SqliteBusyWait>(c, busyTimeout);
    // Read-only SQLite skips session setup so nothing is written to the file; PostgreSQL always
    // runs it.
    if (access == Access::ReadWrite || !url.isSqlite()) {
        for (const QString &statement : db->m_dialect->sessionSetup())
            db->query(statement);
    }
    return db;
}

Database::~Database()
{
    {
        // Scoped so this handle is destroyed before removeDatabase, which expects no copy of the
        // connection still in use.
        QSqlDatabase c = QSqlDatabase::database(m_name, false);
        if (c.isOpen()) {
            // An unfinished transaction at destruction is rolled back, never committed.
            if (m_depth > 0)
                c.rollback();
            // A read-only connection leaves the file exactly as it found it.
            const QString closing = m_dialect->closingStatement();
            if (m_access == Access::ReadWrite && !closing.isEmpty()) {
                // Statistics are not worth keeping a closing window waiting for another writer.
                if (m_busyWait)
                    m_busyWait->setTimeout(std::chrono::milliseconds(100));
                QSqlQuery q(c);
                q.exec(closing); // only statistics: a failure loses nothing
            }
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<Database> Database::clone() const
{
    // Draws a fresh generated name and opens ReadWrite, whatever this connection's access is.
    return open(m_url);
}

void Database::prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    // Forward-only, so the driver need not keep rows for scrolling back; every caller here reads
    // rows in order.
    q.setForwardOnly(true);
    bool ok;
    // Without values the text runs directly. With values it is prepared and bound by position, in
    // list order, one value per placeholder.
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok)
        throw DbError(q.lastError().text(), sql);
}

QSqlQuery Database::query(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    prepareAndRun(q, sql, values);
    return q;
}

int Database::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    prepareAndRun(q, sql, values);
    // Qt reports -1 when the driver cannot tell the count.
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

QList<QVariantList> Database::rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    QList<QVariantList> result;
    // Column count is read once, before the first row.
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        result.append(row);
    }
    return result;
}

QStringList Database::tableNames()
{
    QStringList names;
    QSqlQuery q = query(m_dialect->tableNamesQuery());
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    QSqlQuery q = query(m_dialect->columnNamesQuery(), {table.toLower()});
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

bool Database::hasTable(const QString &table)
{
    return tableNames().contains(table.toLower());
}

void Database::begin()
{
    // Only depth 0 reaches the engine. For begin, begin, commit, commit, BEGIN is sent once, and
    // COMMIT is sent at the second commit, when depth is 1.
    if (m_depth == 0) {
        if (m_busyWait)
            m_busyWait->beforeWrite();
        query(m_dialect->beginWrite());
        m_rolledBack = false;
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth == 0)
        throw DbError(u"没有进行中的事务可以提交"_s);
    // After a rollback, each commit unwinds one level and throws. At depth 2: rollback leaves
    // depth 1 and the flag set; commit then leaves depth 0, clears the flag and throws.
    if (m_rolledBack) {
        if (--m_depth == 0)
            m_rolledBack = false;
        throw DbError(u"事务已回滚，不能提交"_s);
    }
    if (m_depth == 1) {
        query(u"COMMIT"_s);
        if (m_busyWait)
            m_busyWait->afterWrite();
    }
    --m_depth;
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    // ROLLBACK is sent once per transaction, however many nested levels later call rollback.
    if (!m_rolledBack) {
        QSqlQuery q(connection());
        q.exec(u"ROLLBACK"_s); // a failed rollback leaves nothing more to undo
        m_rolledBack = true;
        if (m_busyWait)
            m_busyWait->afterWrite();
    }
    if (--m_depth == 0)
        m_rolledBack = false;
}

void Database::lockSequence(const QString &name)
{
    const QString statement = m_dialect->sequenceLock();
    if (!statement.isEmpty())
        query(statement, {name});
}

void Database::compact()
{
    // VACUUM cannot run inside a transaction on either engine.
    if (m_depth != 0)
        throw DbError(u"事务进行中，不能压缩数据库"_s);
    query(m_dialect->compactStatement());
}

void Database::afterBulkChanges()
{
    query(m_dialect->statisticsStatement());
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    // Set before commit, so after a commit that throws on a rolled-back transaction the destructor
    // does not take another level off the depth.
    m_done = true;
    m_db.commit();
}

QString valueText(const QVariant &value)
{
    // Both null and invalid values give an empty string.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"yyyy-MM-dd");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Eight decimals, trailing zeros and a bare point dropped. Trimmed by hand: this runs for
        // every number of every row read, where a regular expression cost more than the reading.
        QString text = QString::number(value.toDouble(), 'f', 8);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == u'0')
            --end;
        if (end > 0 && text.at(end - 1) == u'.')
            --end;
        text.truncate(end);
        return text;
    }
    default:
        // Other types use QVariant's own text conversion.
        return value.toString();
    }
}

} // namespace zivo::db
