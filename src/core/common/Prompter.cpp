/*
 * Routes every prompt through one installed Prompter, falling back to a standard-error printer
 * that needs no display; install() only stores the pointer, so the installed object must outlive
 * its use. The three shorthands fix the title and icon for each kind of message.
 */
#include "Prompter.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// Used when nothing is installed (headless commands): print and take the first answer.
class StderrPrompter : public Prompter
{
public:
    PromptAnswer message(const QString &title, const QString &text, PromptIcon,
                         PromptButtons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        // The first button of each set is the answer: Ok for Ok and OkCancel, Yes for YesNo and
        // YesNoCancel.
        switch (buttons) {
        case PromptButtons::Ok:
        case PromptButtons::OkCancel:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
            return PromptAnswer::Yes;
        }
        return PromptAnswer::Ok;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, QString *) override { return {}; }
    QString existingDirectory(const QString &, const QString &) override { return {}; }
    // The print dialog reports acceptance, so printing goes ahead with the printer as configured.
    bool printDialog(QPrinter *) override { return true; }
};

Prompter *g_installed = nullptr;

} // namespace

Prompter &Prompter::instance()
{
    static StderrPrompter fallback;
    return g_installed ? *g_installed : fallback;
}

void Prompter::install(Prompter *prompter)
{
    g_installed = prompter;
}

void Prompter::info(const QString &text)
{
    instance().message(u"提示信息"_s, text, PromptIcon::Information);
}

void Prompter::refuse(const QString &text)
{
    instance().message(u"系统提示"_s, text, PromptIcon::Error);
}

bool Prompter::confirm(const QString &text)
{
    return instance().message(u"提示"_s, text, PromptIcon::Question, PromptButtons::YesNo) ==
           PromptAnswer::Yes;
}

} // namespace zivo
