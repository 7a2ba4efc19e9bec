#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zivo::ui {

// A helper program the "辅助功能" menu starts: the first candidate found on PATH is started with
// its arguments; when none is installed the entry says so.
struct DesktopProgram {
    struct Candidate {
        QString program;
        QStringList arguments;
    };
    QString entryName; // the menu entry that starts it
    std::vector<Candidate> candidates;
    QString missingMessage;
};

const std::vector<DesktopProgram> &desktopPrograms();

// Starts the program of the menu entry, or shows its missing message (title "提示").
void startDesktopProgram(const QString &entryName);

} // namespace zivo::ui
