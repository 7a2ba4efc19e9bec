/*
 * Runs the program's command-line entry as a separate process through runZivo and checks its exit
 * codes and output. The runs cover the version, refused arguments, init then demo then check on
 * each engine, and how demo volume grows with --scale. They also cover what check reports for a
 * dropped table or a missing database, and how a --database address is kept in the home or
 * reported when its server does not answer. Most tests use a temporary directory as home, where
 * the SQLite database sits at data/ZiVoMD.db.
 */
#include "database/Database.h"
#include "support/TestHome.h"
#include "support/ZivoCommand.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = zivo::test::CommandRun;
using zivo::test::runZivo;

// The database argument of a test over one engine: a file in the home, or a fresh PostgreSQL database.
QString databaseArg(zivo::test::TestHome &home)
{
    return home.home().databaseUrl().toString();
}

// Sums the rows of every table named wwl_…_main except wwl_main itself, as the measure of how much
// demo wrote.
qint64 documentLines(zivo::db::Database &db)
{
    qint64 total = 0;
    for (const QString &table : db.tableNames()) {
        if (table.startsWith(u"wwl_"_s) && table.endsWith(u"_main"_s) && table != u"wwl_main"_s)
            total += db.scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong();
    }
    return total;
}

} // namespace

class tst_Commands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void version()
    {
        const Run r = runZivo({u"--version"_s});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(u"5.86"_s));
    }

    // Each row must fail with a nonzero exit code and a message on stderr; a URL carrying a
    // password is refused rather than used.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{u"--home"_s, u"/tmp"_s, u"frobnicate"_s};
        QTest::newRow("unknown option") << QStringList{u"--colour"_s};
        QTest::newRow("bad database url") << QStringList{u"--database"_s, u"mysql://x/y"_s, u"check"_s};
        QTest::newRow("password in url")
            << QStringList{u"--database"_s, u"postgresql://u:pw@h/db"_s, u"check"_s};
        QTest::newRow("demo without scale number") << QStringList{u"demo"_s, u"--scale"_s, u"many"_s};
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // Every row gets its own empty home.
        const Run r = runZivo(QStringList{u"--home"_s, dir.path()} + args);
        QVERIFY(r.code != 0);
        QVERIFY(!r.err.trimmed().isEmpty());
    }

    // init on an empty database, then demo, then check; the database argument is remembered in the
    // home.
    void initDemoCheck_data() { zivo::test::addEngineRows(); }
    void initDemoCheck()
    {
        QFETCH(QString, engine);
        // Start::Empty gives a database with no tables, so init must create them.
        zivo::test::TestHome home(engine, zivo::test::TestHome::Start::Empty);
        const QString url = databaseArg(home);
        QTemporaryDir cliHome;
        Run r = runZivo({u"--home"_s, cliHome.path(), u"--database"_s, url, u"init"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The later calls pass no --database, so they only work if init stored the address in the
        // home.
        r = runZivo({u"--home"_s, cliHome.path(), u"demo"_s, u"--scale"_s, u"1"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = runZivo({u"--home"_s, cliHome.path(), u"check"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(u"数据库完好"_s));
    }

    void demoVolumeGrowsLinearly()
    {
        qint64 lines[2] = {};
        // Each scale runs in its own home.
        for (int scale : {1, 3}) {
            QTemporaryDir dir;
            const Run r = runZivo({u"--home"_s, dir.path(), u"demo"_s, u"--scale"_s, QString::number(scale)});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            auto db =
                zivo::db::Database::open(zivo::db::DatabaseUrl::sqlite(dir.path() + u"/data/ZiVoMD.db"_s));
            lines[scale == 1 ? 0 : 1] = documentLines(*db);
        }
        QVERIFY(lines[0] > 1000);
        const double ratio = double(lines[1]) / double(lines[0]);
        // The ratio must lie within 10% of 3: with 1,200 lines at scale 1, scale 3 must give
        // between 3,240 and 3,960.
        QVERIFY2(ratio > 2.7 && ratio < 3.3, qPrintable(QString::number(ratio)));
    }

    void checkReportsProblems()
    {
        QTemporaryDir dir;
        QVERIFY(runZivo({u"--home"_s, dir.path(), u"init"_s}).code == 0);
        {
            // The enclosing block closes this connection before check opens the file.
            auto db =
                zivo::db::Database::open(zivo::db::DatabaseUrl::sqlite(dir.path() + u"/data/ZiVoMD.db"_s));
            db->exec(u"DROP TABLE wwl_ck"_s);
        }
        const Run r = runZivo({u"--home"_s, dir.path(), u"check"_s});
        // Exit code 1 means check ran and found a problem, here naming the dropped table.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"wwl_ck"_s), qPrintable(r.err));
    }

    // An address given with --database is remembered only once it has been opened: a typo never
    // locks the home out of the database it uses.
    void failedAddressIsNotRemembered()
    {
        QTemporaryDir dir;
        QVERIFY(runZivo({u"--home"_s, dir.path(), u"init"_s}).code == 0);
        // Nothing listens on port 1 of the loopback address, so opening this address fails.
        const Run bad = runZivo({u"--home"_s, dir.path(), u"--database"_s,
                                 u"postgresql://nobody@127.0.0.1:1/none"_s, u"check"_s});
        QVERIFY(bad.code != 0);
        QSettings ini(dir.path() + u"/ServerConfig.ini"_s, QSettings::IniFormat);
        // The home's settings must still hold no address, and the next check without --database
        // must use the home's own database.
        QVERIFY(ini.value(u"Database/Url"_s).toString().isEmpty());
        const Run again = runZivo({u"--home"_s, dir.path(), u"check"_s});
        QVERIFY2(again.code == 0, qPrintable(again.err));
    }

    // A server that takes the connection and never answers is reported within a few seconds.
    void silentServerIsReportedSoon()
    {
        // This server accepts connections but never reads or writes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QTemporaryDir dir;
        QElapsedTimer timer;
        timer.start();
        const Run r =
            runZivo({u"--home"_s, dir.path(), u"--database"_s,
                     u"postgresql://nobody@127.0.0.1:%1/zivo"_s.arg(silent.serverPort()), u"check"_s});
        const qint64 ms = timer.elapsed();
        QVERIFY(r.code != 0);
        QVERIFY(!r.err.trimmed().isEmpty());
        // The failure must arrive in under seven seconds.
        QVERIFY2(ms < 7000, qPrintable(QString::number(ms)));
    }

    void checkWithoutDatabase()
    {
        QTemporaryDir dir;
        const Run r = runZivo({u"--home"_s, dir.path(), u"check"_s});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(u"不存在"_s));
        // check must not create the database file it looked for.
        QVERIFY(!QFile::exists(dir.path() + u"/data/ZiVoMD.db"_s));
    }
};

QTEST_MAIN(tst_Commands)
#include "tst_commands.moc"
