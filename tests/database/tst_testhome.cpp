#include "core/common/Clock.h"
#include "core/common/PasswordHash.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

// The test set-up itself: which engines a run covers, and what a test's database starts with.
class tst_TestHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Run by engineChecks in a child process with the environment of each case.
    void listEngines() { qInfo("engines: %s", qPrintable(test::testEngines().join(u' '))); }

    // A run that was meant to cover PostgreSQL and cannot reach it fails rather than passing on
    // SQLite alone.
    void engineChecks_data()
    {
        QTest::addColumn<QString>("require");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("outcome"); // the engines listed, or the text of the failure
        QTest::newRow("nothing asked") << QString() << QString() << u"engines: sqlite"_s;
        QTest::newRow("required, no server") << u"1"_s << QString() << u"ZIVO_TEST_REQUIRE_PG"_s;
        QTest::newRow("server unreachable")
            << QString() << u"postgresql://postgres@127.0.0.1:1/postgres"_s << u"cannot be used"_s;
        QTest::newRow("required, server unreachable")
            << u"1"_s << u"postgresql://postgres@127.0.0.1:1/postgres"_s << u"cannot be used"_s;
        QTest::newRow("no PostgreSQL address") << u"1"_s << u"sqlite:/tmp/zivo.db"_s << u"ZIVO_TEST_PG"_s;
        const QString server = qEnvironmentVariable("ZIVO_TEST_PG");
        if (!server.isEmpty())
            QTest::newRow("required, server up") << u"1"_s << server << u"engines: sqlite postgres"_s;
    }
    void engineChecks()
    {
        QFETCH(QString, require);
        QFETCH(QString, server);
        QFETCH(QString, outcome);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ZIVO_TEST_REQUIRE_PG"_s, require);
        env.insert(u"ZIVO_TEST_PG"_s, server);
        env.insert(u"QTEST_DISABLE_STACK_DUMP"_s, u"1"_s); // the expected abort needs no debugger
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {u"listEngines"_s});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput()) +
                               QString::fromUtf8(child.readAllStandardError());
        const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        QVERIFY2(passed == outcome.startsWith(u"engines:"_s), qPrintable(output));
        QVERIFY2(output.contains(outcome), qPrintable(output));
    }

    // A test's database holds a new installation; asked to start empty, it is seeded on first use
    // by the home's own settings.
    void seededOrEmpty_data() { test::addEngineRows(); }
    void seededOrEmpty()
    {
        QFETCH(QString, engine);
        const QString admin = QString::fromUtf16(db::adminCode);
        {
            test::TestHome home(engine);
            if (engine == u"postgres"_s) {
                // Copied from the run's template, when it made one, before any use.
                auto raw = db::Database::open(home.home().databaseUrl());
                QCOMPARE(db::Schema::version(*raw), qEnvironmentVariable("ZIVO_TEST_PG_TEMPLATE").isEmpty()
                                                        ? 0
                                                        : db::Schema::currentVersion);
            }
            db::Database &db = home.db();
            QCOMPARE(db::Schema::version(db), db::Schema::currentVersion);
            QVERIFY(verifyPassword(
                u"admin"_s, db.scalar(u"SELECT pass FROM wwl_user WHERE bm = ?"_s, {admin}).toString()));
        }
        {
            test::TestHome home(engine, test::TestHome::Start::Empty);
            if (engine == u"postgres"_s) {
                auto raw = db::Database::open(home.home().databaseUrl());
                QCOMPARE(raw->tableNames(), QStringList());
            }
            home.home().setServerValue(u"Install"_s, u"InitialPassword"_s, u"仓库2024"_s);
            FixedClock clock(QDateTime(QDate(2007, 11, 5), QTime(8, 0)));
            Clock::install(&clock);
            db::Database &db = home.db();
            Clock::install(nullptr);
            const QList<QVariantList> rows =
                db.rows(u"SELECT pass, ST_time FROM wwl_user WHERE bm = ?"_s, {admin});
            QCOMPARE(rows.size(), 1);
            QVERIFY(verifyPassword(u"仓库2024"_s, rows.first().value(0).toString()));
            QCOMPARE(db::valueText(rows.first().value(1)), u"2007-11-05"_s);
        }
    }

    // Test databases on one server are each their own: a change in one is not seen in another,
    // nor in the next test's.
    void databasesAreSeparate_data() { test::addEngineRows(); }
    void databasesAreSeparate()
    {
        QFETCH(QString, engine);
        test::TestHome first(engine);
        test::TestHome second(engine);
        first.db().exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (1000, '个')"_s);
        QCOMPARE(second.db().scalar(u"SELECT COUNT(*) FROM wwl_dw"_s).toInt(), 0);
        QVERIFY(first.home().databaseUrl().toString() != second.home().databaseUrl().toString());
    }
};

QTEST_MAIN(tst_TestHome)
#include "tst_testhome.moc"
