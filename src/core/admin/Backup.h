#pragma once

#include <QDateTime>
#include <QString>

namespace zivo::db {
class Database;
enum class Engine;
} // namespace zivo::db

namespace zivo::admin {

struct BackupResult {
    bool ok = false;
    QString file;  // the backup written (or meant to be written)
    QString error; // why it failed, in plain words; empty on success
};

// A backup of the whole database into one file, taken while the database stays in use.
class Backup
{
public:
    static constexpr auto successText = u"数据库文件备份成功";
    static constexpr auto overwriteQuestion = u"数据库文件已经存在，是否要覆盖？";

    // "ZiVoMD" + time "yyyyMMddhhmmss" + the engine's extension (".db" on SQLite, ".dump" on
    // PostgreSQL).
    static QString fileName(const db::Database &db, const QDateTime &at);
    static QString extension(db::Engine engine);
    // A consistent snapshot of the open database written to file and checked before ok is true.
    // An existing file is replaced only by a snapshot that passed its check: the snapshot is
    // written beside it under a temporary name and renamed over it.
    static BackupResult write(db::Database &db, const QString &file);
    // write() into folder (created if missing) under fileName(db, Clock::now()).
    static BackupResult writeInto(db::Database &db, const QString &folder);

    // Why file is not a sound backup of that engine (SQLite: the engine's integrity check;
    // PostgreSQL: pg_restore can read the archive's contents); empty when it is. Says nothing about
    // whose data it holds.
    static QString soundnessProblem(db::Engine engine, const QString &file, int serverMajor = 0);
};

} // namespace zivo::admin
