/*
 * Builds the customer and supplier list window: a button row with a field-and-text search, a grid
 * filled from the store's list query, and a print menu on the print button. refresh is the one
 * path that queries the grid again; search, add, edit and delete all end in it, passing the code
 * that should stay current where there is one. Add, edit and delete each first check their own
 * button's enabled state, which the constructor sets from the operation rights, so a call that
 * does not come from a click obeys the same rights. Edit and delete act on the partner that
 * partnerToChange yields, and for non-administrators also on the store's mayChange rule.
 */
#include "PartnerListWindow.h"

#include "PartnerForm.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/OperationLog.h"
#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/gridtools/FilterCondition.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/DbError.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/outside/PrintMenu.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using masterdata::Partner;
using masterdata::PartnerStore;

namespace {

const QString kTitle = u"客户/厂商资料管理"_s;
// The layout and the copy for printing are named by the function code.
const QString kReportCode = u"2002"_s;
const QString kListDataset = u"供应商资料"_s;
const QString kCompanyDataset = u"公司信息"_s;

const QString kNoData = u"还没有数据！"_s;
const QString kNoCurrent = u"还没选种要删除的记录！"_s;
const QString kChooseField = u"请选择条件"_s;

const QString kDeleteAction = u"删  除"_s;

} // namespace

// m_shownAt holds the time the window was built; deletePartner passes it to the store with each
// delete for the operation log.
PartnerListWindow::PartnerListWindow(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_store(context.database), m_shownAt(Clock::nowText())
{
    setObjectName(windowName.toString());
    setWindowTitle(functionCaption(kTitle, PartnerStore::functionCode.toString()));

    m_add = new QPushButton(u"添  加"_s, this);
    m_add->setObjectName(u"addButton"_s);
    m_edit = new QPushButton(u"修  改"_s, this);
    m_edit->setObjectName(u"editButton"_s);
    m_delete = new QPushButton(u"删  除"_s, this);
    m_delete->setObjectName(u"deleteButton"_s);
    m_print = new QPushButton(u"打  印"_s, this);
    m_print->setObjectName(u"printButton"_s);
    auto *previousButton = new QPushButton(u"上一个"_s, this);
    previousButton->setObjectName(u"previousButton"_s);
    auto *nextButton = new QPushButton(u"下一个"_s, this);
    nextButton->setObjectName(u"nextButton"_s);
    auto *closeButton = new QPushButton(u"返  回"_s, this);
    closeButton->setObjectName(u"closeButton"_s);

    m_field = new QComboBox(this);
    m_field->setObjectName(u"searchField"_s);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"searchText"_s);
    m_text->setClearButtonEnabled(true);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_delete, m_print, previousButton, nextButton, closeButton})
        buttons->addWidget(b);
    buttons->addSpacing(16);
    buttons->addWidget(new QLabel(u"查询条件："_s, this));
    buttons->addWidget(m_field);
    buttons->addWidget(new QLabel(u"查询内容："_s, this));
    buttons->addWidget(m_text, 1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setTitle(kTitle);
    m_grid->setDatasetName(u"QueryGYS"_s);
    // The footer of the bm column counts the rows listed.
    m_grid->setFooter(u"bm"_s, gridtools::FooterType::Count);
    m_grid->setColumnReadOnly(u"datet"_s, true);

    auto *box = new QVBoxLayout(this);
    box->addLayout(buttons);
    box->addWidget(m_grid, 1);

    PrintMenu::Setup printing;
    printing.code = kReportCode;
    printing.caption = kTitle;
    printing.items = {PrintMenu::Item::Preview, PrintMenu::Item::GridPrint, PrintMenu::Item::Design};
    printing.gridDataset = kListDataset;
    printing.companyDataset = kCompanyDataset;
    // The list holds no prices.
    printing.previewNeedsPriceRights = false;
    // The print button opens this menu instead of printing on a click; the menu reads its rows
    // from the grid and its other data from the store's database.
    m_printer = new PrintMenu(this, m_grid, m_store.database(), printing);
    m_print->setMenu(m_printer->menu());

    // The operation rights of 2002: add, edit and delete need their flag exactly "Y" in this list.
    // Printing follows the rights the window holds (showEvent).
    m_ops = Rights::operations(m_store.database(), PartnerStore::functionCode.toString());
    // The enabled states set here are also the gates that addPartner, editPartner and
    // deletePartner check again before acting.
    m_add->setEnabled(Rights::grantedY(m_ops.add));
    m_edit->setEnabled(Rights::grantedY(m_ops.edit));
    m_delete->setEnabled(Rights::grantedY(m_ops.remove));

    // Each list column gives one search choice: its title is shown, and its field name is kept as
    // item data, which refresh hands to listQuery.
    for (const gridtools::GridColumn &column : PartnerStore::listColumns())
        m_field->addItem(column.title, column.field);
    // With index 0 chosen, search only reaches its "请选择条件" branch when listColumns() is empty.
    m_field->setCurrentIndex(0);

    connect(m_add, &QPushButton::clicked, this, &PartnerListWindow::addPartner);
    connect(m_edit, &QPushButton::clicked, this, &PartnerListWindow::editPartner);
    connect(m_delete, &QPushButton::clicked, this, &PartnerListWindow::deletePartner);
    connect(previousButton, &QPushButton::clicked, this, &PartnerListWindow::previous);
    connect(nextButton, &QPushButton::clicked, this, &PartnerListWindow::next);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Every keystroke searches again; search checks the field and the text length before it calls
    // refresh.
    connect(m_text, &QLineEdit::textChanged, this, &PartnerListWindow::search);
    // Changing the field searches again only when there is text to search for.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_text->text().isEmpty())
            search();
    });

    // The first listing uses the current field with an empty text.
    refresh();
}

PartnerListWindow::~PartnerListWindow() = default;

void PartnerListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rights the window was handed when it was opened.
    m_print->setEnabled(ProgramWindow::rightsOf(this).mayPrint());
}

void PartnerListWindow::search()
{
    // A combo box only has index -1 here when it holds no items.
    if (m_field->currentIndex() < 0) {
        Prompter::instance().message(u"系统提示"_s, kChooseField, PromptIcon::Information);
        return;
    }
    // A text too long to search for is said so and kept for the user to shorten.
    if (const QString refusal = gridtools::FilterCondition::textRefusal(m_text->text()); !refusal.isEmpty()) {
        Prompter::instance().message(u"提示"_s, refusal, PromptIcon::Information);
        return;
    }
    refresh();
}

void PartnerListWindow::refresh(const QString &currentCode)
{
    gridtools::GridQuery query;
    try {
        // When listQuery throws, the failure is shown and the grid keeps the rows it had before.
        query = m_store.listQuery(m_field->currentData().toString(), m_text->text());
    } catch (const db::DbError &e) {
        showFailure(e.message());
        return;
    }
    // A query error is reported, but the method goes on; when no rows are listed it returns
    // without making any row current.
    gridtools::SqlTableSource *source = m_grid->showQuery(m_store.database(), query);
    if (!source->errorString().isEmpty())
        QueryFailure::show(source->errorString());
    if (source->totalRows() == 0)
        return;
    int row = 0;
    // The first row is current unless the code is found in the bm column. For example, when the
    // saved partner does not match the search text, it is not listed and row 0 stays current.
    if (!currentCode.isEmpty()) {
        const int column = gridtools::columnIndex(query.columns, u"bm"_s);
        const int found = source->find(column, {currentCode, true, true}, 0);
        if (found >= 0)
            row = found;
    }
    m_grid->setCurrentRow(row);
}

// The partner is built from every column the grid lists, by field name, so only the listed columns
// are filled in.
std::optional<Partner> PartnerListWindow::currentPartner() const
{
    gridtools::GridSource *source = m_grid->source();
    const int row = m_grid->currentRow();
    // A row of -1, or one at or past the row count, means no row is current.
    if (!source || row < 0 || row >= source->totalRows())
        return std::nullopt;
    Partner partner;
    const QList<gridtools::GridColumn> &columns = source->columns();
    for (int c = 0; c < columns.size(); ++c)
        partner.set(columns.at(c).field, source->value(row, c));
    return partner;
}

std::optional<Partner> PartnerListWindow::partnerToChange()
{
    gridtools::GridSource *source = m_grid->source();
    // An empty list and a current row with no code get different messages, so the user can tell
    // "no data" from "nothing chosen".
    if (!source || source->totalRows() == 0) {
        Prompter::instance().message(u"提示"_s, kNoData, PromptIcon::Error);
        return std::nullopt;
    }
    std::optional<Partner> partner = currentPartner();
    if (!partner || partner->code().isEmpty()) {
        Prompter::instance().message(u"提示"_s, kNoCurrent, PromptIcon::Error);
        return std::nullopt;
    }
    return partner;
}

void PartnerListWindow::showFailure(const QString &text)
{
    Prompter::instance().message(QGuiApplication::applicationDisplayName(), text, PromptIcon::Error);
}

void PartnerListWindow::addPartner()
{
    if (!m_add->isEnabled())
        return;
    // The form runs modally; once it closes, lastSavedCode() is the code of the last partner saved
    // in it. When nothing was saved it is empty, and refresh then makes the first row current.
    PartnerForm form(m_context, PartnerForm::Mode::Add, m_store, {}, this);
    form.exec();
    refresh(form.lastSavedCode());
}

void PartnerListWindow::editPartner()
{
    if (!m_edit->isEnabled())
        return;
    const std::optional<Partner> partner = partnerToChange();
    if (!partner)
        return;
    using Op = PartnerStore::Operation;
    // Administrators skip both the creator check and the confirmation for editing. Deleting
    // differs: administrators skip only the creator check and are still asked to confirm.
    if (!Rights::isAdministrator()) {
        if (!m_store.mayChange(partner->code())) {
            Prompter::instance().message(u"提示"_s, PartnerStore::changeRefusal(Op::Edit, *partner),
                                         PromptIcon::Error);
            return;
        }
        if (!Prompter::confirm(PartnerStore::confirmation(Op::Edit, *partner)))
            return;
    }
    PartnerForm form(m_context, PartnerForm::Mode::Edit, m_store, partner->code(), this);
    // When the form cannot read the partner it has already told the user, so no form is shown.
    if (!form.isLoaded())
        return;
    form.exec();
    // The list is queried again with the edited code even when the form was left without saving.
    refresh(partner->code());
}

void PartnerListWindow::deletePartner()
{
    if (!m_delete->isEnabled())
        return;
    const std::optional<Partner> partner = partnerToChange();
    if (!partner)
        return;
    using Op = PartnerStore::Operation;
    if (!Rights::isAdministrator() && !m_store.mayChange(partner->code())) {
        Prompter::instance().message(u"提示"_s, PartnerStore::changeRefusal(Op::Delete, *partner),
                                     PromptIcon::Error);
        return;
    }
    if (!Prompter::confirm(PartnerStore::confirmation(Op::Delete, *partner)))
        return;
    // The row is taken before refresh, because refresh makes another row current.
    const int row = m_grid->currentRow();
    // The log entry gets the window name derived from the title, the time the window was built,
    // and the delete action text.
    const PartnerStore::Result result =
        m_store.remove(partner->code(), {OperationLog::windowName(windowTitle()), m_shownAt, kDeleteAction});
    // A refusal from the store is shown as a plain prompt, and any other failure is shown under
    // the application name; in every case the list is queried again.
    if (result.status == PartnerStore::Result::Status::Refused)
        Prompter::instance().message(u"提示"_s, result.message, PromptIcon::Error);
    else if (!result.ok())
        showFailure(result.message);
    refresh();
    // The row that took the deleted one's place stays current.
    if (gridtools::GridSource *source = m_grid->source(); source && source->totalRows() > 0)
        m_grid->setCurrentRow(std::min(row, source->totalRows() - 1));
}

void PartnerListWindow::previous()
{
    const int row = m_grid->currentRow();
    // At the first row, or with no row current (-1), nothing moves.
    if (row > 0)
        m_grid->setCurrentRow(row - 1);
}

void PartnerListWindow::next()
{
    gridtools::GridSource *source = m_grid->source();
    const int row = m_grid->currentRow();
    // With no row current (-1) and at least one row, this moves to row 0; at the last row nothing
    // moves.
    if (source && row + 1 < source->totalRows())
        m_grid->setCurrentRow(row + 1);
}

} // namespace zivo::ui
