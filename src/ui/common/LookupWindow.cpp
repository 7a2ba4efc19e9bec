/*
 * Lets a look-up window hand its choice to NamedLookup: choose() hands over and then accepts,
 * while leaving hands over three empty texts and then rejects.
 */
#include "LookupWindow.h"

namespace zivo::ui {

LookupWindow::LookupWindow(QWidget *parent) : QDialog(parent) {}

void LookupWindow::returnChoice(const QString &first, const QString &second, const QString &third)
{
    NamedLookup::handOver({first, second, third});
}

void LookupWindow::choose(const QString &first, const QString &second, const QString &third)
{
    returnChoice(first, second, third);
    accept();
}

void LookupWindow::leaveWithoutChoosing()
{
    returnChoice(QString(), QString(), QString());
    reject();
}

} // namespace zivo::ui
