/*
 * Finds the server's client programs, builds their connection arguments, runs them as child
 * processes and sums up the outcome in a ToolRun. program() and serverMajor() are used together,
 * so the client of the server's own major version is found first. run() never throws: every
 * problem, from a missing program to a timeout, comes back as the ToolRun's text, and failure()
 * turns that text into one sentence.
 */
#include "PostgresTools.h"

#include "database/Database.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

const QString debianRoot = u"/usr/lib/postgresql"_s;

// An empty result means "not here": callers try the next place when it is empty.
QString executableIn(const QString &folder, const QString &name)
{
    const QFileInfo file(QDir(folder).filePath(name));
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

} // namespace

QString ToolRun::failure(const QString &program) const
{
    // Not finished covers a program never found or started, a timeout and a crash, and run() puts
    // text in errors for each of them.
    if (!finished)
        return errors.isEmpty() ? u"%1 未能运行"_s.arg(program) : u"%1 未能运行：%2"_s.arg(program, errors);
    if (exitCode == 0)
        return {};
    return errors.isEmpty() ? u"%1 失败（退出码 %2）"_s.arg(program).arg(exitCode)
                            : u"%1 失败：%2"_s.arg(program, errors);
}

QString PostgresTools::program(const QString &name, int serverMajor)
{
    // When the variable is set, only that folder is looked in: a program missing there gives an
    // empty result, with no fallback.
    const QString chosen = qEnvironmentVariable("ZIVO_PG_BIN");
    if (!chosen.isEmpty())
        return executableIn(chosen, name);
    if (serverMajor > 0) {
        const QString exact = executableIn(debianRoot + u"/%1/bin"_s.arg(serverMajor), name);
        if (!exact.isEmpty())
            return exact;
    }
    QStringList versions = QDir(debianRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Sorted newest first by number, so "16" comes before "9", which a plain text sort would put
    // first.
    std::sort(versions.begin(), versions.end(),
              [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &version : versions) {
        const QString found = executableIn(debianRoot + u"/"_s + version + u"/bin"_s, name);
        if (!found.isEmpty())
            return found;
    }
    return QStandardPaths::findExecutable(name);
}

int PostgresTools::serverMajor(db::Database &db)
{
    // server_version_num is a whole number, for example 160002, and 160002 / 10000 gives 16. A
    // value that is not a number reads as 0, which program() treats as "version unknown".
    return db.scalar(u"SHOW server_version_num"_s).toInt() / 10000;
}

QStringList PostgresTools::connectionArguments(const db::DatabaseUrl &url)
{
    QStringList args{u"--host"_s, url.host, u"--port"_s, QString::number(url.port)};
    if (!url.user.isEmpty())
        args << u"--username"_s << url.user;
    args << u"--no-password"_s << u"--dbname"_s << url.dbname;
    return args;
}

ToolRun PostgresTools::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ToolRun result;
    if (program.isEmpty()) {
        result.errors =
            u"找不到 PostgreSQL 客户端程序（请安装 postgresql-client，或用 ZIVO_PG_BIN 指明其文件夹）"_s;
        return result;
    }
    QProcess process;
    // The child gets this process's environment, so PGPASSWORD and the other libpq variables reach
    // it.
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        result.errors = process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // After kill the process is waited for again, so it has ended before the QProcess is
        // destroyed.
        process.waitForFinished();
        result.errors = u"运行超时"_s;
        return result;
    }
    // A crash leaves finished false whatever the exit code reads.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!result.finished && result.errors.isEmpty())
        result.errors = u"进程异常结束"_s;
    return result;
}

} // namespace zivo::admin
