/*
 * A dialog that lists goods of one warehouse, category, goods code and period with their receipts
 * and dispatches, in one of two modes: Selection hands the listed goods to a stocktaking sheet as
 * lines, while StockCards lists them for printing count cards and can include loans. "显示数据" builds
 * a StocktakingFilter from the widgets, reads the list on a background connection into ItemsModel,
 * and the DataGrid shows it. The other buttons stay disabled until that first list is shown. The
 * filter shown and the tidy-up state are kept, so that a document change announced anywhere in the
 * program rereads the same list, once per burst of changes. Both chosen lines and printing follow
 * the grid's current rows, not the model's.
 */
#include "StocktakingSelectionWindow.h"

#include "core/common/BackgroundQuery.h"
#include "core/common/Clock.h"
#include "core/common/QueryFailure.h"
#include "core/common/Wait.h"
#include "core/documents/DocumentEvents.h"
#include "core/gridtools/ModelSource.h"
#include "core/masterdata/CategoryStore.h"
#include "core/masterdata/GoodsPick.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/outside/PrintMenu.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::documents::StocktakingFilter;
using zivo::documents::StocktakingItem;
using zivo::documents::StocktakingLists;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::GridColumn;

namespace zivo::ui {

namespace {

// The wait texts: findingText while readList reads the database, tidyingText while keepMovedOnly
// filters the list already held.
const QString findingText = u"正在查找数据，请等候..."_s;
const QString tidyingText = u"正在整理数据，请等候..."_s;

// The columns of each list, in their order.
QList<GridColumn> columnsOf(StocktakingSelectionWindow::Mode mode)
{
    // Each column pairs the field name that valueOf reads with its grid title; only the three
    // quantity columns and kushl are of Number kind.
    const GridColumn ck{u"ck"_s, u"仓库名称"_s}, bm{u"bm"_s, u"货品编码"_s}, bm2{u"bm2"_s, u"特性代码"_s},
        mcxh{u"mcxh"_s, u"货品名称"_s}, gg{u"gg"_s, u"货品规格"_s}, dw{u"dw"_s, u"单位"_s},
        receipts{u"bqshr_shl"_s, u"本月收入"_s, ColumnKind::Number},
        dispatches{u"bqfch_shl"_s, u"本月发出"_s, ColumnKind::Number},
        book{u"kushl"_s, u"现有库存量"_s, ColumnKind::Number},
        counted{u"pdshl"_s, u"盘点数量"_s, ColumnKind::Number}, bz{u"bz"_s, u"货品备注"_s};
    // Selection shows seven columns; StockCards shows eleven, adding bm2, kushl, pdshl and bz.
    if (mode == StocktakingSelectionWindow::Mode::Selection)
        return {ck, bm, mcxh, gg, dw, receipts, dispatches};
    return {ck, bm, bm2, mcxh, gg, dw, receipts, dispatches, book, counted, bz};
}

// Maps a column field to the item's value by name: kushl is computed by bookQuantity rather than
// stored, and any field not matched here yields an invalid QVariant, which the grid shows as an
// empty cell.
QVariant valueOf(const StocktakingItem &item, const QString &field)
{
    if (field == u"ck")
        return item.ck;
    if (field == u"bm")
        return item.bm;
    if (field == u"bm2")
        return item.bm2;
    if (field == u"mcxh")
        return item.mcxh;
    if (field == u"gg")
        return item.gg;
    if (field == u"dw")
        return item.dw;
    if (field == u"bqshr_shl")
        return item.receipts;
    if (field == u"bqfch_shl")
        return item.dispatches;
    if (field == u"kushl")
        return item.bookQuantity();
    if (field == u"bz")
        return item.bz;
    // 盘点数量 stays empty: the count is written on the printed card by hand.
    return {};
}

// Takes the first goods the picker hands over as the list's one goods item, and closes the picker:
} // namespace

// The goods listed, as the grid reads them: each cell is taken from its goods when it is painted,
// so a list of the whole catalogue shows at once.
class StocktakingSelectionWindow::ItemsModel : public QAbstractTableModel
{
public:
    // The model keeps its own copy of the columns; build passes the same columnsOf(m_mode) list to
    // the grid, so model and grid agree on each column's index.
    ItemsModel(const QList<GridColumn> &columns, QObject *parent)
        : QAbstractTableModel(parent), m_columns(columns)
    {}

    const QList<StocktakingItem> &items() const { return m_items; }
    // Takes the list by value and moves it in; the reset makes views drop every row and every
    // index they held.
    void setItems(QList<StocktakingItem> items)
    {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }

    // A flat table: a valid parent has no children, so views never descend below the top level.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    // Display and edit roles both return the raw value from valueOf; every other role falls back
    // to the view's defaults.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return valueOf(m_items.at(index.row()), m_columns.at(index.column()).field);
    }
    // Only the horizontal display titles come from the columns; row headers and other roles go to
    // the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_columns.size())
            return m_columns.at(section).title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    QList<GridColumn> m_columns;
    QList<StocktakingItem> m_items;
};

// The one-argument constructor always opens in Selection mode.
StocktakingSelectionWindow::StocktakingSelectionWindow(const WindowContext &context, QWidget *parent)
    : StocktakingSelectionWindow(context, Mode::Selection, parent)
{}

StocktakingSelectionWindow::StocktakingSelectionWindow(const WindowContext &context, Mode mode,
                                                       QWidget *parent)
    : QDialog(parent), m_context(context), m_mode(mode)
{
    // The object name and title follow the mode, as does the report code set in build.
    if (m_mode == Mode::Selection) {
        setObjectName(u"Tw_pdzy_zl"_s);
        setWindowTitle(u"货品资料盘点筛选(ID.300600)"_s);
    } else {
        setObjectName(u"TwmsPanDianPrint"_s);
        setWindowTitle(u"盘点卡打印(ID.300601)"_s);
    }
    // build must run first: fillWarehouses fills m_warehouse and m_category, which build creates.
    build();
    fillWarehouses();

    // The period defaults to the current month.
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    // The period runs from the first day of this month to one month later minus one day, which is
    // the month's last day: the 30th for a 30-day month, the 29th for a leap February.
    setPeriod(first, first.addMonths(1).addDays(-1));

    // A document written elsewhere in the program changes the movements: the list shown is read
    // again, once for a burst of writes.
    connect(&documents::DocumentEvents::instance(), &documents::DocumentEvents::changed, this, [this] {
        // A change before any list is shown is ignored. While a reread is queued, further changes
        // add nothing; the zero-delay timer runs only after the current event has been handled, so
        // a burst of changes causes one reread.
        if (!m_shown || m_refreshQueued)
            return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, &StocktakingSelectionWindow::refreshAfterChange);
    });
}

StocktakingSelectionWindow::~StocktakingSelectionWindow() = default;

// m_choose exists only in Selection mode and m_loans only in StockCards mode; in the other mode
// each stays null, and later uses check for that.
void StocktakingSelectionWindow::build()
{
    resize(900, 560);
    auto *filters = new QHBoxLayout;
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(u"warehouse"_s);
    m_category = new QComboBox(this);
    m_category->setObjectName(u"category"_s);
    m_from = new QDateEdit(this);
    m_from->setObjectName(u"periodFrom"_s);
    m_to = new QDateEdit(this);
    m_to->setObjectName(u"periodTo"_s);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    auto *pick = new QPushButton(u"货品..."_s, this);
    pick->setObjectName(u"btnPickGoods"_s);
    auto *clear = new QPushButton(u"清除货品"_s, this);
    clear->setObjectName(u"btnClearGoods"_s);
    m_goodsLabel = new QLabel(this);
    m_goodsLabel->setObjectName(u"goodsCode"_s);
    filters->addWidget(new QLabel(u"盘点仓库"_s, this));
    filters->addWidget(m_warehouse, 1);
    filters->addWidget(new QLabel(u"中分类"_s, this));
    filters->addWidget(m_category, 1);
    filters->addWidget(new QLabel(u"时间"_s, this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(m_to);
    filters->addWidget(pick);
    filters->addWidget(m_goodsLabel);
    filters->addWidget(clear);
    if (m_mode == Mode::StockCards) {
        // Without this box, as in Selection mode, includesLoans falls back to the value given to
        // setIncludeLoans.
        m_loans = new QCheckBox(u"含借出\\还入否"_s, this);
        m_loans->setObjectName(u"includeLoans"_s);
        filters->addWidget(m_loans);
    }

    auto *buttons = new QHBoxLayout;
    m_show = new QPushButton(u"显示数据"_s, this);
    m_show->setObjectName(u"btnShow"_s);
    m_tidy = new QPushButton(u"数据整理本月有动过数据"_s, this);
    m_tidy->setObjectName(u"btnTidy"_s);
    if (m_mode == Mode::Selection) {
        m_choose = new QPushButton(u"选定资料"_s, this);
        m_choose->setObjectName(u"btnChoose"_s);
    }
    m_export = new QPushButton(u"导出资料"_s, this);
    m_export->setObjectName(u"btnExport"_s);
    m_printButton = new QPushButton(u"打  印 &P"_s, this);
    m_printButton->setObjectName(u"btnPrint"_s);
    // m_choose is null in StockCards mode and is skipped here. Turning off auto-default stops
    // Enter in a filter field from pressing one of these buttons in the dialog.
    for (QPushButton *b : {m_show, m_tidy, m_choose, m_export, m_printButton}) {
        if (!b)
            continue;
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // Nothing to work on before the first list.
        if (b != m_show)
            b->setEnabled(false);
    }
    buttons->addStretch(1);

    m_model = new ItemsModel(columnsOf(m_mode), this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setTitle(m_mode == Mode::Selection ? u"货品资料盘点筛选"_s : u"盘点卡打印"_s);
    // Both summed columns are present in either mode, so each footer always finds its column.
    m_grid->setFooter(u"bqshr_shl"_s, gridtools::FooterType::Sum);
    m_grid->setFooter(u"bqfch_shl"_s, gridtools::FooterType::Sum);
    m_grid->showModel(m_model, columnsOf(m_mode));

    auto *box = new QVBoxLayout(this);
    box->addLayout(filters);
    box->addLayout(buttons);
    box->addWidget(m_grid, 1);

    // The report code matches the ID shown in the window title for each mode.
    PrintMenu::Setup setup;
    setup.code = m_mode == Mode::Selection ? u"300600"_s : u"300601"_s;
    setup.caption = m_grid->title();
    setup.items = {PrintMenu::Item::Preview, PrintMenu::Item::DirectPrint, PrintMenu::Item::GridPrint,
                   PrintMenu::Item::Design};
    // The lists hold no prices.
    setup.previewNeedsPriceRights = false;
    // All four items are in the setup, so action() has an action for each of the texts set below.
    m_print = new PrintMenu(this, m_grid, m_context.database, setup);
    m_print->action(PrintMenu::Item::Preview)->setText(u"&A 打印预览(有预览) "_s);
    m_print->action(PrintMenu::Item::DirectPrint)->setText(u"&B 直接打印(无预览)"_s);
    m_print->action(PrintMenu::Item::GridPrint)->setText(u"&C 网格打印(全部网格数据)"_s);
    m_print->action(PrintMenu::Item::Design)->setText(u"&D 打印报表设计"_s);

    // Changing the warehouse refills the categories; fillWarehouses blocks this signal and calls
    // fillCategories itself once.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, &StocktakingSelectionWindow::fillCategories);
    connect(pick, &QPushButton::clicked, this, &StocktakingSelectionWindow::pickGoods);
    connect(clear, &QPushButton::clicked, this, [this] { setGoodsCode(QString()); });
    connect(m_show, &QPushButton::clicked, this, &StocktakingSelectionWindow::showData);
    connect(m_tidy, &QPushButton::clicked, this, &StocktakingSelectionWindow::keepMovedOnly);
    if (m_choose)
        connect(m_choose, &QPushButton::clicked, this, &StocktakingSelectionWindow::chooseListed);
    connect(m_export, &QPushButton::clicked, this, &StocktakingSelectionWindow::exportList);
    connect(m_printButton, &QPushButton::clicked, this, [this] { m_print->popup(m_printButton); });
}

void StocktakingSelectionWindow::fillWarehouses()
{
    // On a database error the message is shown, and the combo keeps only its empty entry.
    QStringList names;
    try {
        names = masterdata::CategoryStore(m_context.database).warehouses();
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
    }
    // Without the blocker, clear and addItems would fire fillCategories for each index change,
    // reading the database several times.
    const QSignalBlocker block(m_warehouse);
    m_warehouse->clear();
    // The empty entry: every warehouse.
    m_warehouse->addItem(QString());
    m_warehouse->addItems(names);
    m_warehouse->setCurrentIndex(0);
    fillCategories();
}

void StocktakingSelectionWindow::fillCategories()
{
    const QString warehouse = m_warehouse->currentText();
    QStringList names;
    // With no warehouse chosen, no categories are read and only the empty entry is listed; a read
    // error likewise leaves only that entry.
    if (!warehouse.isEmpty()) {
        try {
            names = masterdata::CategoryStore(m_context.database).categoriesOf(warehouse);
        } catch (const db::DbError &e) {
            QueryFailure::show(e.message());
        }
    }
    m_category->clear();
    m_category->addItem(QString());
    m_category->addItems(names);
    m_category->setCurrentIndex(0);
}

void StocktakingSelectionWindow::setIncludeLoans(bool include)
{
    // The value is kept for Selection mode, where there is no check box; in StockCards mode the
    // box is ticked too, and includesLoans reads the box.
    m_includeLoans = include;
    if (m_loans)
        m_loans->setChecked(include);
}

bool StocktakingSelectionWindow::includesLoans() const
{
    // When the box exists it wins, so a user's toggle after setIncludeLoans is what counts.
    return m_loans ? m_loans->isChecked() : m_includeLoans;
}

void StocktakingSelectionWindow::setWarehouse(const QString &warehouse)
{
    // An unknown name is appended and chosen. A change of index refills the categories through the
    // connection made in build.
    int index = m_warehouse->findText(warehouse);
    if (index < 0) {
        // A warehouse the list did not know yet (made since the window opened).
        m_warehouse->addItem(warehouse);
        index = m_warehouse->count() - 1;
    }
    m_warehouse->setCurrentIndex(index);
}

void StocktakingSelectionWindow::setCategory(const QString &category)
{
    // An unknown category falls back to index 0, the empty entry.
    const int index = m_category->findText(category);
    m_category->setCurrentIndex(index < 0 ? 0 : index);
}

// The categories of the current warehouse without the leading empty entry; the result is empty
// when no warehouse is chosen.
QStringList StocktakingSelectionWindow::categories() const
{
    QStringList names;
    for (int i = 0; i < m_category->count(); ++i) {
        if (!m_category->itemText(i).isEmpty())
            names << m_category->itemText(i);
    }
    return names;
}

void StocktakingSelectionWindow::setPeriod(const QDate &from, const QDate &to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

QDate StocktakingSelectionWindow::periodFrom() const
{
    return m_from->date();
}

QDate StocktakingSelectionWindow::periodTo() const
{
    return m_to->date();
}

void StocktakingSelectionWindow::setGoodsCode(const QString &code)
{
    // The code is trimmed before it is kept and shown; an empty code clears the label and leaves
    // filter.code empty at the next "显示数据".
    m_goodsCode = code.trimmed();
    m_goodsLabel->setText(m_goodsCode);
}

QString StocktakingSelectionWindow::goodsCode() const
{
    return m_goodsCode;
}

void StocktakingSelectionWindow::pickGoods()
{
    const QString code = GoodsPicker::pickCode(m_context, this);
    // A picker closed without a choice returns an empty code, and the previous code stays.
    if (!code.isEmpty())
        setGoodsCode(code);
}

// Results reach *items only through the lambda's assignment. On a DbError the message is shown and
// false is returned, and each caller then keeps the list it already had.
bool StocktakingSelectionWindow::readList(const StocktakingFilter &filter, QList<StocktakingItem> *items)
{
    // The movements of a whole catalogue go over every document line of the period: they are read
    // on a worker's connection while the window keeps painting.
    try {
        // The filter is captured by value and the list by pointer, so the worker writes into the
        // caller's local list.
        BackgroundQuery::perform(m_context.database, findingText, [filter, items](db::Database &db) {
            *items = StocktakingLists::goods(db, filter);
        });
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
        return false;
    }
    return true;
}

// The filter is built from the widgets as they stand now; if the read fails, the shown list, the
// kept filter and the flags all stay as they were.
void StocktakingSelectionWindow::showData()
{
    StocktakingFilter filter;
    filter.warehouse = m_warehouse->currentText();
    filter.category = m_category->currentText();
    filter.code = m_goodsCode;
    filter.from = periodFrom();
    filter.to = periodTo();
    filter.includeLoans = includesLoans();
    QList<StocktakingItem> items;
    if (!readList(filter, &items))
        return;
    // The filter is kept so that refreshAfterChange rereads the same criteria, even if the widgets
    // are changed afterwards without pressing "显示数据".
    m_shownFilter = filter;
    // A new list starts untidied and current.
    m_tidied = false;
    m_stale = false;
    m_model->setItems(std::move(items));
    m_shown = true;
    // Once a list has been shown these buttons stay enabled, even if a later read fails.
    for (QPushButton *b : {m_tidy, m_choose, m_export, m_printButton}) {
        if (b)
            b->setEnabled(true);
    }
}

// The list is filtered in memory, without the database; m_tidied lets a reread apply the same
// tidy-up, and showData clears it.
void StocktakingSelectionWindow::keepMovedOnly()
{
    WaitScope wait(tidyingText);
    m_model->setItems(StocktakingLists::movedOnly(m_model->items()));
    m_tidied = true;
}

// Returns the items in the order and number of the grid's current rows, through the grid source's
// map back to model rows, so the grid's own filtering and sorting decide the result. A grid source
// that is not a ModelSource gives an empty list, and rows that map outside the model are skipped.
QList<StocktakingItem> StocktakingSelectionWindow::listedItems() const
{
    QList<StocktakingItem> listed;
    auto *source = dynamic_cast<gridtools::ModelSource *>(m_grid->source());
    if (!source)
        return listed;
    const int rows = source->totalRows();
    for (int row = 0; row < rows; ++row) {
        const int item = source->sourceRow(row);
        if (item >= 0 && item < m_model->items().size())
            listed.append(m_model->items().at(item));
    }
    return listed;
}

// This runs only in Selection mode, the one mode with this button. An empty list still emits
// linesChosen, with no lines, before the dialog is accepted.
void StocktakingSelectionWindow::chooseListed()
{
    QList<documents::Row> lines;
    for (const StocktakingItem &item : listedItems())
        lines.append(item.sheetLine());
    Q_EMIT linesChosen(lines);
    accept();
}

bool StocktakingSelectionWindow::exportList()
{
    // The result is the grid's own export result.
    return m_grid->exportGrid();
}

void StocktakingSelectionWindow::refreshAfterChange()
{
    // The flag is cleared before the read, so a change announced while this read runs queues a
    // further refresh.
    m_refreshQueued = false;
    if (!m_shown)
        return;
    QList<StocktakingItem> items;
    // The reread uses the kept filter, not the widgets.
    if (!readList(m_shownFilter, &items)) {
        // The list stays as it was shown; the next "显示数据" reads it again.
        m_stale = true;
        return;
    }
    // The list keeps its tidy-up.
    m_model->setItems(m_tidied ? StocktakingLists::movedOnly(items) : std::move(items));
    m_stale = false;
}

} // namespace zivo::ui
