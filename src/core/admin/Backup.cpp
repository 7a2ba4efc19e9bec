#include "Backup.h"

#include "PostgresTools.h"
#include "core/common/Clock.h"
#include "database/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

// Runs the engine's integrity check on an SQLite file opened read-only.
QString sqliteProblem(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return u"文件不存在：%1"_s.arg(file);
    try {
        auto probe = db::Database::open(db::DatabaseUrl::sqlite(file), {}, db::Database::Access::ReadOnly);
        const QList<QVariantList> rows = probe->rows(u"PRAGMA integrity_check"_s);
        if (rows.size() == 1 && rows.first().value(0).toString() == u"ok"_s)
            return {};
        QStringList problems;
        for (const QVariantList &row : rows)
            problems << row.value(0).toString();
        return u"数据库文件已损坏：%1"_s.arg(problems.mid(0, 5).join(u"; "_s));
    } catch (const db::DbError &e) {
        return u"不是可以读取的数据库文件：%1"_s.arg(e.message());
    }
}

QString postgresProblem(const QString &file, int serverMajor)
{
    if (!QFileInfo(file).isFile())
        return u"文件不存在：%1"_s.arg(file);
    const ToolRun listed =
        PostgresTools::run(PostgresTools::program(u"pg_restore"_s, serverMajor), {u"--list"_s, file});
    return listed.failure(u"pg_restore"_s);
}

// Replaces target by the finished file; on POSIX in one step, so a reader never sees a half file.
bool replaceFile(const QString &finished, const QString &target, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec)
        *error = u"不能写入 %1：%2"_s.arg(target, QString::fromLocal8Bit(ec.message()));
    return !ec;
}

// Removes an SQLite file and the side files a connection to it may have left.
void removeSqliteFile(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + u"-wal"_s);
    QFile::remove(file + u"-shm"_s);
}

} // namespace

QString Backup::extension(db::Engine engine)
{
    return engine == db::Engine::Sqlite ? u".db"_s : u".dump"_s;
}

QString Backup::fileName(const db::Database &db, const QDateTime &at)
{
    return u"ZiVoMD"_s + at.toString(u"yyyyMMddhhmmss"_s) + extension(db.engine());
}

QString Backup::soundnessProblem(db::Engine engine, const QString &file, int serverMajor)
{
    return engine == db::Engine::Sqlite ? sqliteProblem(file) : postgresProblem(file, serverMajor);
}

BackupResult Backup::write(db::Database &db, const QString &file)
{
    BackupResult result;
    result.file = QFileInfo(file).absoluteFilePath();
    const QFileInfo target(result.file);
    if (target.isDir()) {
        result.error = u"%1 是一个文件夹"_s.arg(result.file);
        return result;
    }
    if (!target.absoluteDir().exists()) {
        result.error = u"文件夹不存在：%1"_s.arg(target.absolutePath());
        return result;
    }
    if (db.transactionDepth() != 0) {
        result.error = u"事务进行中，不能备份数据库"_s;
        return result;
    }

    // The snapshot goes to a new file beside the target, so an earlier backup of the same name
    // stays whole until a checked snapshot replaces it. The temporary file starts empty, which is
    // what both VACUUM INTO and pg_dump accept as a target.
    QTemporaryFile temporary(target.absoluteDir().filePath(u".%1.XXXXXX"_s.arg(target.fileName())));
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        result.error = u"不能在 %1 中写入文件：%2"_s.arg(target.absolutePath(), temporary.errorString());
        return result;
    }
    const QString partial = temporary.fileName();
    temporary.close();

    int serverMajor = 0;
    QString problem;
    try {
        if (db.url().isSqlite()) {
            // A snapshot by the engine, never a copy of the file: in write-ahead mode committed data
            // may still lie in the -wal file, and another program may be writing meanwhile.
            db.query(u"VACUUM INTO ?"_s, {partial});
        } else {
            serverMajor = PostgresTools::serverMajor(db);
            QStringList args{u"--format=custom"_s, u"--file"_s, partial};
            args << PostgresTools::connectionArguments(db.url());
            problem = PostgresTools::run(PostgresTools::program(u"pg_dump"_s, serverMajor), args)
                          .failure(u"pg_dump"_s);
        }
    } catch (const db::DbError &e) {
        problem = e.message();
    }
    if (problem.isEmpty())
        problem = soundnessProblem(db.engine(), partial, serverMajor);
    if (problem.isEmpty())
        replaceFile(partial, result.file, &problem);
    if (!problem.isEmpty()) {
        removeSqliteFile(partial);
        result.error = u"备份没有完成：%1"_s.arg(problem);
        return result;
    }
    result.ok = true;
    return result;
}

BackupResult Backup::writeInto(db::Database &db, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        BackupResult result;
        result.error = u"不能建立文件夹 %1"_s.arg(folder);
        return result;
    }
    return write(db, QDir(folder).filePath(fileName(db, Clock::instance().now())));
}

} // namespace zivo::admin
