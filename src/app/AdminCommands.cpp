/*
 * Implements the backup and restore sub-commands. Each one reads its arguments, opens the home
 * database, passes the work to admin::Backup or admin::Restore, and turns the result into output
 * lines and an exit code. The exit code is 0 for success or help, 1 for a database, backup or
 * restore failure, and 2 for a usage error. Backup needs an existing database. Restore does
 * nothing without --yes, and then opens with CreateIfMissing so that an empty home can receive the
 * restored data.
 */
#include "AdminCommands.h"

#include "CommandOutput.h"
#include "core/admin/Backup.h"
#include "core/admin/Restore.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {

const char16_t backupHelp[] =
    u"用法：zivo backup [--output 文件]\n"
    "  写出数据库的备份并检查它（SQLite 为 .db 文件，PostgreSQL 为 pg_dump 存档 .dump），\n"
    "  输出写出的文件。不带 --output 时写在主文件夹的 BACKUP 中，文件名为 ZiVoMD + 时间。\n";
const char16_t restoreHelp[] =
    u"用法：zivo restore 文件 --yes\n"
    "  用备份文件替换当前数据库中的全部数据。先检查文件，再把当前数据备份到主文件夹的 BACKUP 中。\n"
    "  不带 --yes 时什么也不做。PostgreSQL 上还有其他连接时拒绝恢复。\n";

} // namespace

int backupCommand(const Home &home, const QStringList &args)
{
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--help"_s || a == u"-h"_s) {
            out(QString::fromUtf16(backupHelp));
            return 0;
        }
        // --output is taken only once. A second --output, or an --output that is the last argument
        // and has no value, falls to the else branch and is reported as unrecognised with exit
        // code 2.
        if (a == u"--output"_s && i + 1 < args.size() && output.isEmpty()) {
            output = args.at(++i);
        } else if (a.startsWith(u"--output="_s) && output.isEmpty()) {
            // mid(9) skips the nine characters of "--output=", so "--output=a.db" gives "a.db". An
            // empty value leaves output empty, which then means the default backup folder.
            output = a.mid(9);
        } else {
            err(u"无法识别的参数：%1\n"_s.arg(a) + QString::fromUtf16(backupHelp));
            return 2;
        }
    }
    QString error;
    auto db = openHomeDatabase(home, CreateMode::OpenExisting, &error);
    if (!db) {
        err(error);
        return 1;
    }
    // Without --output, Backup picks the file name inside the home's BACKUP folder. With --output,
    // the given path is used. Either way, result.file is the path that gets printed.
    const admin::BackupResult result = output.isEmpty() ? admin::Backup::writeInto(*db, home.backupDir())
                                                        : admin::Backup::write(*db, output);
    if (!result.ok) {
        err(result.error);
        return 1;
    }
    out(result.file);
    return 0;
}

int restoreCommand(const Home &home, const QStringList &args)
{
    QStringList files;
    bool yes = false;
    // All arguments are read in one pass, so --yes may come before or after the file.
    for (const QString &a : args) {
        if (a == u"--help"_s || a == u"-h"_s) {
            out(QString::fromUtf16(restoreHelp));
            return 0;
        }
        if (a == u"--yes"_s)
            yes = true;
        else if (a.startsWith(u"-"_s)) {
            err(u"无法识别的参数：%1\n"_s.arg(a) + QString::fromUtf16(restoreHelp));
            return 2;
        } else
            files << a;
    }
    // Giving no file, or more than one, prints the help and exits with 2.
    if (files.size() != 1) {
        err(QString::fromUtf16(restoreHelp));
        return 2;
    }
    if (!yes) {
        // Nothing is opened: without the confirmation not even an upgrade touches the database.
        err(u"恢复会替换当前数据库中的全部数据。确定要恢复时请加上 --yes"_s);
        return 2;
    }
    // A home without a database yet (a new computer) gets one to restore into.
    QString error;
    auto db = openHomeDatabase(home, CreateMode::CreateIfMissing, &error);
    if (!db) {
        err(error);
        return 1;
    }
    // The home's backup folder is passed so that Restore can keep the data it replaces. The path
    // of that copy comes back as replacedData.
    const admin::RestoreResult result = admin::Restore::run(*db, files.first(), home.backupDir());
    if (!result.ok) {
        err(QString::fromUtf16(admin::Restore::failureText) + u" "_s + result.error);
        return 1;
    }
    out(u"已恢复：%1"_s.arg(files.first()));
    out(u"原来的数据已备份到：%1"_s.arg(result.replacedData));
    return 0;
}

} // namespace zivo::app
