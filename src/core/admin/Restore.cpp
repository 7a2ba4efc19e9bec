#include "Restore.h"

#include "Backup.h"
#include "PostgresTools.h"
#include "core/common/Clock.h"
#include "database/Database.h"
#include "database/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

const QString versionTable = u"zivo_schema_version"_s;
// Tables every database of this program holds since its first version.
const QStringList programTables{versionTable, u"wwl_main"_s, u"wwl_user"_s, u"wwl_user1"_s, u"wwl_comp"_s};

QString versionRefusal(int version)
{
    if (version <= 0)
        return u"该文件不是本程序的数据库备份"_s;
    if (version > db::Schema::currentVersion)
        return u"该备份的数据库版本 (%1) 比本程序新，请升级程序后再恢复"_s.arg(version);
    return {};
}

QString sqliteRefusal(db::Database &db, const QString &file)
{
    const QFileInfo chosen(file);
    if (chosen.canonicalFilePath() == QFileInfo(db.url().path).canonicalFilePath())
        return u"所选文件就是正在使用的数据库"_s;
    if (const QString problem = Backup::soundnessProblem(db::Engine::Sqlite, file); !problem.isEmpty())
        return problem;
    try {
        auto probe = db::Database::open(db::DatabaseUrl::sqlite(file), {}, db::Database::Access::ReadOnly);
        if (const QString refused = versionRefusal(db::Schema::version(*probe)); !refused.isEmpty())
            return refused;
        const QStringList tables = probe->tableNames();
        for (const QString &table : programTables) {
            if (!tables.contains(table))
                return u"该备份缺少数据表 %1"_s.arg(table);
        }
        return {};
    } catch (const db::DbError &e) {
        return e.message();
    }
}

QString postgresRefusal(db::Database &db, const QString &file)
{
    const int major = PostgresTools::serverMajor(db);
    const QString restoreTool = PostgresTools::program(u"pg_restore"_s, major);
    const ToolRun listed = PostgresTools::run(restoreTool, {u"--list"_s, file});
    if (const QString failure = listed.failure(u"pg_restore"_s); !failure.isEmpty())
        return u"该文件不是可以恢复的 PostgreSQL 备份：%1"_s.arg(failure);
    // The table of contents names each table as "TABLE <schema> <name> <owner>".
    const QString contents = QString::fromUtf8(listed.output);
    for (const QString &table : programTables) {
        const QRegularExpression entry(u"\\bTABLE \\S+ "_s + table + u" "_s);
        if (!contents.contains(entry))
            return u"该备份缺少数据表 %1"_s.arg(table);
    }
    // The version rows, as the archive's data of the version table (one COPY row per line).
    const ToolRun versions = PostgresTools::run(
        restoreTool, {u"--data-only"_s, u"--table"_s, versionTable, u"--file"_s, u"-"_s, file});
    if (const QString failure = versions.failure(u"pg_restore"_s); !failure.isEmpty())
        return failure;
    int version = 0;
    bool inData = false;
    for (const QByteArray &line : versions.output.split('\n')) {
        if (line.startsWith("COPY ")) {
            inData = true;
        } else if (inData && line == "\\.") {
            inData = false;
        } else if (inData) {
            version = std::max(version, line.split('\t').value(0).toInt());
        }
    }
    return versionRefusal(version);
}

// "ZiVoMD" + now in the folder (made when missing), with "-2", "-3" … added when that is taken.
QString unusedName(const db::Database &db, const QString &folder)
{
    QDir().mkpath(folder);
    const QString name = Backup::fileName(db, Clock::instance().now());
    const QString extension = Backup::extension(db.engine());
    QString path = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(name.chopped(extension.size()) + u"-%1"_s.arg(n) + extension);
    return path;
}

sqlite3 *sqliteHandle(db::Database &db)
{
    const QVariant handle = db.connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Copies the whole source file into the live database through the engine's online backup, in
// one write transaction of the live connection: other programs on the file see either the old
// data or the new, and the -wal and -shm files stay the engine's business.
QString replaceSqlite(db::Database &db, const QString &file)
{
    auto source = db::Database::open(db::DatabaseUrl::sqlite(file), {}, db::Database::Access::ReadOnly);
    sqlite3 *to = sqliteHandle(db);
    sqlite3 *from = sqliteHandle(*source);
    if (!to || !from)
        return u"SQLite 驱动不可用"_s;
    sqlite3_backup *copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        return QString::fromUtf8(sqlite3_errmsg(to));
    int rc = SQLITE_OK;
    // Another program's writer may hold the file for a moment; the live connection's busy
    // handler waits for it inside each step, and a step refused all the same is tried again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        rc = sqlite3_backup_step(copy, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    return {};
}

QString replacePostgres(db::Database &db, const QString &file)
{
    QStringList args{u"--clean"_s,         u"--if-exists"_s,          u"--no-owner"_s,
                     u"--no-privileges"_s, u"--single-transaction"_s, u"--exit-on-error"_s};
    args << PostgresTools::connectionArguments(db.url()) << file;
    return PostgresTools::run(PostgresTools::program(u"pg_restore"_s, PostgresTools::serverMajor(db)), args)
        .failure(u"pg_restore"_s);
}

} // namespace

QString Restore::refusal(db::Database &db, const QString &file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return u"文件不存在：%1"_s.arg(file);
    try {
        return db.url().isSqlite() ? sqliteRefusal(db, file) : postgresRefusal(db, file);
    } catch (const db::DbError &e) {
        return e.message();
    }
}

int Restore::otherConnections(db::Database &db)
{
    if (db.url().isSqlite())
        return 0;
    return db
        .scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                "AND pid <> pg_backend_pid()"_s)
        .toInt();
}

RestoreResult Restore::run(db::Database &db, const QString &file, const QString &backupFolder)
{
    RestoreResult result;
    if (db.transactionDepth() != 0) {
        result.error = u"事务进行中，不能恢复数据"_s;
        return result;
    }
    result.error = refusal(db, file);
    if (!result.error.isEmpty())
        return result;
    try {
        // A session its client has just closed stays listed for a moment: such sessions are given
        // a few seconds to go before the restore is refused.
        int others = otherConnections(db);
        for (int wait = 0; others > 0 && wait < 30; ++wait) {
            QThread::msleep(100);
            others = otherConnections(db);
        }
        if (others > 0) {
            result.error = u"还有 %1 个连接在使用该数据库，请先让其他电脑和程序退出"_s.arg(others);
            return result;
        }
    } catch (const db::DbError &e) {
        result.error = e.message();
        return result;
    }
    // The data about to be replaced is kept, so that the restore itself can be undone. It never
    // takes the name of a file already there: within the second of an earlier backup that would be
    // the very file about to be restored.
    const BackupResult kept = Backup::write(db, unusedName(db, backupFolder));
    if (!kept.ok) {
        result.error = u"未能先备份当前数据，没有恢复：%1"_s.arg(kept.error);
        return result;
    }
    result.replacedData = kept.file;
    try {
        result.error = db.url().isSqlite() ? replaceSqlite(db, file) : replacePostgres(db, file);
        if (result.error.isEmpty())
            db::Schema::upgrade(db);
    } catch (const db::DbError &e) {
        result.error = e.message();
    }
    result.ok = result.error.isEmpty();
    return result;
}

} // namespace zivo::admin
