#pragma once

#include "core/gridtools/GridColumn.h"

#include <QDate>
#include <QList>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zivo::ui {

// The search rows of the pickers and find dialogs, made and laid out one way everywhere: the choice
// of what to list on the first row; "按时间段" from "至" to and the button that lists by those dates
// ("刷  新"); then "查询条件" field (one entry per column) "内容" text and the search button
// ("刷  新 &R"). The widgets are children of owner, named fromDate, toDate, datesButton,
// searchField, searchText and searchButton.
struct SearchRows {
    SearchRows(QWidget *owner, QWidget *choices, const QDate &from, const QDate &to,
               const QList<gridtools::GridColumn> &fields);

    QDateEdit *from;
    QDateEdit *to;
    QPushButton *datesButton;
    QComboBox *field;
    QLineEdit *text;
    QPushButton *searchButton;
    QGridLayout *layout; // not yet placed in owner's layout
};

} // namespace zivo::ui
