/*
 * Builds the goods catalogue window in one of two modes and routes its buttons and grid menu to
 * the goods store, the approval rules and the form dialog. The constructor lays out the button
 * bar, with a date range only in approval mode, and creates the browser over mode-specific
 * columns. It enables buttons and menu actions from the operation rights, which are read once, and
 * then fills the grid. Add and edit open a modal GoodsForm whose saved signal refreshes the
 * browser. Delete and the approval actions call the store directly and refresh afterwards; a
 * database error is caught per command and shown as an error prompt, leaving the grid as it was.
 */
#include "GoodsCatalogueWindow.h"

#include "GoodsBatchUpdateWindow.h"
#include "GoodsBrowser.h"
#include "GoodsForm.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/OperationLog.h"
#include "core/common/Prompter.h"
#include "core/masterdata/GoodsApproval.h"
#include "core/masterdata/GoodsColumns.h"
#include "core/masterdata/GoodsStore.h"
#include "database/Database.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/outside/PrintMenu.h"

#include <QAction>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::masterdata::GoodsApproval;
using zivo::masterdata::GoodsCheck;
using zivo::masterdata::GoodsColumns;
using zivo::masterdata::GoodsStore;

namespace zivo::ui {

namespace {

// Title of the question and refusal prompts; database errors are shown under the application's
// display name instead, through showError.
const QString promptTitle = u"提示"_s;

// Creates a push button with the given caption and object name and appends it to the row; the
// button is parented to the window, so Qt deletes it with the window.
QPushButton *button(const QString &caption, const QString &name, QWidget *parent, QHBoxLayout *row)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    row->addWidget(b);
    return b;
}

} // namespace

GoodsCatalogueWindow::GoodsCatalogueWindow(const WindowContext &context, Mode mode, QWidget *parent)
    : QWidget(parent), m_context(context), m_db(context.database), m_mode(mode)
{
    const bool approval = mode == Mode::Approval;
    // Object name and title depend on the mode; the title feeds the caption, the print setup, and
    // through windowTitle() the name written to the operation log on delete.
    setObjectName(approval ? u"TWmainEgGL"_s : u"Twlmain"_s);
    m_title = approval ? u"货品资料(带审核与反审核功能)"_s : u"货品资料管理"_s;
    setWindowTitle(functionCaption(m_title, functionCode));
    // Time the window was shown, taken once here and passed into every delete's log entry.
    m_shownAt = Clock::nowText();
    // Rights are read once for function 2000, so rights changed later do not reach a window that
    // is already open.
    m_rights = Rights::operations(m_db, QString::number(functionCode));

    const LoginContext &login = LoginContext::current();
    // Approval mode uses the column set with approval columns; both sets take the logged-in user's
    // price and quantity formats.
    const auto columns = approval ? GoodsColumns::withApproval(login.priceFormat, login.quantityFormat)
                                  : GoodsColumns::catalogue(login.priceFormat, login.quantityFormat);

    auto *box = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_add = button(u"增加货品 &A"_s, u"btnAdd"_s, this, bar);
    m_edit = button(u"修改货品 &E"_s, u"btnEdit"_s, this, bar);
    m_delete = button(u"删除货品 &D"_s, u"btnDelete"_s, this, bar);
    m_show = button(approval ? u"显示数据"_s : u"显示数据 &O"_s, u"btnShow"_s, this, bar);
    m_show->setToolTip(u"显示全部数据"_s);
    if (approval) {
        // The date range exists only in approval mode, with both ends starting at today, and
        // bounds showApproved; in the plain catalogue m_from and m_to stay null.
        m_from = new QDateEdit(Clock::today(), this);
        m_from->setObjectName(u"dateFrom"_s);
        m_from->setCalendarPopup(true);
        m_from->setDisplayFormat(u"yyyy-MM-dd"_s);
        m_to = new QDateEdit(Clock::today(), this);
        m_to->setObjectName(u"dateTo"_s);
        m_to->setCalendarPopup(true);
        m_to->setDisplayFormat(u"yyyy-MM-dd"_s);
        bar->addWidget(m_from);
        bar->addWidget(new QLabel(u"至"_s, this));
        bar->addWidget(m_to);
    }
    m_print = button(u"打印 &P"_s, u"btnPrint"_s, this, bar);
    m_export = button(u"导出Excel"_s, u"btnExport"_s, this, bar);
    bar->addStretch(1);
    box->addLayout(bar);

    m_browser = new GoodsBrowser(m_db, columns, this);
    // Approval mode orders the search newest first before any data is requested.
    if (approval)
        m_browser->search().setOrder(GoodsApproval::newestFirst());
    box->addWidget(m_browser, 1);

    // Add, edit and delete only with the right exactly "Y"; while goods need approval, the plain
    // catalogue neither adds nor deletes goods.
    const bool approvalInForce = !approval && GoodsApproval::switchedOn();
    m_add->setEnabled(Rights::grantedY(m_rights.add) && !approvalInForce);
    m_edit->setEnabled(Rights::grantedY(m_rights.edit));
    m_delete->setEnabled(Rights::grantedY(m_rights.remove) && !approvalInForce);

    DataGrid *grid = m_browser->grid();
    // Offers the grid's filter row, then appends the batch-update item and, in approval mode, the
    // approve and unapprove items to the grid's own context menu after a separator.
    grid->setFilterRowOffered(true);
    grid->popupMenu()->addSeparator();
    m_batchUpdate = grid->popupMenu()->addAction(u"数据批量更新"_s);
    m_batchUpdate->setObjectName(u"actBatchUpdate"_s);
    // Batch update is offered only to administrators; batchUpdate checks again because it is
    // public and can be called directly.
    m_batchUpdate->setEnabled(Rights::isAdministrator());
    connect(m_batchUpdate, &QAction::triggered, this, &GoodsCatalogueWindow::batchUpdate);
    if (approval) {
        // One check enables or disables approve and unapprove together.
        const bool mayApprove = GoodsApproval::mayApprove(m_db);
        m_approve = grid->popupMenu()->addAction(u"审核"_s);
        m_approve->setObjectName(u"actApprove"_s);
        m_unapprove = grid->popupMenu()->addAction(u"反审核"_s);
        m_unapprove->setObjectName(u"actUnapprove"_s);
        m_approve->setEnabled(mayApprove);
        m_unapprove->setEnabled(mayApprove);
        connect(m_approve, &QAction::triggered, this, [this] { setApproved(true); });
        connect(m_unapprove, &QAction::triggered, this, [this] { setApproved(false); });

        m_showMenu = new QMenu(this);
        QAction *approved = m_showMenu->addAction(u"&A 显示审核 "_s);
        approved->setObjectName(u"actShowApproved"_s);
        QAction *unapproved = m_showMenu->addAction(u"&B 显示未审核"_s);
        unapproved->setObjectName(u"actShowUnapproved"_s);
        QAction *all = m_showMenu->addAction(u"&C 显示全部"_s);
        all->setObjectName(u"actShowAll"_s);
        connect(approved, &QAction::triggered, this, &GoodsCatalogueWindow::showApproved);
        connect(unapproved, &QAction::triggered, this, &GoodsCatalogueWindow::showUnapproved);
        connect(all, &QAction::triggered, this, &GoodsCatalogueWindow::showAll);
        connect(m_show, &QPushButton::clicked, this,
                [this] { m_showMenu->popup(m_show->mapToGlobal(QPoint(0, m_show->height()))); });
    } else {
        // The plain catalogue asks for confirmation before loading all goods.
        connect(m_show, &QPushButton::clicked, this, &GoodsCatalogueWindow::askShowAll);
    }
    PrintMenu::Setup printing;
    printing.code = QString::number(functionCode);
    printing.caption = m_title;
    // The print menu works on the browser's grid, with the function code and the title as its
    // setup.
    m_printer = new PrintMenu(this, m_browser->grid(), m_db, printing);

    connect(m_add, &QPushButton::clicked, this, &GoodsCatalogueWindow::addGoods);
    connect(m_edit, &QPushButton::clicked, this, &GoodsCatalogueWindow::editGoods);
    connect(m_delete, &QPushButton::clicked, this, &GoodsCatalogueWindow::deleteGoods);
    connect(m_print, &QPushButton::clicked, this, &GoodsCatalogueWindow::print);
    connect(m_export, &QPushButton::clicked, this, &GoodsCatalogueWindow::exportExcel);

    // The tree is built before the first rows are shown; approval mode opens on the unapproved
    // goods, the plain catalogue on its first goods.
    m_browser->buildTree();
    if (approval)
        showUnapproved();
    else
        m_browser->showFirstGoods();
}

GoodsCatalogueWindow::~GoodsCatalogueWindow() = default;

QMenu *GoodsCatalogueWindow::printMenu() const
{
    // m_printer is created in the constructor, so it is set for the whole life of the window.
    return m_printer->menu();
}

void GoodsCatalogueWindow::showError(const QString &text)
{
    Prompter::instance().message(QGuiApplication::applicationDisplayName(), text, PromptIcon::Error);
}

// ---- add, edit, delete

void GoodsCatalogueWindow::addGoods()
{
    // The form is modal and lives on the stack. saved is connected before exec, so every save,
    // including repeated adds in one session, refreshes the browser.
    GoodsForm form(m_context, m_mode == Mode::Approval ? GoodsForm::Mode::ApprovalAdd : GoodsForm::Mode::Add,
                   {}, this);
    connect(&form, &GoodsForm::saved, m_browser, &GoodsBrowser::refresh);
    form.exec();
}

// Administrators pass without a database check; any other user passes only if the store allows
// changing this code, and otherwise sees the refusal text and gets false.
bool GoodsCatalogueWindow::creatorAllows(const QString &operation, const QString &code, const QString &name,
                                         const QString &sizeText)
{
    if (Rights::isAdministrator())
        return true;
    if (GoodsStore(m_db).mayChange(code))
        return true;
    Prompter::instance().message(promptTitle, GoodsStore::refusal(operation, code, name, sizeText),
                                 PromptIcon::Error);
    return false;
}

void GoodsCatalogueWindow::editGoods()
{
    // Code, name and size come from the current grid row; an empty code means no row is current.
    const QString code = m_browser->currentText(u"bm"_s);
    if (code.isEmpty()) {
        Prompter::instance().message(promptTitle, u"还没有选择要修改的记录！"_s, PromptIcon::Error);
        return;
    }
    const QString name = m_browser->currentText(u"mcxh"_s);
    const QString sizeText = m_browser->currentText(u"gg"_s);
    if (!creatorAllows(u"修改"_s, code, name, sizeText))
        return;
    // A non-administrator must confirm before the form opens; an administrator goes straight to
    // it.
    if (!Rights::isAdministrator() &&
        Prompter::instance().message(promptTitle, GoodsStore::editQuestion(code, name, sizeText),
                                     PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    GoodsForm form(m_context,
                   m_mode == Mode::Approval ? GoodsForm::Mode::ApprovalEdit : GoodsForm::Mode::Edit, code,
                   this);
    // A form that failed to load has already reported why, so it is not shown.
    if (!form.isLoaded())
        return;
    connect(&form, &GoodsForm::saved, m_browser, &GoodsBrowser::refresh);
    form.exec();
}

void GoodsCatalogueWindow::deleteGoods()
{
    const QString code = m_browser->currentText(u"bm"_s);
    if (code.isEmpty()) {
        Prompter::instance().message(promptTitle, u"还没选种要删除的记录！"_s, PromptIcon::Error);
        return;
    }
    const QString name = m_browser->currentText(u"mcxh"_s);
    const QString sizeText = m_browser->currentText(u"gg"_s);
    if (!creatorAllows(u"删除"_s, code, name, sizeText))
        return;
    // Deletion is confirmed by every user, administrator or not.
    if (Prompter::instance().message(promptTitle, GoodsStore::deleteQuestion(code, name, sizeText),
                                     PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    try {
        // The log entry names the window from its title and carries the time it was shown and the
        // button caption.
        const GoodsCheck check = GoodsStore(m_db).remove(
            code, {OperationLog::windowName(windowTitle()), m_shownAt, u"删除货品 &D"_s});
        // Only NotCreator and Refused are reported; any other result goes on silently to the
        // refresh.
        if (check == GoodsCheck::NotCreator)
            Prompter::instance().message(promptTitle, GoodsStore::refusal(u"删除"_s, code, name, sizeText),
                                         PromptIcon::Error);
        else if (check == GoodsCheck::Refused)
            Prompter::instance().message(promptTitle, GoodsStore::message(check), PromptIcon::Error);
    } catch (const db::DbError &e) {
        // On a database error the grid is not refreshed.
        showError(e.message());
        return;
    }
    m_browser->refresh();
}

// ---- showing goods

void GoodsCatalogueWindow::askShowAll()
{
    if (Prompter::instance().message(promptTitle, u"执行该操作要的时间可能会长一些，是否要继续？"_s,
                                     PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    m_browser->showAllGoods();
}

void GoodsCatalogueWindow::showApproved()
{
    // In the plain catalogue the date edits do not exist, so the range falls back to today alone.
    const QDate from = m_from ? m_from->date() : Clock::today();
    const QDate to = m_to ? m_to->date() : Clock::today();
    // from and to are captured by value, so the request keeps the dates as they were when the item
    // was chosen, whenever the browser runs it.
    m_browser->showRequest(
        [this, from, to] { return m_browser->search().filtered(GoodsApproval::approvedBetween(from, to)); });
}

void GoodsCatalogueWindow::showUnapproved()
{
    m_browser->showRequest([this] { return m_browser->search().filtered(GoodsApproval::unapproved()); });
}

void GoodsCatalogueWindow::showAll()
{
    m_browser->showAllGoods();
}

void GoodsCatalogueWindow::setApproved(bool approved)
{
    // Works on the marked rows, not the current one; with nothing marked nothing happens and no
    // prompt is shown.
    const QStringList codes = m_browser->markedCodes();
    if (codes.isEmpty())
        return;
    try {
        // All marked codes go in one call; on a database error the grid keeps its old rows.
        GoodsApproval::setApproved(m_db, codes, approved);
    } catch (const db::DbError &e) {
        showError(e.message());
        return;
    }
    m_browser->refresh();
}

// ---- grid tools, batch update, printing

void GoodsCatalogueWindow::exportExcel()
{
    m_browser->grid()->exportGrid();
}

void GoodsCatalogueWindow::batchUpdate()
{
    // Re-checks the administrator right, since a disabled menu action does not stop a direct call.
    if (!Rights::isAdministrator())
        return;
    const QStringList codes = m_browser->markedCodes();
    if (codes.isEmpty())
        return;
    // The dialog gets only the marked codes, and the browser is not refreshed after it closes.
    GoodsBatchUpdateWindow dialog(m_db, codes, this);
    dialog.exec();
}

void GoodsCatalogueWindow::print()
{
    // Opens the print menu at the print button.
    m_printer->popup(m_print);
}

} // namespace zivo::ui
