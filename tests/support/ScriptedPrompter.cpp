/*
 * Stands in for the user in tests by installing itself as the program's Prompter on construction
 * and removing it on destruction. Each message is recorded, then answered from the answers queue.
 * When that queue is empty, yes/no questions get Yes and all others get Ok. Open, save and folder
 * dialogs all draw from the one fileNames queue, returning an empty name, which reads as cancel,
 * once it runs dry.
 */
#include "ScriptedPrompter.h"

namespace zivo::test {

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::install(nullptr);
}

PromptAnswer ScriptedPrompter::message(const QString &title, const QString &text, PromptIcon icon,
                                       PromptButtons buttons)
{
    messages.append({title, text, icon});
    if (!answers.isEmpty())
        return answers.dequeue();
    // YesNoCancel also defaults to Yes, so an unscripted question goes ahead rather than
    // cancelling.
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel ? PromptAnswer::Yes
                                                                                    : PromptAnswer::Ok;
}

QString ScriptedPrompter::openFileName(const QString &, const QString &, const QString &)
{
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompter::saveFileName(const QString &, const QString &, const QString &,
                                       QString *selectedFilter)
{
    // A queued filter is taken only when the caller passes a pointer, so it waits for the next
    // save dialog that asks for one.
    if (selectedFilter && !chosenFilters.isEmpty())
        *selectedFilter = chosenFilters.dequeue();
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompter::existingDirectory(const QString &, const QString &)
{
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool ScriptedPrompter::printDialog(QPrinter *)
{
    return printDialogAccepts;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList list;
    for (const Message &m : messages)
        list.append(m.text);
    return list;
}

} // namespace zivo::test
