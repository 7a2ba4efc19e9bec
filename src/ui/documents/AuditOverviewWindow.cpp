/*
 * Builds the audit overview: two date edits for the document date range, a tab widget with one
 * DataGrid per List value, and actions added to the grids' pop-up menus. Grids and link actions
 * are kept in lists indexed by the enum's integer value, so the order of allLists must match the
 * enum. showData runs each grid's query for the picked period and sets m_shown. The audit actions
 * pass the selected rows to AuditOverview::setAudited and, once the lists have been shown, refill
 * all of them so changed documents land in their new tab. The link action opens a row's document
 * in the entry window its type names.
 */
#include "AuditOverviewWindow.h"

#include "DocumentWindow.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/documents/DocumentTypes.h"
#include "core/gridtools/SqlTableSource.h"
#include "ui/gridtools/DataGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using documents::AuditOverview;

namespace {

// Kept in the enum's value order: grids and links are appended in this order and later looked up
// by indexOf, so any other order would mismatch them.
constexpr AuditOverviewWindow::List allLists[] = {AuditOverviewWindow::List::NotAudited,
                                                  AuditOverviewWindow::List::Audited,
                                                  AuditOverviewWindow::List::Void};

// The tab names and dataset names are three-element arrays indexed by this value, so it must stay
// between 0 and 2.
int indexOf(AuditOverviewWindow::List list)
{
    return static_cast<int>(list);
}

} // namespace

AuditOverviewWindow::AuditOverviewWindow(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"Tw_dj_shh"_s);
    setWindowTitle(u"单据审核"_s);

    // The current month, first to last day.
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    m_from = new QDateEdit(first, this);
    m_from->setObjectName(u"DateTimePicker1"_s);
    // Adding a month and going back one day gives the month's last day: for the first of February
    // in a leap year, the first of March minus one day is the 29th.
    m_to = new QDateEdit(first.addMonths(1).addDays(-1), this);
    m_to->setObjectName(u"DateTimePicker2"_s);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    auto *show = new QPushButton(u"显示数据"_s, this);
    show->setObjectName(u"showButton"_s);
    auto *quit = new QPushButton(u"退  出 &Q"_s, this);
    quit->setObjectName(u"closeButton"_s);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"制单日期"_s, this));
    top->addWidget(m_from);
    top->addWidget(new QLabel(u"至"_s, this));
    top->addWidget(m_to);
    top->addWidget(show);
    top->addStretch(1);
    top->addWidget(quit);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);
    const QString names[] = {u"未审核"_s, u"已审核"_s, u"已作废"_s};
    for (List list : allLists) {
        // The grids are named DBGridEh1 to DBGridEh3 in List order, and makeGrid also uses that
        // name in the grid's layout key.
        DataGrid *grid = makeGrid(list, u"DBGridEh"_s + QString::number(indexOf(list) + 1));
        m_grids << grid;
        m_tabs->addTab(grid, names[indexOf(list)]);
    }

    // The first list audits, the second un-audits; each acts on its own grid's selection.
    m_audit = new QAction(u"审核"_s, this);
    m_audit->setObjectName(u"auditAction"_s);
    m_audit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_unaudit = new QAction(u"反审核"_s, this);
    m_unaudit->setObjectName(u"unauditAction"_s);
    m_unaudit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    const std::pair<List, QAction *> stateActions[] = {{List::NotAudited, m_audit},
                                                       {List::Audited, m_unaudit}};
    for (const auto &[list, action] : stateActions) {
        DataGrid *g = grid(list);
        // This shortcut context makes Ctrl+Z and Ctrl+X fire only while focus is inside the grid
        // that holds the action, not from another tab.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        g->addAction(action);
        QMenu *menu = g->popupMenu();
        // Inserting before the menu's first action puts the state action at the top; when the menu
        // is empty, value(0) is null and insertAction appends.
        menu->insertAction(menu->actions().value(0), action);
        connect(action, &QAction::triggered, this,
                [this, audited = action == m_audit] { auditSelected(audited); });
    }
    for (List list : allLists) {
        DataGrid *g = grid(list);
        auto *link = new QAction(u"关联"_s, this);
        link->setObjectName(u"linkAction"_s + QString::number(indexOf(list) + 1));
        // All three links share Ctrl+L; with the widget-with-children context, only the grid that
        // holds the focus takes it.
        link->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        link->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        g->addAction(link);
        QMenu *menu = g->popupMenu();
        // In the first two menus, index 0 is now the state action, so the link goes after it. The
        // void list has no state action, so its link leads the menu. The separator is inserted
        // before the same action, so it ends up between the link and the rest of the menu.
        QAction *first = menu->actions().value(list == List::Void ? 0 : 1);
        menu->insertAction(first, link);
        menu->insertSeparator(first);
        m_links << link;
        connect(link, &QAction::triggered, this, [this, list] { openCurrent(list); });
    }

    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(m_tabs, 1);
    resize(860, 520);

    connect(show, &QPushButton::clicked, this, &AuditOverviewWindow::showData);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

AuditOverviewWindow::~AuditOverviewWindow() = default;

DataGrid *AuditOverviewWindow::makeGrid(List list, const QString &name)
{
    auto *grid = new DataGrid(this);
    grid->setObjectName(name);
    grid->setLayoutKey(objectName(), name);
    const QString datasets[] = {u"CD_shenhe_n"_s, u"CD_shenhe_y"_s, u"CD_shenhe_zf"_s};
    grid->setDatasetName(datasets[indexOf(list)]);
    // Taking rows out of a list would hide documents that are still in that state.
    grid->setRowRemovalAllowed(false);
    return grid;
}

DataGrid *AuditOverviewWindow::grid(List list) const
{
    return m_grids.value(indexOf(list));
}

QAction *AuditOverviewWindow::linkAction(List list) const
{
    return m_links.value(indexOf(list));
}

void AuditOverviewWindow::showData()
{
    for (List list : allLists)
        showList(list);
    // m_shown lets auditSelected refill the lists only after the user has asked for them once.
    m_shown = true;
}

void AuditOverviewWindow::showList(List list)
{
    DataGrid *g = grid(list);
    // A grid that has never run a query has no source yet, so the type column is hidden only on
    // the first fill, and layout changes the user makes later are kept.
    const bool first = g->source() == nullptr;
    gridtools::SqlTableSource *source =
        g->showQuery(m_context.database, AuditOverview::query(list, m_from->date(), m_to->date()));
    if (first) {
        // The type of a row is for the pop-up's actions, not to be read.
        gridtools::GridLayout layout = g->currentLayout();
        const int type = layout.indexOf(QString::fromUtf16(AuditOverview::typeColumn));
        // indexOf gives -1 when the query has no type column; nothing is hidden then.
        if (type >= 0 && layout.columns[type].visible) {
            layout.columns[type].visible = false;
            g->applyLayout(layout);
        }
    }
    // An error is reported instead of moving to a row; when there are rows, the first becomes
    // current so the link action has a target.
    if (!source->errorString().isEmpty())
        QueryFailure::show(source->errorString());
    else if (source->totalRows() > 0)
        g->setCurrentRow(0);
}

std::optional<AuditOverview::Entry> AuditOverviewWindow::entryAt(List list, int row) const
{
    gridtools::GridSource *source = grid(list)->source();
    // A grid never filled, and out-of-range rows such as -1 for no current row, give no entry.
    if (!source || row < 0 || row >= source->totalRows())
        return std::nullopt;
    const QList<gridtools::GridColumn> &columns = source->columns();
    const int type = gridtools::columnIndex(columns, QString::fromUtf16(AuditOverview::typeColumn));
    // jhbh holds the document number that setAudited receives and openCurrent shows.
    const int number = gridtools::columnIndex(columns, u"jhbh"_s);
    return AuditOverview::Entry{source->text(row, type).trimmed(), source->text(row, number).trimmed()};
}

QList<AuditOverview::Entry> AuditOverviewWindow::selectedEntries(List list) const
{
    QList<AuditOverview::Entry> entries;
    // Rows that yield no entry are skipped, so the result can be shorter than the selection.
    for (int row : grid(list)->selectedRows()) {
        if (const auto entry = entryAt(list, row))
            entries << *entry;
    }
    return entries;
}

void AuditOverviewWindow::auditSelected(bool audited)
{
    // audited picks the list to read from: auditing takes NotAudited rows, un-auditing takes
    // Audited ones.
    const QList<AuditOverview::Entry> entries = selectedEntries(audited ? List::NotAudited : List::Audited);
    // With nothing selected there is no database call and no refill.
    if (entries.isEmpty())
        return;
    // The refusals that come back are joined one per line into a single warning.
    const QStringList refused = AuditOverview::setAudited(m_context.database, entries, audited);
    if (!refused.isEmpty())
        Prompter::instance().message(u"系统提示"_s, refused.join(u'\n'), PromptIcon::Warning);
    // Refilling moves the changed documents to their new tabs; before the first showData the lists
    // stay empty.
    if (m_shown)
        showData();
}

void AuditOverviewWindow::openCurrent(List list)
{
    const auto entry = entryAt(list, grid(list)->currentRow());
    // The type key selects the document type; no current row or an unknown key opens nothing.
    const documents::DocumentType *type = entry ? documents::DocumentTypes::find(entry->typeKey) : nullptr;
    if (!type)
        return;
    // qobject_cast yields null when the opener refused, knows no such window, or returned a widget
    // that is not a DocumentWindow.
    auto *window = qobject_cast<DocumentWindow *>(m_context.openWindow(type->windowClass));
    // A window in the middle of an entry keeps it; it is only brought forward.
    if (window && !window->isEditing())
        window->showDocument(entry->number);
}

} // namespace zivo::ui
