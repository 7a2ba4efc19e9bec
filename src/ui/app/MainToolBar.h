#pragma once

#include <QIcon>
#include <QString>
#include <vector>

namespace zivo::ui {

// One button of the main window's tool bar "ToolBarMain".
struct ToolButtonEntry {
    QString name;    // objectName, e.g. "ToolButton4"
    QString hint;    // tool tip
    QString presses; // the menu entry it presses; empty for none
    QChar glyph;     // drawn on the button's picture
    QRgb colour;
};

// The buttons from left to right; a separator stands between neighbours.
const std::vector<ToolButtonEntry> &toolBarEntries();

// The button's picture: its glyph in white on a rounded square of its colour.
QIcon toolBarIcon(QChar glyph, QRgb colour);

} // namespace zivo::ui
