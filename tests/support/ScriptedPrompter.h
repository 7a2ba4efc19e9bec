#pragma once

#include "core/common/Prompter.h"

#include <QList>
#include <QQueue>

namespace zivo::test {

// Records every message and answers questions and file dialogs from queues. Installs itself for
// its lifetime.
class ScriptedPrompter : public Prompter
{
public:
    struct Message {
        QString title;
        QString text;
        PromptIcon icon;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    PromptAnswer message(const QString &title, const QString &text, PromptIcon icon,
                         PromptButtons buttons) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter,
                         QString *selectedFilter = nullptr) override;
    QString existingDirectory(const QString &caption, const QString &dir) override;
    bool printDialog(QPrinter *printer) override;

    QList<Message> messages;
    QQueue<PromptAnswer> answers;  // questions; Yes/Ok when empty
    QQueue<QString> fileNames;     // file and folder dialogs; empty (cancel) when empty
    QQueue<QString> chosenFilters; // the filter entry chosen in a save dialog; none when empty
    bool printDialogAccepts = true;

    QStringList texts() const;
    void clear() { messages.clear(); }
};

} // namespace zivo::test
