#include "SearchRows.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace zivo::ui {

QGridLayout *searchRows(QWidget *owner, QWidget *choices, QWidget *from, QWidget *to, QWidget *datesButton,
                        QWidget *field, QWidget *text, QWidget *searchButton)
{
    auto *rows = new QGridLayout;
    rows->addWidget(choices, 0, 0, 1, 6);
    rows->addWidget(new QLabel(u"按时间段"_s, owner), 1, 0);
    rows->addWidget(from, 1, 1);
    rows->addWidget(new QLabel(u"至"_s, owner), 1, 2);
    rows->addWidget(to, 1, 3);
    rows->addWidget(datesButton, 1, 4);
    rows->addWidget(new QLabel(u"查询条件"_s, owner), 2, 0);
    rows->addWidget(field, 2, 1);
    rows->addWidget(new QLabel(u"内容"_s, owner), 2, 2);
    rows->addWidget(text, 2, 3);
    rows->addWidget(searchButton, 2, 4);
    rows->setColumnStretch(5, 1);
    return rows;
}

} // namespace zivo::ui
