/*
 * Builds a general look-up window over a PickList: a field combo filled from the list's search
 * fields, a search text, and a grid that shows the list's query. Texts supply the caption, the
 * label of the choose button and the message shown when nothing is chosen. Choosing hands over the
 * value, as text, of the list's handedField in the current row, and only while isChoosing() holds.
 */
#include "PickListWindow.h"

#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/gridtools/FilterCondition.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/Database.h"
#include "ui/gridtools/DataGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

PickListWindow::PickListWindow(db::Database &db, const masterdata::PickList &list, const Texts &texts,
                               QWidget *parent)
    : LookupWindow(parent), m_db(db), m_list(list), m_texts(texts)
{
    setWindowTitle(texts.caption);
    resize(760, 480);

    auto *box = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_field = new QComboBox(this);
    m_field->setObjectName(u"searchField"_s);
    for (const auto &column : std::as_const(m_list.searchFields))
        m_field->addItem(column.title, column.field);
    // No field is chosen at first, so currentData() is empty and search asks the user to choose
    // one before it searches.
    m_field->setCurrentIndex(-1);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"searchText"_s);
    auto *refresh = new QPushButton(u"刷  新 &R"_s, this);
    refresh->setObjectName(u"btnRefresh"_s);
    m_choose = new QPushButton(texts.chooseCaption, this);
    m_choose->setObjectName(u"btnChoose"_s);
    m_choose->setEnabled(isChoosing());
    auto *quit = new QPushButton(u"退 出 &Q"_s, this);
    quit->setObjectName(u"btnQuit"_s);
    // Neither button becomes the default, so Enter in the text only moves the focus and never
    // chooses or quits.
    for (QPushButton *b : {m_choose, quit})
        b->setAutoDefault(false);
    bar->addWidget(new QLabel(u"查询条件"_s, this));
    bar->addWidget(m_field);
    bar->addWidget(m_text, 1);
    bar->addWidget(refresh);
    bar->addWidget(m_choose);
    bar->addWidget(quit);
    box->addLayout(bar);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    box->addWidget(m_grid, 1);

    // Enter in the text moves on to the button that searches.
    connect(m_text, &QLineEdit::returnPressed, refresh, [refresh] { refresh->setFocus(); });
    connect(refresh, &QPushButton::clicked, this, &PickListWindow::search);
    connect(m_choose, &QPushButton::clicked, this, &PickListWindow::chooseCurrent);
    connect(quit, &QPushButton::clicked, this, &PickListWindow::leaveWithoutChoosing);
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this] {
        if (isChoosing())
            chooseCurrent();
    });
    // Before any search, the list is queried with no field and no text.
    showRows(QString(), QString());
}

void PickListWindow::search()
{
    const QString field = m_field->currentData().toString();
    if (field.isEmpty()) {
        Prompter::instance().message(u"系统提示"_s, u"请选择条件"_s, PromptIcon::Information);
        return;
    }
    // A text too long to search for is said so and kept for the user to shorten.
    if (const QString refusal = gridtools::FilterCondition::textRefusal(m_text->text()); !refusal.isEmpty()) {
        Prompter::instance().message(u"提示"_s, refusal, PromptIcon::Information);
        return;
    }
    showRows(field, m_text->text());
}

void PickListWindow::showRows(const QString &field, const QString &text)
{
    // The query is built for the database's own engine.
    const QString failure = m_grid->showQuery(m_db, m_list.query(field, text, m_db.engine()))->errorString();
    // A failed query shows no rows; it must not pass for a search that found none.
    if (!failure.isEmpty())
        QueryFailure::show(failure);
}

void PickListWindow::chooseCurrent()
{
    gridtools::GridSource *source = m_grid->source();
    const int row = m_grid->currentRow();
    // The column is -1 when the handed field is not among the grid's columns, and then nothing is
    // chosen.
    const int column = source ? gridtools::columnIndex(source->columns(), m_list.handedField) : -1;
    if (!source || source->totalRows() == 0 || row < 0 || column < 0) {
        Prompter::instance().message(u"提示"_s, m_texts.nothingChosen, PromptIcon::Information);
        return;
    }
    // The raw value is turned into text with db::valueText before it is handed over.
    choose(db::valueText(source->value(row, column)));
}

} // namespace zivo::ui
