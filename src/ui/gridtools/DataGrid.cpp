/*
 * Builds the grid widget and ties it to its data. The constructor makes a QTableView with fixed
 * row heights, a delegate whose read-only test follows the layout, a hidden footer, and the pop-up
 * menu built from the tool table. showQuery and showModel wrap the data in a source and pass it to
 * setSource. setSource swaps the view's model, reconnects the footer refreshes, merges the layout
 * and carries the filter-row choices over. The layout is restored when the grid is first shown,
 * and header resizes and moves are saved through a 500 ms single-shot timer. Filter-row choices
 * are kept by field name and turned into column indexes only when they are handed to the source.
 */
#include "DataGrid.h"

// The grid itself: the view and its source, the names it goes by, the menu, the dialogs it opens,
// sorting and the filter row. Layout, footer and widths are in DataGridLayout.cpp; the clipboard,
// export and print in DataGridTransfer.cpp.

#include "GridDelegate.h"
#include "GridFilterDialog.h"
#include "GridFilterRow.h"
#include "GridFindDialog.h"
#include "GridFooter.h"
#include "GridFrozenView.h"
#include "GridSettingsDialog.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/gridtools/ModelSource.h"
#include "core/gridtools/SqlTableSource.h"
#include "ui/common/ProgramWindow.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;
using namespace zivo::gridtools;

namespace zivo::ui {

namespace {

// One entry of the pop-up menu; separatorBefore puts a separator line above the entry.
struct ToolEntry {
    DataGrid::Tool tool;
    const char16_t *caption;
    bool separatorBefore;
};

// In menu order. FilterRow has no entry here: setFilterRowOffered inserts it before the separator
// that precedes SaveSelection.
const ToolEntry toolEntries[] = {
    {DataGrid::Tool::Copy, u"复制", false},         {DataGrid::Tool::Cut, u"剪切", false},
    {DataGrid::Tool::Delete, u"删除", false},       {DataGrid::Tool::SelectAll, u"选择所有...", false},
    {DataGrid::Tool::Print, u"打印", true},         {DataGrid::Tool::FitWidths, u"最佳宽度", true},
    {DataGrid::Tool::Settings, u"网格编辑", false}, {DataGrid::Tool::Find, u"数据查询", true},
    {DataGrid::Tool::Filter, u"数据滤器", false},   {DataGrid::Tool::SaveSelection, u"所选数据另存为", true},
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    m_view = new QTableView(this);
    m_view->setObjectName(u"gridView"_s);
    m_view->verticalHeader()->hide();
    // Every row has the same fixed height, so a result of any size scrolls without measuring rows.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 6 pixels, e.g. 20 for a font 14 pixels high.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setWordWrap(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // CustomContextMenu makes the view emit customContextMenuRequested, which the lambda below
    // answers with the grid's own menu.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    m_delegate = new GridDelegate(this);
    // A column is read-only only when a source is set, its field is in the layout, and the layout
    // flags it readOnly; columns missing from the layout stay editable.
    m_delegate->setReadOnly([this](int column) {
        if (!m_source)
            return false;
        const int i = m_layout.indexOf(m_source->columns().value(column).field);
        return i >= 0 && m_layout.columns.at(i).readOnly;
    });
    m_view->setItemDelegate(m_delegate);
    // Lets eventFilter see the view's resizes so the frozen view can follow them.
    m_view->installEventFilter(this);
    box->addWidget(m_view);

    m_footer = new GridFooter(m_view, this);
    m_footer->hide();
    box->addWidget(m_footer);

    m_menu = new QMenu(this);
    for (const ToolEntry &entry : toolEntries) {
        if (entry.separatorBefore) {
            QAction *separator = m_menu->addSeparator();
            // Remembers the separator above SaveSelection; setFilterRowOffered inserts "数据筛选"
            // before it.
            if (entry.tool == Tool::SaveSelection)
                m_saveSeparator = separator;
        }
        QAction *action = m_menu->addAction(QString::fromUtf16(entry.caption));
        // Keyed by int(Tool); toolAction returns nullptr for a key that was never inserted, such
        // as FilterRow on a grid that does not offer it.
        m_tools.insert(int(entry.tool), action);
    }
    connect(toolAction(Tool::Copy), &QAction::triggered, this, &DataGrid::copySelection);
    connect(toolAction(Tool::Cut), &QAction::triggered, this, &DataGrid::cutSelection);
    connect(toolAction(Tool::Delete), &QAction::triggered, this, &DataGrid::deleteSelection);
    connect(toolAction(Tool::SelectAll), &QAction::triggered, this, &DataGrid::selectAllRows);
    connect(toolAction(Tool::Print), &QAction::triggered, this, &DataGrid::printPreview);
    connect(toolAction(Tool::FitWidths), &QAction::triggered, this, &DataGrid::fitColumnWidths);
    connect(toolAction(Tool::Settings), &QAction::triggered, this, &DataGrid::editSettings);
    connect(toolAction(Tool::Find), &QAction::triggered, this, &DataGrid::findData);
    connect(toolAction(Tool::Filter), &QAction::triggered, this, &DataGrid::editFilter);
    connect(toolAction(Tool::SaveSelection), &QAction::triggered, this, &DataGrid::exportSelection);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Rights are asked at every use, so the entries are re-enabled right before each popup, by
        // the rights held at that moment.
        updateTools();
        m_menu->popup(m_view->viewport()->mapToGlobal(at));
    });

    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(500);
    // Layout saving is not done inside the header signals: scheduleSave goes through this timer,
    // whose timeout calls saveLayout.
    connect(m_saveTimer, &QTimer::timeout, this, &DataGrid::saveLayout);

    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::sortByTitle);
    const auto viewChanged = [this] {
        // m_applying is set while the grid itself pushes the layout into the header, so those
        // resizes and moves are not read back as user changes and saved.
        if (m_applying)
            return;
        takeFromView();
        updateFrozen();
        scheduleSave();
    };
    connect(header, &QHeaderView::sectionResized, this, viewChanged);
    connect(header, &QHeaderView::sectionMoved, this, viewChanged);
    // Header geometry changes move the frozen columns' view back into place.
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::placeFrozen);
    updateTools();
}

DataGrid::~DataGrid()
{
    // Stopped first so a pending save cannot fire while the grid is being torn down.
    m_saveTimer->stop();
    // Only a grid that restored its layout saves it, so one never shown does not overwrite the
    // stored layout with its defaults.
    if (m_restored)
        saveLayout();
    // Both views drop the model before the owning source is deleted below, so neither keeps a
    // pointer to a deleted model.
    if (m_view)
        m_view->setModel(nullptr);
    if (m_frozen)
        m_frozen->setModel(nullptr);
    delete m_owned;
}

// ---- sources

SqlTableSource *DataGrid::showQuery(db::Database &db, const GridQuery &query)
{
    GridQuery asked = query;
    // A footer already showing sums, counts or averages reads them with the new result's count:
    // the window waits once, and the result is run once, for both.
    const auto figure = [](const ColumnLayout &c) {
        return c.footer == FooterType::Sum || c.footer == FooterType::Count ||
               c.footer == FooterType::Average;
    };
    // Example: a layout with one footer row and a Sum on one column asks for figures; with no
    // footer rows, or only text footers, it does not.
    if (m_layout.footerRows > 0 && std::any_of(m_layout.columns.cbegin(), m_layout.columns.cend(), figure))
        asked.withFigures = true;
    auto *source = new SqlTableSource(db, asked);
    // The SqlTableSource is both the source and the object the grid owns and deletes.
    setSource(source, source);
    return source;
}

ModelSource *DataGrid::showModel(QAbstractItemModel *model, const QList<GridColumn> &columns)
{
    auto *source = new ModelSource(model, columns);
    // The grid owns the ModelSource wrapper, not the model passed in.
    setSource(source, source);
    return source;
}

void DataGrid::setSource(GridSource *source, QObject *owned)
{
    // The previous owned object is deleted only after the view has taken the new model, so the
    // view never points at a deleted model.
    QObject *old = m_owned;
    // Decides below whether the user's layout is merged into the new defaults or the defaults are
    // taken as they are.
    const bool hadSource = m_source != nullptr;
    if (m_frozen)
        m_frozen->setModel(nullptr);
    // The view leaves its old selection model to whoever set the model.
    QItemSelectionModel *oldSelection = m_view->selectionModel();
    m_view->setModel(source->model());
    delete oldSelection;
    delete old;
    m_owned = owned;
    m_source = source;

    QAbstractItemModel *model = source->model();
    const auto footer = [this] { refreshFooter(); };
    connect(model, &QAbstractItemModel::modelReset, this, footer);
    // Rows read anew (sorted, filtered, refreshed) show from the first, as a reopened list does;
    // the view would otherwise stay where it was, on rows that now mean something else.
    connect(model, &QAbstractItemModel::modelReset, m_view, &QAbstractItemView::scrollToTop);
    connect(model, &QAbstractItemModel::rowsRemoved, this, footer);
    connect(model, &QAbstractItemModel::rowsInserted, this, footer);
    connect(model, &QAbstractItemModel::dataChanged, this, footer);
    connect(model, &QAbstractItemModel::layoutChanged, this, footer);
    // setModel gives the view a new selection model, so this connection has to be made again for
    // every source.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                refreshFooter();
                Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
            });

    const GridLayout defaults = defaultLayout();
    // A new query keeps what the user made of the previous one; the first takes the window's defaults.
    m_layout = hadSource ? m_layout.mergedInto(defaults) : defaults;
    // The new model starts unsorted, so the sort state and the header's indicator are cleared.
    m_sortColumn = -1;
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    // What was chosen in the filter row carries over to the columns the new query still has.
    for (auto it = m_filterValues.begin(); it != m_filterValues.end();)
        it = logicalOf(it.key()) < 0 ? m_filterValues.erase(it) : std::next(it);
    filterRowColumns();
    applyFilterRow();
    // A hidden grid leaves restoring to showEvent; a shown grid that has already restored only
    // pushes the merged layout into the view.
    if (isVisible() && !m_restored)
        restoreLayout();
    else
        applyToView();
    updateTools();
}

QString DataGrid::datasetName() const
{
    // The fallback chain ends at gridName, which itself falls back to the objectName or
    // "DataGrid".
    if (!m_datasetName.isEmpty())
        return m_datasetName;
    return gridName();
}

void DataGrid::setLayoutKey(const QString &windowName, const QString &gridName)
{
    m_windowName = windowName;
    m_gridName = gridName;
}

QString DataGrid::windowName() const
{
    if (!m_windowName.isEmpty())
        return m_windowName;
    const QWidget *w = ProgramWindow::of(this);
    // The grid is not taken as its own window, so a grid shown as a top-level widget gives no
    // window name.
    return w && w != this ? w->objectName() : QString();
}

QString DataGrid::gridName() const
{
    if (!m_gridName.isEmpty())
        return m_gridName;
    return objectName().isEmpty() ? u"DataGrid"_s : objectName();
}

QString DataGrid::title() const
{
    if (!m_title.isEmpty())
        return m_title;
    const QWidget *w = ProgramWindow::of(this);
    return w ? w->windowTitle() : QString();
}

WindowRights DataGrid::rights() const
{
    return ProgramWindow::rightsOf(this);
}

bool DataGrid::exportAllowed() const
{
    return rights().mayExport();
}

QString DataGrid::section() const
{
    const QString window = windowName();
    // With no window name there is no config.Ini section, so the layout has nowhere to be read
    // from or written to.
    if (window.isEmpty())
        return {};
    return GridLayout::sectionName(window, gridName());
}

void DataGrid::showEvent(QShowEvent *event)
{
    // Restoring happens on the first show that has a source; later shows only reapply the layout,
    // so rights changed since then still hide or show columns.
    QWidget::showEvent(event);
    // A window is handed its rights before it is shown: columns laid out while it was being made
    // are hidden or shown by them now.
    if (m_source && !m_restored)
        restoreLayout();
    else if (m_source)
        applyToView();
    updateTools();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFrozen();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &DataGrid::placeFrozen);
    return QWidget::eventFilter(watched, event);
}

// ---- menu

QAction *DataGrid::toolAction(Tool tool) const
{
    return m_tools.value(int(tool));
}

void DataGrid::updateTools()
{
    // Copy, SelectAll and SaveSelection need the export right; Cut and Delete also need row
    // removal to be allowed; Print needs the print right; the rest need only a source. The custom
    // filter entry is not changed here, so editFilter can warn when there is no data.
    const bool data = m_source != nullptr;
    const WindowRights held = rights();
    const bool exports = data && held.mayExport();
    toolAction(Tool::Copy)->setEnabled(exports);
    toolAction(Tool::SelectAll)->setEnabled(exports);
    toolAction(Tool::SaveSelection)->setEnabled(exports);
    toolAction(Tool::Cut)->setEnabled(exports && m_rowRemoval);
    toolAction(Tool::Delete)->setEnabled(exports && m_rowRemoval);
    toolAction(Tool::Print)->setEnabled(data && held.mayPrint());
    toolAction(Tool::FitWidths)->setEnabled(data);
    toolAction(Tool::Settings)->setEnabled(data);
    toolAction(Tool::Find)->setEnabled(data);
    if (QAction *filterRow = toolAction(Tool::FilterRow))
        filterRow->setEnabled(data);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    QAbstractItemModel *model = m_view->model();
    // A row out of range, or a grid with no model, leaves the current row unchanged.
    if (!model || row < 0 || row >= model->rowCount())
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // The current column is kept when it is visible; otherwise the first shown column is used, or
    // column 0 when none is shown.
    if (column < 0 || m_view->isColumnHidden(column)) {
        const QStringList fields = shownFields();
        column = fields.isEmpty() ? 0 : logicalOf(fields.first());
    }
    const QModelIndex index = model->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    if (!m_view->selectionModel())
        return rows;
    // Selection ranges can cover the same rows in several columns; sorting and unique reduce them,
    // e.g. cells in rows 3–5 of two columns give {3, 4, 5}.
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && currentRow() >= 0)
        rows << currentRow();
    return rows;
}

void DataGrid::editSettings()
{
    if (!m_source)
        return;
    GridSettingsDialog dialog(this, m_settingsForm, this);
    if (dialog.exec() == QDialog::Accepted) {
        applyLayout(dialog.layout());
        // An accepted settings dialog is saved at once rather than through the save timer.
        saveLayout();
    }
}

void DataGrid::findData()
{
    if (!m_source)
        return;
    GridFindDialog dialog(this, this);
    dialog.exec();
}

void DataGrid::editFilter()
{
    if (!m_source) {
        Prompter::instance().message(u"提示"_s, GridFilterDialog::noDatasetText(), PromptIcon::Warning);
        return;
    }
    GridFilterDialog dialog(this, this);
    dialog.exec();
}

void DataGrid::sortByTitle(int column)
{
    // Clicks are ignored when sorting is off for the layout or the column index is outside the
    // source's columns.
    if (!m_source || !m_layout.sorting || column < 0 || column >= m_source->columns().size())
        return;
    const GridColumn &info = m_source->columns().at(column);
    const int i = m_layout.indexOf(info.field);
    // A column without a field, or one whose layout entry turns its title button off, does not
    // sort; a column missing from the layout still sorts.
    if (info.field.isEmpty() || (i >= 0 && !m_layout.columns.at(i).titleButton))
        return;
    // Only a second click on the column sorted ascending turns it descending; any other click
    // sorts ascending, e.g. three clicks on one title give ascending, descending, ascending.
    const Qt::SortOrder order = m_sortColumn == column && m_sortOrder == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    m_sortColumn = column;
    m_sortOrder = order;
    // A sort that fails leaves the rows as they were.
    m_source->model()->sort(column, order);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
}

// ---- filter row

void DataGrid::setFilterRowOffered(bool offered)
{
    m_filterRowOffered = offered;
    QAction *action = toolAction(Tool::FilterRow);
    // The entry's check mark starts from whether the row is visible now; withdrawing the offer
    // deletes the entry and takes it out of m_tools.
    if (offered && !action) {
        action = new QAction(u"数据筛选"_s, m_menu);
        action->setCheckable(true);
        action->setChecked(isFilterRowVisible());
        m_menu->insertAction(m_saveSeparator, action);
        m_tools.insert(int(Tool::FilterRow), action);
        connect(action, &QAction::triggered, this, &DataGrid::setFilterRowVisible);
    } else if (!offered && action) {
        m_tools.remove(int(Tool::FilterRow));
        delete action;
    }
    updateTools();
}

bool DataGrid::isFilterRowVisible() const
{
    return m_filterRow && m_filterRow->isActive();
}

void DataGrid::setFilterRowVisible(bool visible)
{
    const bool changed = visible != isFilterRowVisible();
    if (changed && visible) {
        // The row is made on its first showing; its lists read at most filterRowValueLimit
        // distinct texts from the current source, or none without one.
        if (!m_filterRow) {
            m_filterRow = new GridFilterRow(m_view);
            m_filterRow->setValueSource([this](int column) {
                return m_source ? m_source->distinctTexts(column, filterRowValueLimit) : QStringList();
            });
            connect(m_filterRow, &GridFilterRow::chosen, this,
                    [this](int column, const QString &text, bool all) {
                        if (!m_source)
                            return;
                        const QString field = m_source->columns().value(column).field;
                        if (all)
                            clearFilterRowValue(field);
                        else
                            setFilterRowValue(field, text);
                    });
            filterRowColumns();
        }
        m_filterRow->setActive(true);
        updateFrozen();
    } else if (changed) {
        // Hiding clears every choice first, so rows filtered by the hidden row do not stay
        // filtered.
        clearFilterRow();
        m_filterRow->setActive(false);
        updateFrozen();
    }
    if (QAction *action = toolAction(Tool::FilterRow))
        action->setChecked(visible);
    if (changed)
        Q_EMIT filterRowVisibleChanged(visible);
}

void DataGrid::setFilterRowValue(const QString &field, const QString &text)
{
    const int logical = logicalOf(field);
    if (logical < 0)
        return;
    // Keyed by the source's spelling of the field. A null text is stored as an empty string, since
    // the row shows QString() only for "全部".
    m_filterValues.insert(m_source->columns().at(logical).field, text.isNull() ? u""_s : text);
    if (m_filterRow)
        m_filterRow->showChosen(logical, m_filterValues.value(m_source->columns().at(logical).field));
    applyFilterRow();
}

void DataGrid::clearFilterRowValue(const QString &field)
{
    const int logical = logicalOf(field);
    if (logical < 0)
        return;
    // Removing the choice sends the column's list back to "全部".
    m_filterValues.remove(m_source->columns().at(logical).field);
    if (m_filterRow)
        m_filterRow->showChosen(logical, QString());
    applyFilterRow();
}

void DataGrid::clearFilterRow()
{
    m_filterValues.clear();
    filterRowColumns();
    applyFilterRow();
}

QComboBox *DataGrid::filterRowBox(const QString &field) const
{
    const int logical = logicalOf(field);
    return m_filterRow && logical >= 0 ? m_filterRow->box(logical) : nullptr;
}

void DataGrid::filterRowColumns()
{
    if (!m_filterRow)
        return;
    // The column count is reset to the current source's column count, then every stored choice is
    // shown again in its column.
    m_filterRow->setColumnCount(m_source ? int(m_source->columns().size()) : 0);
    for (auto it = m_filterValues.cbegin(); it != m_filterValues.cend(); ++it)
        m_filterRow->showChosen(logicalOf(it.key()), it.value());
}

void DataGrid::applyFilterRow()
{
    if (!m_source)
        return;
    // Field keys become logical column indexes, and fields the source lacks are left out;
    // setFilterRow is called only when the values differ from what the source already holds.
    FilterRowValues values;
    for (auto it = m_filterValues.cbegin(); it != m_filterValues.cend(); ++it) {
        const int logical = logicalOf(it.key());
        if (logical >= 0)
            values.insert(logical, it.value());
    }
    if (values != m_source->filterRow())
        m_source->setFilterRow(values);
}

} // namespace zivo::ui
