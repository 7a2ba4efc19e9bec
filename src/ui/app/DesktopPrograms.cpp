/*
 * Maps three menu entry names to lists of executables, and starts the first one found on PATH.
 * startDesktopProgram() tries the candidates in order. It skips one whose path is empty or whose
 * detached start fails, and it shows the entry's missing message only after every candidate has
 * failed. An entry name not in the table does nothing, with no message.
 */
#include "DesktopPrograms.h"

#include "core/common/Prompter.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zivo::ui {

const std::vector<DesktopProgram> &desktopPrograms()
{
    // The desktop's word processor, spreadsheet and calculator, in order of preference.
    static const std::vector<DesktopProgram> programs = {
        {u"Word2"_s,
         {{u"libreoffice"_s, {u"--writer"_s}},
          {u"soffice"_s, {u"--writer"_s}},
          {u"lowriter"_s, {}},
          {u"abiword"_s, {}}},
         u"没找到Word程序，请确认已安装"_s},
        {u"Excel2"_s,
         {{u"libreoffice"_s, {u"--calc"_s}},
          {u"soffice"_s, {u"--calc"_s}},
          {u"localc"_s, {}},
          {u"gnumeric"_s, {}}},
         u"没找到Excel程序，请确认已安装"_s},
        {u"NJS"_s,
         {{u"gnome-calculator"_s, {}},
          {u"kcalc"_s, {}},
          {u"galculator"_s, {}},
          {u"mate-calc"_s, {}},
          {u"qalculate-gtk"_s, {}},
          {u"xcalc"_s, {}}},
         u"没找到计算器程序，请确认已安装"_s},
    };
    return programs;
}

void startDesktopProgram(const QString &entryName)
{
    for (const DesktopProgram &program : desktopPrograms()) {
        if (program.entryName != entryName)
            continue;
        for (const DesktopProgram::Candidate &candidate : program.candidates) {
            // findExecutable() searches PATH and returns an empty string when the program is not
            // found.
            const QString path = QStandardPaths::findExecutable(candidate.program);
            if (!path.isEmpty() && QProcess::startDetached(path, candidate.arguments))
                return;
        }
        // Reached only after every candidate was skipped; the return then stops the search through
        // the remaining entries.
        Prompter::instance().message(u"提示"_s, program.missingMessage, PromptIcon::Warning);
        return;
    }
}

} // namespace zivo::ui
