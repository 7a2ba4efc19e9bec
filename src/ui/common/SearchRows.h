#pragma once

class QGridLayout;
class QWidget;

namespace zivo::ui {

// The search rows of the pickers and find dialogs, laid out one way everywhere: the choice of what
// to list on the first row; "按时间段" from "至" to and the button that lists by those dates; then
// "查询条件" field "内容" text and the search button. The labels are made as children of owner.
QGridLayout *searchRows(QWidget *owner, QWidget *choices, QWidget *from, QWidget *to, QWidget *datesButton,
                        QWidget *field, QWidget *text, QWidget *searchButton);

} // namespace zivo::ui
