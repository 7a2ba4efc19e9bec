#pragma once

// Runs the real zivo executable as a child process, as a scheduled job or another program does.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace zivo::test {

struct CommandRun {
    int code = -1; // -1 when the program crashed or was killed
    QString out;   // standard output, trimmed
    QString err;   // standard error, trimmed
};

// A child without a display and without the caller's ZIVO_HOME, so only its arguments choose the home.
inline void prepareZivo(QProcess &process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZIVO_HOME"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
}

inline CommandRun runZivo(const QStringList &args, int timeoutMs = 300000)
{
    QProcess p;
    prepareZivo(p);
    p.start(QString::fromUtf8(ZIVO_EXECUTABLE), args);
    if (!p.waitForFinished(timeoutMs))
        qWarning("zivo did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

} // namespace zivo::test
