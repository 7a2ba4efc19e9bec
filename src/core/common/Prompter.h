#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace zivo {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// Every message box, question, file dialog and print dialog of the program goes through the one
// installed Prompter: the desktop shows Qt's dialogs, tests answer from a script.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual PromptAnswer message(const QString &title, const QString &text,
                                 PromptIcon icon = PromptIcon::Information,
                                 PromptButtons buttons = PromptButtons::Ok) = 0;
    // Empty when the user cancels.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // selectedFilter, when given, receives the filter entry the user chose.
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter,
                                 QString *selectedFilter = nullptr) = 0;
    virtual QString existingDirectory(const QString &caption, const QString &dir) = 0;
    // The system print dialog for this printer; false when cancelled.
    virtual bool printDialog(QPrinter *printer) = 0;

    // The installed prompter. Without one installed, messages go to standard error and every
    // question is answered with its first button.
    static Prompter &instance();
    // Takes no ownership; nullptr restores the default.
    static void install(Prompter *prompter);

    // Shorthands for the three message titles of the program.
    static void info(const QString &text);    // "提示信息", information
    static void refuse(const QString &text);  // "系统提示", error
    static bool confirm(const QString &text); // "提示", question, Yes/No
};

} // namespace zivo
