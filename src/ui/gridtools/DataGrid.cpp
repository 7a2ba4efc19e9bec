#include "DataGrid.h"

#include "GridDelegate.h"
#include "GridFilterDialog.h"
#include "GridFilterRow.h"
#include "GridFindDialog.h"
#include "GridFooter.h"
#include "GridFrozenView.h"
#include "GridSettingsDialog.h"
#include "core/common/Home.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/common/Wait.h"
#include "core/gridtools/FooterCells.h"
#include "core/gridtools/GridPrint.h"
#include "core/gridtools/ModelSource.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/outside/ReportRenderer.h"
#include "ui/common/ProgramWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;
using namespace zivo::gridtools;

namespace zivo::ui {

namespace {

const QString fitWaitText = u"正在处理网格栏位宽度最优化..."_s;

struct ToolEntry {
    DataGrid::Tool tool;
    const char16_t *caption;
    bool separatorBefore;
};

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
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setWordWrap(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    m_delegate = new GridDelegate(this);
    m_delegate->setReadOnly([this](int column) {
        if (!m_source)
            return false;
        const int i = m_layout.indexOf(m_source->columns().value(column).field);
        return i >= 0 && m_layout.columns.at(i).readOnly;
    });
    m_view->setItemDelegate(m_delegate);
    m_view->installEventFilter(this);
    box->addWidget(m_view);

    m_footer = new GridFooter(m_view, this);
    m_footer->hide();
    box->addWidget(m_footer);

    m_menu = new QMenu(this);
    for (const ToolEntry &entry : toolEntries) {
        if (entry.separatorBefore) {
            QAction *separator = m_menu->addSeparator();
            if (entry.tool == Tool::SaveSelection)
                m_saveSeparator = separator;
        }
        QAction *action = m_menu->addAction(QString::fromUtf16(entry.caption));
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
        updateTools();
        m_menu->popup(m_view->viewport()->mapToGlobal(at));
    });

    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(500);
    connect(m_saveTimer, &QTimer::timeout, this, &DataGrid::saveLayout);

    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::sortByTitle);
    const auto viewChanged = [this] {
        if (m_applying)
            return;
        takeFromView();
        updateFrozen();
        scheduleSave();
    };
    connect(header, &QHeaderView::sectionResized, this, viewChanged);
    connect(header, &QHeaderView::sectionMoved, this, viewChanged);
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::placeFrozen);
    updateTools();
}

DataGrid::~DataGrid()
{
    m_saveTimer->stop();
    if (m_restored)
        saveLayout();
    if (m_view)
        m_view->setModel(nullptr);
    if (m_frozen)
        m_frozen->setModel(nullptr);
    delete m_owned;
}

// ---- sources

SqlTableSource *DataGrid::showQuery(db::Database &db, const GridQuery &query)
{
    auto *source = new SqlTableSource(db, query);
    setSource(source, source);
    return source;
}

ModelSource *DataGrid::showModel(QAbstractItemModel *model, const QList<GridColumn> &columns)
{
    auto *source = new ModelSource(model, columns);
    setSource(source, source);
    return source;
}

void DataGrid::setSource(GridSource *source, QObject *owned)
{
    QObject *old = m_owned;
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
    connect(model, &QAbstractItemModel::rowsRemoved, this, footer);
    connect(model, &QAbstractItemModel::rowsInserted, this, footer);
    connect(model, &QAbstractItemModel::dataChanged, this, footer);
    connect(model, &QAbstractItemModel::layoutChanged, this, footer);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                refreshFooter();
                Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
            });

    const GridLayout defaults = defaultLayout();
    // A new query keeps what the user made of the previous one; the first takes the window's defaults.
    m_layout = hadSource ? m_layout.mergedInto(defaults) : defaults;
    m_sortColumn = -1;
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    // What was chosen in the filter row carries over to the columns the new query still has.
    for (auto it = m_filterValues.begin(); it != m_filterValues.end();)
        it = logicalOf(it.key()) < 0 ? m_filterValues.erase(it) : std::next(it);
    filterRowColumns();
    applyFilterRow();
    if (isVisible() && !m_restored)
        restoreLayout();
    else
        applyToView();
    updateTools();
}

QString DataGrid::datasetName() const
{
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
    if (window.isEmpty())
        return {};
    return GridLayout::sectionName(window, gridName());
}

// ---- layout

void DataGrid::setFooter(const QString &field, FooterType type, const QString &text,
                         const QString &sourceField)
{
    const int i = m_layout.indexOf(field);
    if (i >= 0) {
        ColumnLayout &c = m_layout.columns[i];
        c.footer = type;
        c.footerText = text;
        c.footerField = sourceField;
    } else {
        ColumnLayout c;
        c.field = field;
        c.footer = type;
        c.footerText = text;
        c.footerField = sourceField;
        m_layout.columns << c; // kept for the columns of the next source
    }
    if (type != FooterType::None)
        m_layout.footerRows = 1;
    if (m_source)
        applyToView();
}

void DataGrid::setFooterVisible(bool visible)
{
    m_layout.footerRows = visible ? 1 : 0;
    if (m_source)
        applyToView();
}

void DataGrid::setColumnReadOnly(const QString &field, bool readOnly)
{
    const int i = m_layout.indexOf(field);
    if (i >= 0) {
        m_layout.columns[i].readOnly = readOnly;
    } else {
        ColumnLayout c;
        c.field = field;
        c.readOnly = readOnly;
        m_layout.columns << c;
    }
}

void DataGrid::setRowTextColor(const std::function<QColor(int)> &color)
{
    m_delegate->setRowTextColor(color);
    m_view->viewport()->update();
}

void DataGrid::setFooterColor(const QColor &color)
{
    m_footer->setColor(color);
}

GridLayout DataGrid::defaultLayout() const
{
    GridLayout layout;
    layout.footerRows = m_layout.footerRows;
    if (!m_source)
        return layout;
    for (const GridColumn &column : m_source->columns()) {
        ColumnLayout c;
        c.field = column.field;
        c.title = column.title;
        // Footers and read-only flags the window gave before its columns were known.
        const int given = m_layout.indexOf(column.field);
        if (given >= 0) {
            const ColumnLayout &g = m_layout.columns.at(given);
            c.readOnly = g.readOnly;
            c.footer = g.footer;
            c.footerText = g.footerText;
            c.footerField = g.footerField;
        }
        layout.columns << c;
    }
    return layout;
}

int DataGrid::logicalOf(const QString &field) const
{
    return m_source ? columnIndex(m_source->columns(), field) : -1;
}

const GridColumn *DataGrid::columnInfo(const QString &field) const
{
    const int logical = logicalOf(field);
    return logical < 0 ? nullptr : &m_source->columns().at(logical);
}

bool DataGrid::isColumnShown(const QString &field) const
{
    const int logical = logicalOf(field);
    return logical >= 0 && !m_view->horizontalHeader()->isSectionHidden(logical);
}

QStringList DataGrid::shownFields() const
{
    QStringList fields;
    if (!m_source)
        return fields;
    QHeaderView *header = m_view->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            fields << m_source->columns().at(logical).field;
    }
    return fields;
}

QString DataGrid::footerText(const QString &field) const
{
    const int logical = logicalOf(field);
    return logical < 0 ? QString() : m_footer->text(logical);
}

int DataGrid::columnWidth(const QString &field) const
{
    const int logical = logicalOf(field);
    return logical < 0 ? 0 : m_view->horizontalHeader()->sectionSize(logical);
}

void DataGrid::applyLayout(const GridLayout &layout)
{
    m_layout = m_source ? layout.mergedInto(defaultLayout()) : layout;
    applyToView();
    scheduleSave();
    Q_EMIT layoutApplied();
}

bool DataGrid::restoreLayout()
{
    m_restored = true;
    m_section = section();
    const QString root = Home::current().root();
    GridLayout stored;
    if (m_section.isEmpty() || root.isEmpty() ||
        !GridLayout::read(Home::current().configIniPath(), m_section, &stored)) {
        applyToView();
        return false;
    }
    m_layout = m_source ? stored.mergedInto(defaultLayout()) : stored;
    applyToView();
    Q_EMIT layoutApplied();
    return true;
}

void DataGrid::saveLayout()
{
    if (!m_source)
        return;
    if (m_section.isEmpty())
        m_section = section();
    if (m_section.isEmpty() || Home::current().root().isEmpty())
        return;
    takeFromView();
    m_layout.write(Home::current().configIniPath(), m_section);
}

void DataGrid::scheduleSave()
{
    if (m_restored)
        m_saveTimer->start();
}

void DataGrid::applyToView()
{
    if (!m_source)
        return;
    m_applying = true;
    QHeaderView *header = m_view->horizontalHeader();
    const QList<GridColumn> &columns = m_source->columns();
    const WindowRights held = rights();
    int visual = 0;
    for (const ColumnLayout &c : std::as_const(m_layout.columns)) {
        const int logical = logicalOf(c.field);
        if (logical < 0)
            continue;
        const int from = header->visualIndex(logical);
        if (from != visual)
            header->moveSection(from, visual);
        ++visual;
        QString title = c.title;
        if (m_layout.multiTitle)
            title.replace(u'|', u'\n');
        if (columns.at(logical).title != title)
            m_source->setColumnTitle(logical, title);
        header->setSectionHidden(logical, !c.visible || hiddenByRights(columns.at(logical), held));
        if (c.width > 0 && !m_layout.autoFit)
            header->resizeSection(logical, c.width);
    }
    header->setSectionResizeMode(m_layout.autoFit ? QHeaderView::Stretch : QHeaderView::Interactive);

    QFont font = this->font();
    if (!m_layout.fontName.isEmpty())
        font.setFamily(m_layout.fontName);
    if (m_layout.fontSize > 0)
        font.setPointSize(m_layout.fontSize);
    m_view->setFont(font);
    m_footer->setFont(font);
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    m_delegate->setRowColors(m_layout.oddColor, m_layout.evenColor);
    m_view->setSelectionMode(m_layout.multiSelect && held.mayExport() ? QAbstractItemView::ExtendedSelection
                                                                      : QAbstractItemView::SingleSelection);
    if (!m_layout.sorting)
        header->setSortIndicatorShown(false);
    m_footer->setVisible(m_layout.footerRows > 0);
    m_applying = false;
    updateFrozen();
    refreshFooter();
    if (m_filterRow)
        m_filterRow->place();
    m_view->viewport()->update();
}

void DataGrid::takeFromView()
{
    if (!m_source)
        return;
    QHeaderView *header = m_view->horizontalHeader();
    for (ColumnLayout &c : m_layout.columns) {
        const int logical = logicalOf(c.field);
        if (logical >= 0 && !header->isSectionHidden(logical) && !m_layout.autoFit)
            c.width = header->sectionSize(logical);
    }
    std::stable_sort(
        m_layout.columns.begin(), m_layout.columns.end(), [&](const ColumnLayout &a, const ColumnLayout &b) {
            return header->visualIndex(logicalOf(a.field)) < header->visualIndex(logicalOf(b.field));
        });
}

// ---- footer and frozen columns

void DataGrid::refreshFooter()
{
    if (!m_source) {
        m_footer->setTexts({}, {});
        return;
    }
    const FooterCells cells = FooterCells::compute(*m_source, m_layout, currentRow());
    m_footer->setTexts(cells.texts, cells.alignRight);
}

void DataGrid::updateFrozen()
{
    const int count = m_layout.frozenColumns;
    m_footer->setFrozenColumns(m_source ? std::max(0, count) : 0);
    if (m_filterRow)
        m_filterRow->setFrozenColumns(m_source ? std::max(0, count) : 0);
    if (count <= 0 || !m_source) {
        if (m_frozen)
            m_frozen->hide();
        return;
    }
    if (!m_frozen) {
        m_frozen = new GridFrozenView(m_view, m_delegate);
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::sortByTitle);
        connect(m_frozen, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            updateTools();
            m_menu->popup(m_frozen->viewport()->mapToGlobal(at));
        });
    }
    // The frozen titles make room for the filter row as the others do.
    m_frozen->horizontalHeader()->setDefaultAlignment(m_view->horizontalHeader()->defaultAlignment());
    m_frozen->follow(count);
    if (m_filterRow)
        m_filterRow->place();
}

void DataGrid::placeFrozen()
{
    if (m_frozen)
        m_frozen->place();
}

void DataGrid::showEvent(QShowEvent *event)
{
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
    if (!model || row < 0 || row >= model->rowCount())
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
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
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && currentRow() >= 0)
        rows << currentRow();
    return rows;
}

void DataGrid::copySelection()
{
    if (!m_source || !exportAllowed())
        return;
    QList<int> columns;
    for (const QString &field : shownFields())
        columns << logicalOf(field);
    QStringList lines;
    m_source->forEachRow(columns, selectedRows(), [&](const QVariantList &, const QStringList &texts) {
        lines << texts.join(u'\t');
        return true;
    });
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

void DataGrid::cutSelection()
{
    if (!m_source || !exportAllowed() || !m_rowRemoval)
        return;
    copySelection();
    deleteSelection();
}

void DataGrid::deleteSelection()
{
    if (!m_source || !exportAllowed() || !m_rowRemoval)
        return;
    m_source->removeFromResult(selectedRows());
}

void DataGrid::selectAllRows()
{
    if (m_source && exportAllowed())
        m_view->selectAll();
}

void DataGrid::fitColumnWidths()
{
    if (!m_source)
        return;
    WaitScope wait(fitWaitText);
    m_view->setUpdatesEnabled(false);
    m_applying = true;
    QHeaderView *header = m_view->horizontalHeader();
    const QFontMetrics metrics(m_view->font());
    for (const QString &field : shownFields()) {
        const int logical = logicalOf(field);
        m_view->resizeColumnToContents(logical);
        const int footer = metrics.horizontalAdvance(m_footer->text(logical)) + 12;
        if (header->sectionSize(logical) < footer)
            header->resizeSection(logical, footer);
    }
    m_applying = false;
    m_view->setUpdatesEnabled(true);
    takeFromView();
    updateFrozen();
    scheduleSave();
}

void DataGrid::editSettings()
{
    if (!m_source)
        return;
    GridSettingsDialog dialog(this, m_settingsForm, this);
    if (dialog.exec() == QDialog::Accepted) {
        applyLayout(dialog.layout());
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

// ---- export and print

QList<GridExport::Column> DataGrid::exportColumns() const
{
    QList<GridExport::Column> columns;
    for (const QString &field : shownFields()) {
        const int logical = logicalOf(field);
        const int i = m_layout.indexOf(field);
        columns << GridExport::Column{logical, i >= 0 ? m_layout.columns.at(i).title : field,
                                      m_view->horizontalHeader()->sectionSize(logical)};
    }
    return columns;
}

bool DataGrid::exportTo(const QString &path, ExportFormat format, bool selectionOnly, QString *error)
{
    if (!m_source)
        return false;
    QList<int> rows;
    if (selectionOnly) {
        rows = selectedRows();
        if (rows.isEmpty())
            return false;
        // Every row selected: stream the whole result instead of reading it row by row.
        if (rows.size() == m_source->totalRows())
            rows.clear();
    }
    return GridExport::write(path, format, *m_source, exportColumns(), rows, title(), error);
}

bool DataGrid::exportRows(bool selectionOnly)
{
    if (!exportAllowed()) {
        Prompter::instance().message(u"提示"_s, QString::fromUtf16(Rights::exportRefusal),
                                     PromptIcon::Information);
        return false;
    }
    if (!m_source)
        return false;
    QString chosenFilter;
    const QString typed = Prompter::instance().saveFileName(u"另存为"_s, QDir::home().filePath(title()),
                                                            GridExport::dialogFilter(), &chosenFilter);
    if (typed.isEmpty())
        return false;
    // The dialog's filter entry names the format; without one (a dialog that does not say), the
    // name's own extension tells it, and a name without one is saved as an Excel workbook.
    const ExportFormat format = chosenFilter.isEmpty()
                                    ? GridExport::formatOfName(typed).value_or(ExportFormat::Xlsx)
                                    : GridExport::formatOfFilter(chosenFilter);
    const QString path = GridExport::withExtension(typed, format);
    QString error;
    bool ok;
    {
        WaitScope wait(u"正在导出数据，请等候..."_s);
        ok = exportTo(path, format, selectionOnly, &error);
    }
    if (!ok && !error.isEmpty())
        Prompter::instance().message(u"提示"_s, error, PromptIcon::Warning);
    return ok;
}

bool DataGrid::exportGrid()
{
    return exportRows(false);
}

bool DataGrid::exportSelection()
{
    return exportRows(true);
}

outside::ReportLayout DataGrid::printLayout() const
{
    QList<GridPrint::Column> columns;
    if (m_source) {
        for (const QString &field : shownFields()) {
            const int logical = logicalOf(field);
            const GridColumn &column = m_source->columns().at(logical);
            const int i = m_layout.indexOf(field);
            const ColumnLayout c = i >= 0 ? m_layout.columns.at(i) : ColumnLayout{};
            columns << GridPrint::Column{
                column.field,
                c.title.isEmpty() ? column.title : c.title,
                m_view->horizontalHeader()->sectionSize(logical),
                column.isNumeric(),
                column.decimals,
                c.footer == FooterType::Sum &&
                    (c.footerField.isEmpty() || logicalOf(c.footerField) == logical)};
        }
    }
    return GridPrint::layout(title(), columns, m_layout.printOrientation);
}

void DataGrid::printPreview()
{
    if (!rights().mayPrint()) {
        Prompter::instance().message(u"提示"_s, QString::fromUtf16(Rights::printRefusal),
                                     PromptIcon::Information);
        return;
    }
    if (!m_source)
        return;
    const outside::ReportLayout layout = printLayout();
    const outside::ReportDatasets datasets{{GridPrint::datasetName(), m_source->model()}};
    outside::ReportRenderer renderer(layout, datasets);
    QPrinter printer(QPrinter::HighResolution);
    renderer.applyPageSetup(&printer);
    printer.setDocName(title());
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *p) { renderer.paint(p); });
    dialog.exec();
    // The page setup chosen in the preview is kept with the grid's layout.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    if (orientation != m_layout.printOrientation) {
        m_layout.printOrientation = orientation;
        scheduleSave();
    }
}

bool DataGrid::printToPdf(const QString &path, QString *error)
{
    if (!m_source)
        return false;
    return GridPrint::toPdf(path, printLayout(), m_source->model(), error);
}

void DataGrid::sortByTitle(int column)
{
    if (!m_source || !m_layout.sorting || column < 0 || column >= m_source->columns().size())
        return;
    const GridColumn &info = m_source->columns().at(column);
    const int i = m_layout.indexOf(info.field);
    if (info.field.isEmpty() || (i >= 0 && !m_layout.columns.at(i).titleButton))
        return;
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
    m_filterRow->setColumnCount(m_source ? int(m_source->columns().size()) : 0);
    for (auto it = m_filterValues.cbegin(); it != m_filterValues.cend(); ++it)
        m_filterRow->showChosen(logicalOf(it.key()), it.value());
}

void DataGrid::applyFilterRow()
{
    if (!m_source)
        return;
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
