/*
 * Runs scripts/install-deps.sh with a PATH that holds only a temporary folder of small shell
 * scripts plus links to the real bash and grep. Through these scripts the install script sees a
 * chosen uid, a chosen set of missing packages, and a sudo that may or may not exist. Machine
 * builds the folder in its constructor. run() then executes the script once and returns its exit
 * code, its output, and the lines that sudo and apt-get appended to a log. The slots compare that
 * log with the exact command sequence each case expects.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// scripts/install-deps.sh on a made-up machine: a folder of stand-ins is the whole PATH. dpkg-query
// reports the given packages missing, id the given user, and sudo and apt-get write what they were
// asked to a log instead of doing it.
class Machine
{
public:
    Machine(int uid, bool hasSudo, const QStringList &missing)
    {
        // The script needs a real bash and grep, so these two are linked from the system; if
        // either cannot be found or linked, the whole test aborts.
        link(u"bash"_s);
        link(u"grep"_s);
        // id prints the uid only when asked with -u and prints nothing for any other argument.
        write(u"id"_s, u"[ \"$1\" = -u ] && echo %1\n"_s.arg(uid));
        // dpkg-query exits 1 when its third argument is one of the space-padded missing names. For
        // example, missing {libsodium-dev, postgresql} gives " libsodium-dev postgresql ", and
        // "$3" = postgresql matches only as a whole word.
        write(u"dpkg-query"_s,
              u"case \" %1 \" in *\" $3 \"*) exit 1 ;; esac\nprintf 'install ok installed'\n"_s.arg(
                  missing.join(u' ')));
        // apt-get only logs its arguments, so nothing is ever installed.
        write(u"apt-get"_s, u"echo \"apt-get $*\" >> '%1'\n"_s.arg(logPath()));
        // Without hasSudo the folder has no sudo at all. The sudo script logs itself and then
        // execs the rest, so each command appears twice in the log: the sudo line first, then the
        // apt-get line.
        if (hasSudo)
            write(u"sudo"_s, u"echo \"sudo $*\" >> '%1'\nexec \"$@\"\n"_s.arg(logPath()));
    }

    struct Result {
        int code;
        QString out, err;
        QStringList calls;
    };

    Result run()
    {
        QProcess p;
        QProcessEnvironment env;
        // The environment starts empty, so PATH is its only variable and the folder's tools are
        // the only ones found.
        env.insert(u"PATH"_s, m_bin.path());
        p.setProcessEnvironment(env);
        p.start(QString::fromUtf8(ZIVO_SOURCE_DIR "/scripts/install-deps.sh"), {});
        // On a timeout only a warning is printed, and the result is still read.
        if (!p.waitForFinished(30000))
            qWarning("install-deps.sh did not finish");
        QFile log(logPath());
        QStringList calls;
        // A missing log means neither sudo nor apt-get ran, and calls stays empty.
        if (log.open(QIODevice::ReadOnly))
            calls = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // A crash reports -1, so it can never pass as exit code 0.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
                calls};
    }

private:
    QString logPath() const { return m_bin.path() + u"/calls.log"_s; }
    void link(const QString &tool)
    {
        const QString real = QStandardPaths::findExecutable(tool);
        if (real.isEmpty() || !QFile::link(real, m_bin.path() + u"/"_s + tool))
            qFatal("no %s to link", qPrintable(tool));
    }
    void write(const QString &tool, const QString &body)
    {
        QFile f(m_bin.path() + u"/"_s + tool);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write("#!/bin/sh\n" + body.toUtf8());
        // The owner execute bit is what lets the script find and run the tool through PATH.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    // The folder and its log are removed with the Machine, so every case starts fresh.
    QTemporaryDir m_bin;
};

} // namespace

class tst_InstallDeps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installsWhatIsMissing_data()
    {
        QTest::addColumn<int>("uid");
        QTest::addColumn<bool>("hasSudo");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("calls");
        const QStringList two{u"libsodium-dev"_s, u"postgresql"_s};
        const QString install = u"apt-get install -y -qq --no-install-recommends libsodium-dev postgresql"_s;
        QTest::newRow("root") << 0 << false << two << QStringList{u"apt-get update -qq"_s, install};
        QTest::newRow("user with sudo") << 1000 << true << two
                                        << QStringList{u"sudo apt-get update -qq"_s, u"apt-get update -qq"_s,
                                                       u"sudo "_s + install, install};
        // With nothing missing, even a user without sudo must succeed and make no calls.
        QTest::newRow("nothing missing") << 1000 << false << QStringList() << QStringList();
    }
    void installsWhatIsMissing()
    {
        QFETCH(int, uid);
        QFETCH(bool, hasSudo);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, calls);
        const Machine::Result r = Machine(uid, hasSudo, missing).run();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.calls, calls);
    }

    // A user who is neither root nor has sudo is told the one command to run as root, and the
    // script fails without trying anything.
    void withoutRootOrSudoNamesTheCommand()
    {
        const Machine::Result r = Machine(1000, false, {u"libsodium-dev"_s, u"postgresql"_s}).run();
        QVERIFY(r.code != 0);
        QCOMPARE(r.calls, QStringList());
        QStringList commands;
        for (const QString &line : r.err.split(u'\n'))
            if (line.contains(u"apt-get install"_s))
                commands.append(line.trimmed());
        QCOMPARE(commands.size(), 1);
        QVERIFY2(commands.first().endsWith(
                     u"apt-get install -y --no-install-recommends libsodium-dev postgresql"_s),
                 qPrintable(commands.first()));
        QVERIFY2(!r.err.contains(u"not found"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_InstallDeps)
#include "tst_installdeps.moc"
