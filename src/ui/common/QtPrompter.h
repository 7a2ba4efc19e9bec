/*
 * Subclasses Prompter and overrides its message, file, directory and print prompts, so code that
 * holds only a Prompter reaches these Qt dialogs through virtual calls.
 */
#pragma once

#include "core/common/Prompter.h"

namespace zivo::ui {

// The desktop's prompter: Qt's message boxes, file dialogs and print dialog.
class QtPrompter : public Prompter
{
public:
    PromptAnswer message(const QString &title, const QString &text, PromptIcon icon,
                         PromptButtons buttons) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    // selectedFilter defaults to nullptr, so callers that do not need the filter the user picked
    // can leave it out.
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter,
                         QString *selectedFilter = nullptr) override;
    QString existingDirectory(const QString &caption, const QString &dir) override;
    bool printDialog(QPrinter *printer) override;
};

} // namespace zivo::ui
