/*
 * Puts the prompter's messages, file choosers and print dialog on Qt's standard dialogs, each
 * parented to the active application window. Icons and button sets are mapped to QMessageBox
 * values, and the button clicked is mapped back to a PromptAnswer.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace zivo::ui {

namespace {

QWidget *parentWindow()
{
    // activeWindow() is nullptr when no application window has focus; the dialog is then shown
    // without a parent.
    return QApplication::activeWindow();
}

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    // None falls through to NoIcon after the switch, as any value outside the enum does.
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum; a single Ok button is shown then.
    return QMessageBox::Ok;
}

} // namespace

PromptAnswer QtPrompter::message(const QString &title, const QString &text, PromptIcon icon,
                                 PromptButtons buttons)
{
    QMessageBox box(boxIcon(icon), title, text, boxButtons(buttons), parentWindow());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    // Every result other than Yes, No and Cancel, Ok among them, is reported as Ok.
    default:
        return PromptAnswer::Ok;
    }
}

QString QtPrompter::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}

QString QtPrompter::saveFileName(const QString &caption, const QString &dir, const QString &filter,
                                 QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter, selectedFilter);
}

QString QtPrompter::existingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, dir);
}

bool QtPrompter::printDialog(QPrinter *printer)
{
    QPrintDialog dialog(printer, parentWindow());
    // Only an accepted dialog returns true; the settings chosen go into the printer passed in.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zivo::ui
