#pragma once

#include <QString>
#include <QStringList>

namespace zivo::app {

// zivo [--home DIR] [--database URL] [COMMAND ARGS…] | --version | --help
struct CommandLine {
    QString home;
    QString database;
    QString command;  // empty: the desktop program
    QStringList args; // the command's own arguments
    bool version = false;
    bool help = false;
    QString error;

    static CommandLine parse(const QStringList &arguments);
    static QString usage();
};

} // namespace zivo::app
