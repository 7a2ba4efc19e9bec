/*
 * Runs the year-end carry-over as the program's yearend command in a separate process, against the
 * same database the test then inspects. Refused invocations must exit with code 2, write an error
 * on stderr and change nothing. A full run must write a backup, report each step on stderr and
 * leave the expected stock. A process killed after any reported step must leave the database as it
 * was, and LastStepHold stalls the final step long enough for the test to kill it at each point.
 */
#include "admin/YearEndFixture.h"
#include "core/admin/YearEnd.h"
#include "support/TestHome.h"
#include "support/ZivoCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::test::yearend;
using test::TestHome;

namespace {

using Run = zivo::test::CommandRun;

// The child process gets the test home's root and database URL, so it works on the very database
// the test fills and reads.
QStringList commandLine(TestHome &home, const QStringList &args)
{
    return QStringList{u"--home"_s, home.home().root(), u"--database"_s, home.home().databaseUrl().toString(),
                       u"yearend"_s} +
           args;
}

Run runYearEnd(TestHome &home, const QStringList &args)
{
    return zivo::test::runZivo(commandLine(home, args));
}

bool isStep(const QString &line)
{
    // Only lines with one of these two prefixes count as steps; other stderr output is ignored.
    return line.startsWith(u"已结转"_s) || line.startsWith(u"已删除"_s);
}

// Holds the carry-over inside its last step, before it can commit: removing a header of the last
// type waits, for seconds on SQLite (a long count) and on PostgreSQL for a lock the test holds
// until it lets go.
class LastStepHold
{
public:
    // Both branches add a trigger that runs before each delete on the given table.
    LastStepHold(TestHome &home, const QString &table) : m_db(home.db())
    {
        if (m_db.url().isSqlite()) {
            m_db.exec(u"CREATE TABLE hold_rows (x INTEGER)"_s);
            // Joining 700 rows three ways gives 343,000,000 combinations per deleted row, which
            // takes seconds.
            m_db.exec(u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 700) "
                      "INSERT INTO hold_rows SELECT x FROM n"_s);
            m_db.exec(
                u"CREATE TRIGGER hold_delete BEFORE DELETE ON "_s + table +
                u" BEGIN SELECT max(a.x + b.x + c.x) FROM hold_rows a, hold_rows b, hold_rows c; END"_s);
            return;
        }
        // The transaction-level lock is freed when the deleting transaction ends, whether by
        // commit or by rollback.
        m_db.exec(u"CREATE FUNCTION hold_delete() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN PERFORM pg_advisory_xact_lock(7313); RETURN OLD; END $$"_s);
        m_db.exec(u"CREATE TRIGGER hold_delete BEFORE DELETE ON "_s + table +
                  u" FOR EACH ROW EXECUTE FUNCTION hold_delete()"_s);
        // A second connection holds the same key for its whole session, so every delete in the
        // child waits until the test unlocks.
        m_lock = home.openAnother();
        m_lock->scalar(u"SELECT pg_advisory_lock(7313)"_s);
    }
    // After the held process was killed: on PostgreSQL its server process goes on until it gets the
    // lock, then finds its client gone and rolls back; taking the lock again waits for that.
    void afterKill()
    {
        // On SQLite there is no lock connection, and killing the process ends its work.
        if (!m_lock)
            return;
        m_lock->scalar(u"SELECT pg_advisory_unlock(7313)"_s);
        // Taking the lock again blocks until the killed run's server side has got the lock, found
        // its client gone and rolled back, so the snapshot sees the result; it also holds the lock
        // again for the next round.
        m_lock->scalar(u"SELECT pg_advisory_lock(7313)"_s);
    }

private:
    db::Database &m_db;
    // Null on SQLite.
    std::unique_ptr<db::Database> m_lock;
};

} // namespace

class tst_YearEndCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Refused cases: no --yes, a day that does not exist in its month, a date value with no
    // digits, and an unknown option.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("without --yes") << QStringList{u"--date"_s, cutOff.toString(Qt::ISODate)};
        QTest::newRow("bad date") << QStringList{u"--date"_s, u"2024-02-30"_s, u"--yes"_s};
        QTest::newRow("date without digits") << QStringList{u"--date=last-year"_s, u"--yes"_s};
        QTest::newRow("unknown option") << QStringList{u"--yes"_s, u"--force"_s};
    }
    void refused()
    {
        QFETCH(QStringList, args);
        TestHome home;
        fill(home.db());
        const Snapshot before = snapshot(home.db());
        const Run r = runYearEnd(home, args);
        // Exit code 2 marks refused arguments; the empty backup folder checked below shows that
        // refusal comes before any backup.
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.trimmed().isEmpty());
        const Snapshot after = snapshot(home.db());
        QVERIFY2(after == before, qPrintable(describe(before, after)));
        QVERIFY(QDir(home.home().backupDir()).entryList(QDir::Files).isEmpty());
    }

    void runsToTheEnd_data() { test::addEngineRows(); }
    void runsToTheEnd()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        fill(home.db());
        const Snapshot before = snapshot(home.db());
        const Run r = runYearEnd(home, {u"--date"_s, cutOff.toString(Qt::ISODate), u"--yes"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(u"转结完毕!"_s), qPrintable(r.out));

        // The backup it names was written into the home's BACKUP folder first.
        const QStringList backups = QDir(home.home().backupDir()).entryList(QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY2(r.out.contains(backups.first()), qPrintable(r.out));
        // The backup must have content, not merely exist.
        QVERIFY(QFileInfo(home.home().backupDir() + u"/"_s + backups.first()).size() > 0);

        QStringList steps = r.err.split(u'\n');
        steps.removeIf([](const QString &line) { return !isStep(line); });
        // One step for stock plus one per stock-moving type.
        QCOMPARE(steps.size(), 1 + admin::YearEnd::typeOrder().size());

        const Snapshot after = snapshot(home.db());
        QVERIFY(after != before);
        QCOMPARE(after.figures.value(u"wwl_jhd_top"_s), u"1"_s); // the one after the cut-off
        for (const QDate &day : readDays) {
            const auto stock = stockQuery(home.db(), day);
            for (const Item &item : items)
                QVERIFY2(std::abs(stock.value(item.code).toDouble() - expectedStock(item.code, day)) < 1e-6,
                         qPrintable(item.code));
        }
    }

    // Killed after each step it has told of, the carry-over leaves the database as it was.
    void killedHalfwayChangesNothing_data() { test::addEngineRows(); }
    void killedHalfwayChangesNothing()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        fill(home.db());
        LastStepHold hold(home, typeOf(admin::YearEnd::typeOrder().constLast()).headerTable);
        const Snapshot before = snapshot(home.db());
        // The stock step and every type but the held last one.
        const int moments = int(admin::YearEnd::typeOrder().size());
        for (int moment = 1; moment <= moments; ++moment) {
            QProcess p;
            zivo::test::prepareZivo(p);
            // Steps are written to stderr, so canReadLine and readLine read that channel.
            p.setReadChannel(QProcess::StandardError);
            p.start(QString::fromUtf8(ZIVO_EXECUTABLE),
                    commandLine(home, {u"--date"_s, cutOff.toString(Qt::ISODate), u"--yes"_s}));
            int told = 0;
            QString seen;
            while (told < moment) {
                // After two minutes without output the loop stops, and the checks below fail
                // showing what was seen.
                if (!p.canReadLine() && !p.waitForReadyRead(120000))
                    break;
                while (told < moment && p.canReadLine()) {
                    const QString line = QString::fromUtf8(p.readLine()).trimmed();
                    seen += line + u"\n"_s;
                    if (isStep(line))
                        ++told;
                }
            }
            // The process must still be running, held in the last step; had it finished, the kill
            // would test nothing.
            QVERIFY2(p.state() == QProcess::Running,
                     qPrintable(seen + QString::fromUtf8(p.readAllStandardOutput())));
            QVERIFY2(told == moment, qPrintable(seen));
            p.kill();
            QVERIFY(p.waitForFinished(60000));
            // On PostgreSQL this waits for the killed run's rollback before the snapshot is taken.
            hold.afterKill();
            const Snapshot after = snapshot(home.db());
            QVERIFY2(after == before,
                     qPrintable(u"killed after step %1: "_s.arg(moment) + describe(before, after)));
        }
    }
};

QTEST_MAIN(tst_YearEndCommand)
#include "tst_yearendcommand.moc"
