/*
 * Builds the partner picker, a LookupWindow whose filters each make a PartnerFilter and pass it to
 * list. list replaces the grid rows and writes the row count into the caption. Four exclusive
 * radio buttons choose a kind or all partners, a date pair lists by dates, and a field-and-text
 * row searches. Choosing hands mc, bm and dh1 of the current row to choose, and works only while
 * isChoosing() holds. The edit button asks the context to open the list window and leaves without
 * a choice when that succeeds.
 */
#include "PartnerPicker.h"

#include "PartnerListWindow.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/gridtools/FilterCondition.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/DbError.h"
#include "ui/common/SearchRows.h"
#include "ui/gridtools/DataGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using masterdata::PartnerFilter;
using masterdata::PartnerStore;

namespace {

const QString kNoRows = u"请选择 客户/厂商"_s;
const QString kChooseField = u"请选择条件"_s;

} // namespace

PartnerPicker::PartnerPicker(const WindowContext &context, QWidget *parent)
    : LookupWindow(parent), m_context(context), m_store(context.database)
{
    setObjectName(u"Tw_gys_sel"_s);
    setWindowTitle(u"查询"_s);

    auto *kinds = new QGroupBox(this);
    m_suppliers = new QRadioButton(u"供应商"_s, kinds);
    m_suppliers->setObjectName(u"suppliersRadio"_s);
    m_customers = new QRadioButton(u"客户"_s, kinds);
    m_customers->setObjectName(u"customersRadio"_s);
    m_both = new QRadioButton(u"供应商/客户"_s, kinds);
    m_both->setObjectName(u"bothRadio"_s);
    m_all = new QRadioButton(u"显示全部数据"_s, kinds);
    m_all->setObjectName(u"allRadio"_s);
    auto *kindBox = new QHBoxLayout(kinds);
    // The button group keeps the four kinds exclusive. m_all is checked before any signal is
    // connected, so checking it here lists nothing; the constructor lists once at its end.
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {m_suppliers, m_customers, m_both, m_all}) {
        kindBox->addWidget(b);
        group->addButton(b);
    }
    m_all->setChecked(true);

    const QDate today = Clock::today();
    // SearchRows builds the date and search rows with today at both ends and the picker columns as
    // search fields; the picker keeps only the widgets it uses.
    const SearchRows search(this, kinds, today, today, PartnerStore::pickerColumns());
    m_from = search.from;
    m_to = search.to;
    QPushButton *datesButton = search.datesButton;
    m_field = search.field;
    m_text = search.text;
    QPushButton *searchButton = search.searchButton;
    QGridLayout *filters = search.layout;

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    // The grid's column layout is stored under the picker's and the grid's object names.
    m_grid->setLayoutKey(objectName(), m_grid->objectName());
    m_grid->setDatasetName(u"QuGysSel"_s);

    m_choose = new QPushButton(u"选 定 &X"_s, this);
    m_choose->setObjectName(u"chooseButton"_s);
    // The choose button is only enabled when the window was opened for a choice.
    m_choose->setEnabled(isChoosing());
    auto *quit = new QPushButton(u"退 出 &Q"_s, this);
    quit->setObjectName(u"closeButton"_s);
    auto *edit = new QPushButton(u"编  辑 &E"_s, this);
    edit->setObjectName(u"editButton"_s);
    // None of these buttons becomes the default, so Enter in the search text runs only listSearch
    // through returnPressed.
    for (QPushButton *b : {datesButton, searchButton, m_choose, quit, edit})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(edit);
    buttons->addStretch(1);
    buttons->addWidget(m_choose);
    buttons->addWidget(quit);

    auto *box = new QVBoxLayout(this);
    box->addLayout(filters);
    box->addWidget(m_grid, 1);
    box->addLayout(buttons);
    resize(720, 480);

    // toggled fires for the button being unchecked as well as for the one being checked; listKind
    // returns for the unchecked one, so each switch between kinds lists once.
    connect(m_suppliers, &QRadioButton::toggled, this,
            [this] { listKind(m_suppliers, PartnerStore::kindSupplier.toString()); });
    connect(m_customers, &QRadioButton::toggled, this,
            [this] { listKind(m_customers, PartnerStore::kindCustomer.toString()); });
    connect(m_both, &QRadioButton::toggled, this,
            [this] { listKind(m_both, PartnerStore::kindBoth.toString()); });
    // The "all" button lists with an empty filter only when it turns on.
    connect(m_all, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            list({});
    });
    connect(datesButton, &QPushButton::clicked, this, &PartnerPicker::listDates);
    connect(searchButton, &QPushButton::clicked, this, &PartnerPicker::listSearch);
    connect(m_text, &QLineEdit::returnPressed, this, &PartnerPicker::listSearch);
    connect(m_choose, &QPushButton::clicked, this, &PartnerPicker::chooseCurrent);
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this] {
        if (isChoosing())
            chooseCurrent();
    });
    connect(quit, &QPushButton::clicked, this, [this] { leaveWithoutChoosing(); });
    connect(edit, &QPushButton::clicked, this, &PartnerPicker::openList);

    // The first listing uses a default filter, the same one the "all" button sends.
    list({});
}

PartnerPicker::~PartnerPicker() = default;

void PartnerPicker::list(const PartnerFilter &filter)
{
    gridtools::GridQuery query;
    try {
        // When pickerQuery throws, the message is shown, and the grid and the caption keep what
        // they had.
        query = m_store.pickerQuery(filter);
    } catch (const db::DbError &e) {
        Prompter::instance().message(QGuiApplication::applicationDisplayName(), e.message(),
                                     PromptIcon::Error);
        return;
    }
    gridtools::SqlTableSource *source = m_grid->showQuery(m_store.database(), query);
    if (!source->errorString().isEmpty())
        QueryFailure::show(source->errorString());
    const int rows = source->totalRows();
    if (rows > 0)
        m_grid->setCurrentRow(0);
    // For example, 12 rows give the caption "查找(共 12 笔)", which replaces the "查询" set at
    // construction.
    setWindowTitle(u"查找(共 "_s + QString::number(rows) + u" 笔)"_s);
}

void PartnerPicker::listKind(QRadioButton *button, const QString &kind)
{
    if (!button->isChecked())
        return;
    PartnerFilter filter;
    filter.show = PartnerFilter::Show::Kind;
    filter.kind = kind;
    list(filter);
}

void PartnerPicker::listDates()
{
    PartnerFilter filter;
    filter.show = PartnerFilter::Show::Dates;
    // Both dates are taken as the widgets show them and go to the store unchanged.
    filter.from = m_from->date();
    filter.to = m_to->date();
    list(filter);
}

void PartnerPicker::listSearch()
{
    // The field and text checks match the list window's search; a refusal leaves the rows as they
    // were.
    if (m_field->currentIndex() < 0) {
        Prompter::instance().message(u"系统提示"_s, kChooseField, PromptIcon::Information);
        return;
    }
    // A text too long to search for is said so and kept for the user to shorten.
    if (const QString refusal = gridtools::FilterCondition::textRefusal(m_text->text()); !refusal.isEmpty()) {
        Prompter::instance().message(u"提示"_s, refusal, PromptIcon::Information);
        return;
    }
    PartnerFilter filter;
    filter.show = PartnerFilter::Show::Search;
    filter.field = m_field->currentData().toString();
    filter.text = m_text->text();
    list(filter);
}

void PartnerPicker::chooseCurrent()
{
    gridtools::GridSource *source = m_grid->source();
    const int row = m_grid->currentRow();
    // When there are no rows or no current row, the user is asked to pick one and nothing is
    // handed over.
    if (!source || source->totalRows() == 0 || row < 0) {
        Prompter::instance().message(u"提示"_s, kNoRows, PromptIcon::Information);
        return;
    }
    const QList<gridtools::GridColumn> &columns = source->columns();
    const auto text = [&](const QString &field) {
        return source->text(row, gridtools::columnIndex(columns, field));
    };
    // The values are handed over in the order name, code, first telephone, each as the grid shows
    // it as text.
    choose(text(u"mc"_s), text(u"bm"_s), text(u"dh1"_s));
}

void PartnerPicker::openList()
{
    // The list is a window of the main area, which this dialog would keep out of reach.
    if (m_context.openWindow(PartnerListWindow::windowName.toString()))
        leaveWithoutChoosing();
}

} // namespace zivo::ui
