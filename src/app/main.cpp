/*
 * Entry point of the program. It parses the raw arguments and answers parse errors, help and
 * version before any Qt application exists. It then chooses an offscreen GUI application for named
 * commands or a full widget application for the desktop. Next it prepares the home folders,
 * applies an optional database URL and makes that home current. Last, it dispatches either to
 * runCommand or to the desktop, which runs with the Qt prompter installed.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Desktop.h"
#include "core/common/Home.h"
#include "core/common/Prompter.h"
#include "database/DatabaseUrl.h"
#include "ui/common/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every argv entry is decoded with the local 8-bit encoding, including the program name in
// argv[0].
QStringList rawArguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    const zivo::app::CommandLine cl = zivo::app::CommandLine::parse(rawArguments(argc, argv));
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(cl.error), qPrintable(zivo::app::CommandLine::usage()));
        return 2;
    }
    if (cl.help) {
        std::fprintf(stdout, "%s", qPrintable(zivo::app::CommandLine::usage()));
        return 0;
    }
    if (cl.version) {
        std::fprintf(stdout, "zivo 5.86\n");
        return 0;
    }

    // Headless commands still draw the default pictures, which needs a GUI application.
    const bool headless = !cl.command.isEmpty();
    // The offscreen platform is set only when the user has chosen none, and it must be set before
    // the application object is built, because the platform is picked then.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication derives from QGuiApplication, so one pointer can own either kind of
    // application.
    std::unique_ptr<QGuiApplication> app;
    if (headless)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(u"ZiVo"_s);
    QCoreApplication::setApplicationName(u"ZiVo"_s);
    QCoreApplication::setApplicationVersion(u"5.86"_s);

    zivo::Home home(zivo::Home::resolveRoot(cl.home));
    QString error;
    // The folders must exist before any command or window runs; failure exits with 1.
    if (!home.ensureFolders(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!cl.database.isEmpty()) {
        zivo::db::DatabaseUrl url = zivo::db::DatabaseUrl::parse(cl.database, &error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        // A relative SQLite path is resolved against the working directory at startup.
        if (url.isSqlite())
            url.path = QFileInfo(url.path).absoluteFilePath();
        home.useDatabaseUrl(url);
    }
    // The home is made current only after the URL override, so the current home carries that URL.
    zivo::Home::setCurrent(home);

    if (headless)
        return zivo::app::runCommand(cl, home);

    // The prompter lives on the stack, and it is uninstalled before it goes out of scope.
    zivo::ui::QtPrompter prompter;
    zivo::Prompter::install(&prompter);
    const int code = zivo::app::runDesktop(home);
    zivo::Prompter::install(nullptr);
    return code;
}
