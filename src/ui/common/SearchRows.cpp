/*
 * Builds the shared search grid used by the pickers and find dialogs. Every widget is created with
 * owner as its parent, given a fixed object name and placed in a new QGridLayout, which the caller
 * must add to its own layout. Row 0 holds the caller's choices widget across six columns. Row 1
 * holds the date range and its button, and row 2 holds the column picker, the text and the search
 * button.
 */
#include "SearchRows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zivo::ui {

SearchRows::SearchRows(QWidget *owner, QWidget *choices, const QDate &fromDate, const QDate &toDate,
                       const QList<gridtools::GridColumn> &fields)
    : from(new QDateEdit(fromDate, owner)), to(new QDateEdit(toDate, owner)),
      datesButton(new QPushButton(u"刷  新"_s, owner)), field(new QComboBox(owner)),
      text(new QLineEdit(owner)), searchButton(new QPushButton(u"刷  新 &R"_s, owner)),
      layout(new QGridLayout)
{
    from->setObjectName(u"fromDate"_s);
    to->setObjectName(u"toDate"_s);
    for (QDateEdit *d : {from, to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    datesButton->setObjectName(u"datesButton"_s);
    field->setObjectName(u"searchField"_s);
    // Each entry shows the column title and carries the field name as item data, which the find
    // dialog reads back with currentData().
    for (const gridtools::GridColumn &column : fields)
        field->addItem(column.title, column.field);
    // With an empty fields list the combo stays at index -1, which DocumentFindDialog::listSearch
    // treats as no condition chosen.
    field->setCurrentIndex(0);
    text->setObjectName(u"searchText"_s);
    searchButton->setObjectName(u"searchButton"_s);

    layout->addWidget(choices, 0, 0, 1, 6);
    layout->addWidget(new QLabel(u"按时间段"_s, owner), 1, 0);
    layout->addWidget(from, 1, 1);
    layout->addWidget(new QLabel(u"至"_s, owner), 1, 2);
    layout->addWidget(to, 1, 3);
    layout->addWidget(datesButton, 1, 4);
    layout->addWidget(new QLabel(u"查询条件"_s, owner), 2, 0);
    layout->addWidget(field, 2, 1);
    layout->addWidget(new QLabel(u"内容"_s, owner), 2, 2);
    layout->addWidget(text, 2, 3);
    layout->addWidget(searchButton, 2, 4);
    // Only the empty sixth column stretches, so the widgets keep their natural widths at the left,
    // and the choices row reaches into the stretch.
    layout->setColumnStretch(5, 1);
}

} // namespace zivo::ui
