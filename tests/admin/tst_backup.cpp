/*
 * Tests the backup facade on each engine that test::addEngineRows lists. The cases cover the file
 * name built from a timestamp, writing into a folder under a fixed clock, keeping an earlier file
 * when a snapshot fails its check, picking PostgreSQL tools that match the server's major version,
 * and refusing targets that cannot be written. Each case builds a fresh test::TestHome and reads
 * results back through contents() or a read-only open of the copy. The PostgreSQL cases swap the
 * real tools for shell scripts through ZIVO_PG_BIN and PGPASSWORD, and unset both right after the
 * one call that needs them.
 */
#include "core/admin/Backup.h"
#include "core/admin/PostgresTools.h"
#include "core/common/Clock.h"
#include "database/Database.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one and startsWith checks simply fail.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// qFatal ends the whole run when the file cannot be created, since the cases that use these
// scripts cannot go on without them.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    f.close();
    // The owner-execute bit is added after closing, so the scripts can be started as programs.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class tst_Backup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNameOfEachEngine_data() { test::addEngineRows(); }
    void fileNameOfEachEngine()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        const QString name =
            admin::Backup::fileName(home.db(), QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9)));
        // The timestamp is packed as yyyyMMddhhmmss: 2026-03-07 21:05:09 gives
        // ZiVoMD20260307210509, plus .db for sqlite and .dump for the other engine.
        QCOMPARE(name, u"ZiVoMD20260307210509"_s + (engine == u"sqlite"_s ? u".db"_s : u".dump"_s));
    }

    // A backup holds what was committed just before it, names itself after the clock and passes
    // its check; a second one at the same second replaces the first.
    void writeIntoHoldsCommittedData_data() { test::addEngineRows(); }
    void writeIntoHoldsCommittedData()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {7001, u"备份仓"_s});
        FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(8, 30, 1)));
        // With the clock fixed, both writes below fall in the same second and get the same name.
        Clock::install(&clock);
        const QString folder = home.path(u"BACKUP/sub"_s);
        const admin::BackupResult first = admin::Backup::writeInto(db, folder);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(QFileInfo(first.file).fileName(), admin::Backup::fileName(db, clock.now()));
        // The file lies directly in the given folder, not in a subfolder of it.
        QCOMPARE(QFileInfo(first.file).absolutePath(), QDir(folder).absolutePath());
        QVERIFY(admin::Backup::soundnessProblem(db.engine(), first.file).isEmpty());

        // This row exists only after the first backup, so finding it in the copy proves the second
        // write replaced the first.
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {7002, u"第二仓"_s});
        const admin::BackupResult second = admin::Backup::writeInto(db, folder);
        // The clock is uninstalled before any QVERIFY can return early, so a failure does not
        // leave the fixed clock in place.
        Clock::install(nullptr);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.file, first.file);
        // Nothing but the backup is left in the folder: no temporary or side files.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(first.file).fileName()});
        if (engine == u"sqlite"_s) {
            auto copy =
                db::Database::open(db::DatabaseUrl::sqlite(second.file), {}, db::Database::Access::ReadOnly);
            // A count of 2 means the copy holds both rows, 7002 included.
            QCOMPARE(copy->scalar(u"SELECT COUNT(*) FROM wwl_ck WHERE ckid IN (7001, 7002)"_s).toInt(), 2);
        } else {
            // "PGDMP" opens pg_dump's custom-format archives.
            QVERIFY(contents(second.file).startsWith("PGDMP"));
        }
    }

    // A snapshot that fails its check never replaces an earlier backup of the same name and leaves
    // no file behind.
    void failedCheckKeepsEarlierBackup()
    {
        if (!test::testEngines().contains(u"postgres"_s))
            QSKIP("needs PostgreSQL");
        test::TestHome home(u"postgres"_s);
        QTemporaryDir tools;
        // A dump that notes how it was called and writes something that is no archive, and a reader
        // that says so.
        const QString calls = tools.filePath(u"calls"_s);
        // The fake pg_dump records its arguments and the PGPASSWORD it sees in "calls", then
        // writes "broken" to the path that follows --file.
        writeFile(tools.filePath(u"pg_dump"_s),
                  "#!/bin/sh\necho \"$* PGPASSWORD=$PGPASSWORD\" > \"$(dirname \"$0\")/calls\"\n"
                  "while [ $# -gt 0 ]; do [ \"$1\" = --file ] && echo broken > \"$2\"; shift; done\n",
                  true);
        // The fake pg_restore always fails with that message, so the soundness check of the dump
        // fails.
        writeFile(tools.filePath(u"pg_restore"_s),
                  "#!/bin/sh\necho 'input file is not an archive' >&2\nexit 1\n", true);
        const QString target = home.path(u"old.dump"_s);
        writeFile(target, "earlier backup");
        // Both variables must be set before write(), which starts the tools.
        qputenv("ZIVO_PG_BIN", tools.path().toLocal8Bit());
        qputenv("PGPASSWORD", "s3cret-word");
        const admin::BackupResult r = admin::Backup::write(home.db(), target);
        qunsetenv("ZIVO_PG_BIN");
        qunsetenv("PGPASSWORD");
        // The server's address on the command line, the password only in the child's environment.
        const QString called = QString::fromUtf8(contents(calls)).trimmed();
        const db::DatabaseUrl url = home.db().url();
        // Checks the argument order: format and output file first, then host, port, user,
        // --no-password and database, and the password only in the echoed environment.
        QVERIFY2(called.startsWith(u"--format=custom --file "_s), qPrintable(called));
        QVERIFY2(called.endsWith(
                     u" --host %1 --port %2 --username %3 --no-password --dbname %4 PGPASSWORD=s3cret-word"_s
                         .arg(url.host)
                         .arg(url.port)
                         .arg(url.user, url.dbname)),
                 qPrintable(called));
        // The password must not leak into the error text shown to users.
        QVERIFY(!r.error.contains(u"s3cret"_s));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(u"not an archive"_s), qPrintable(r.error));
        QCOMPARE(contents(target), QByteArray("earlier backup"));
        // The pattern also catches temporary files named with a prefix or suffix around old.dump;
        // only the original may remain.
        QCOMPARE(QDir(home.home().root()).entryList({u"*old.dump*"_s}, QDir::Files | QDir::Hidden),
                 QStringList{u"old.dump"_s});
    }

    // pg_dump refuses a server newer than itself: the one chosen is of the server's own version.
    void toolsMatchTheServer()
    {
        if (!test::testEngines().contains(u"postgres"_s))
            QSKIP("needs PostgreSQL");
        test::TestHome home(u"postgres"_s);
        const int major = admin::PostgresTools::serverMajor(home.db());
        // Only majors from 10 up are accepted.
        QVERIFY(major >= 10);
        for (const QString &tool : {u"pg_dump"_s, u"pg_restore"_s}) {
            const admin::ToolRun run =
                admin::PostgresTools::run(admin::PostgresTools::program(tool, major), {u"--version"_s});
            QVERIFY2(run.failure(tool).isEmpty(), qPrintable(run.failure(tool)));
            const QString version = QString::fromUtf8(run.output);
            // For major 16 this expects " 16." in the output, e.g. "pg_dump (PostgreSQL) 16.2".
            QVERIFY2(version.contains(u" %1."_s.arg(major)), qPrintable(version));
        }
    }

    void refusedTargets_data() { test::addEngineRows(); }
    void refusedTargets()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        // A target whose parent folders are missing is refused rather than created, and so is a
        // target that is an existing directory.
        QVERIFY(!admin::Backup::write(home.db(), home.path(u"no/such/folder/x.db"_s)).ok);
        QVERIFY(!admin::Backup::write(home.db(), home.home().root()).ok);
    }
};

QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
