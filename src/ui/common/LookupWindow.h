#pragma once

#include "NamedLookup.h"

#include <QDialog>

namespace zivo::ui {

// A window that other windows open by name to pick a record (NamedLookup). Opened with a mode text it
// offers its "选 择 &X" button; choosing (the button or a double click) hands over the current row
// and closes. Opened any other way it is an ordinary window of its own.
class LookupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LookupWindow(QWidget *parent = nullptr);

    // The mode text the window was opened with; empty when it was not opened as a look-up.
    static QString lookupMode() { return NamedLookup::mode(); }
    static bool isChoosing() { return !lookupMode().isEmpty(); }

protected:
    // Hands over up to three texts, without closing.
    void returnChoice(const QString &first, const QString &second = {}, const QString &third = {});
    // Hands over the choice and closes the window.
    void choose(const QString &first, const QString &second = {}, const QString &third = {});
    // Leaves without choosing: hands over three empty texts and closes.
    void leaveWithoutChoosing();
};

} // namespace zivo::ui
