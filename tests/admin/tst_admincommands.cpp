/*
 * Exercises the program's backup, restore and check commands as a separate process on each test
 * engine, through runZivo with --home and, where a database must already exist, --database. The
 * helpers touch the database on short connections of their own between commands. Each test uses
 * its commands in order: init makes the database, backup writes the file, and restore brings it
 * back. The test classes exit code 2 as a refused or malformed command line and 1 as a failure
 * while working.
 */
#include "core/admin/Backup.h"
#include "database/Database.h"
#include "support/TestHome.h"
#include "support/ZivoCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

using Run = zivo::test::CommandRun;
using zivo::test::runZivo;

// The warehouse names the database holds, read on a connection of its own that is closed again,
// so that the commands find nobody else on the database.
QStringList warehouses(const QString &url)
{
    QString error;
    auto db = db::Database::open(db::DatabaseUrl::parse(url, &error));
    QStringList names;
    // The filter ckid >= 8000 keeps only the warehouses this test adds (8001, 8002). Ordering by
    // id puts the old one before the new one in the comparisons.
    for (const QVariantList &row : db->rows(u"SELECT ck FROM wwl_ck WHERE ckid >= 8000 ORDER BY ckid"_s))
        names << row[0].toString();
    return names;
}

// Like warehouses, this writes on a connection of its own and keeps nothing open for the command
// that runs next.
void addWarehouse(const QString &url, int id, const QString &name)
{
    QString error;
    auto db = db::Database::open(db::DatabaseUrl::parse(url, &error));
    db->exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id, name});
}

} // namespace

class tst_AdminCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // backup writes a checked file into BACKUP/ or where --output says; restore without --yes
    // changes nothing; with it the backup's data comes back and the replaced data is kept.
    void backupAndRestore_data() { test::addEngineRows(); }
    void backupAndRestore()
    {
        QFETCH(QString, engine);
        // The database is made by the program itself, so this test holds no connection to it.
        test::TestHome home(engine, test::TestHome::Start::Empty);
        const QString url = home.home().databaseUrl().toString();
        const QStringList at{u"--home"_s, home.home().root(), u"--database"_s, url};
        // init creates the tables that addWarehouse and the later commands need.
        Run r = runZivo(at + QStringList{u"init"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Added before the backup, so the backup holds 旧仓.
        addWarehouse(url, 8001, u"旧仓"_s);

        r = runZivo(at + QStringList{u"backup"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // backup prints the path of the file it wrote on stdout. Without --output the file goes
        // into the home's backup folder with a name starting "ZiVoMD".
        const QFileInfo written(r.out);
        QVERIFY2(written.isFile(), qPrintable(r.out));
        QCOMPARE(written.absolutePath(), QDir(home.home().backupDir()).absolutePath());
        QVERIFY(written.fileName().startsWith(u"ZiVoMD"_s));
        // An empty text from soundnessProblem means the file passed its check for that engine.
        const db::Engine kind = engine == u"sqlite"_s ? db::Engine::Sqlite : db::Engine::Postgres;
        QVERIFY(admin::Backup::soundnessProblem(kind, written.filePath()).isEmpty());

        const QString output = home.path(u"chosen/copy"_s + admin::Backup::extension(kind));
        // The folder is created first because backing up into a missing folder fails with code 1,
        // as failures shows.
        QDir().mkpath(QFileInfo(output).absolutePath());
        r = runZivo(at + QStringList{u"backup"_s, u"--output"_s, output});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QFileInfo(output).absoluteFilePath());
        QVERIFY(admin::Backup::soundnessProblem(kind, output).isEmpty());

        // Added after both backups, so a real restore must drop 新仓 and leave only 旧仓.
        addWarehouse(url, 8002, u"新仓"_s);
        const QStringList backupsBefore = QDir(home.home().backupDir()).entryList(QDir::Files);
        r = runZivo(at + QStringList{u"restore"_s, output});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(u"--yes"_s));
        QCOMPARE(warehouses(url), (QStringList{u"旧仓"_s, u"新仓"_s}));
        // An unchanged listing of the backup folder shows that the refused restore wrote no file
        // there either.
        QCOMPARE(QDir(home.home().backupDir()).entryList(QDir::Files), backupsBefore);

        r = runZivo(at + QStringList{u"restore"_s, output, u"--yes"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(warehouses(url), QStringList{u"旧仓"_s});
        // check must pass on the restored database.
        r = runZivo(at + QStringList{u"check"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Unknown options and a missing file argument are command-line errors (code 2). A folder
        // or file that does not exist is a failure while working (code 1).
        QTest::newRow("backup unknown option") << QStringList{u"backup"_s, u"--colour"_s} << 2;
        QTest::newRow("backup into a missing folder")
            << QStringList{u"backup"_s, u"--output"_s, u"/nonexistent/folder/x.db"_s} << 1;
        QTest::newRow("restore without file") << QStringList{u"restore"_s, u"--yes"_s} << 2;
        QTest::newRow("restore missing file")
            << QStringList{u"restore"_s, u"/nonexistent.db"_s, u"--yes"_s} << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        test::TestHome home;
        // The database is created before the command runs, so only the arguments can make it fail.
        home.db();
        const Run r = runZivo(QStringList{u"--home"_s, home.home().root()} + args);
        QCOMPARE(r.code, code);
        // Errors go to stderr alone; stdout stays empty.
        QVERIFY(!r.err.isEmpty());
        QVERIFY(r.out.isEmpty());
    }

    // On the server the command refuses while another connection is open, and says why.
    void restoreRefusedWhileConnected()
    {
        if (!test::testEngines().contains(u"postgres"_s))
            QSKIP("needs PostgreSQL");
        test::TestHome home(u"postgres"_s);
        // This connection stays open through the restore, so it is the other connection the
        // command finds.
        db::Database &db = home.db();
        const QString url = home.home().databaseUrl().toString();
        const QString file = home.path(u"x.dump"_s);
        QVERIFY(admin::Backup::write(db, file).ok);
        // Inserted after the backup: the row is still there only if the restore never ran.
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8003, '留下')"_s);
        const Run r =
            runZivo({u"--home"_s, home.home().root(), u"--database"_s, url, u"restore"_s, file, u"--yes"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"连接"_s), qPrintable(r.err));
        QCOMPARE(db.scalar(u"SELECT ck FROM wwl_ck WHERE ckid = 8003"_s).toString(), u"留下"_s);
    }
};

QTEST_MAIN(tst_AdminCommands)
#include "tst_admincommands.moc"
