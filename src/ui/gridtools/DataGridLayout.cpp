/*
 * Keeps the grid's layout in m_layout and moves it between the window, the table view and
 * config.Ini. Setters called before a source exists only store footers and read-only flags by
 * field name, and defaultLayout later carries them onto the source's columns. applyToView pushes
 * the layout onto the header, fonts, delegate, footer, frozen columns and filter row, and
 * takeFromView reads widths and column order back. restoreLayout reads a stored section and must
 * run before scheduleSave starts the save timer. fitColumnWidths sizes the shown columns from the
 * longest texts the source reports.
 */
#include "DataGrid.h"
#include "GridDelegate.h"
#include "GridFilterRow.h"
#include "GridFooter.h"
#include "GridFrozenView.h"
#include "core/common/Home.h"
#include "core/common/Rights.h"
#include "core/common/Wait.h"
#include "core/gridtools/FooterCells.h"

#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

// The grid's layout: footers and column flags the window gives, the layout applied to the view,
// read from and written to config.Ini, the footer row and the frozen columns, column widths fitted.

using namespace Qt::StringLiterals;
using namespace zivo::gridtools;

namespace zivo::ui {

namespace {
// Text shown by the wait scope while column widths are fitted.
const QString fitWaitText = u"正在处理网格栏位宽度最优化..."_s;
// Texts per column measured when widths are fitted: the longest by characters, of which the
// widest on the screen may be any (Chinese characters are wider than digits).
constexpr int fitSampleTexts = 20;
} // namespace

// ---- layout

void DataGrid::setFooter(const QString &field, FooterType type, const QString &text,
                         const QString &sourceField)
{
    // Entries are matched by field name, so a second call for the same field overwrites the first
    // footer.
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
    // Any footer turns the footer row on; a None footer never turns it off, which is left to
    // setFooterVisible.
    if (type != FooterType::None)
        m_layout.footerRows = 1;
    // Without a source the change only waits in m_layout, since fields can't be mapped to columns
    // yet.
    if (m_source)
        applyToView();
}

void DataGrid::setFooterVisible(bool visible)
{
    m_layout.footerRows = visible ? 1 : 0;
    if (m_source)
        applyToView();
}

// Only stores the flag: nothing is reapplied or repainted here.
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
    // Repaints the rows already drawn so they take the new text color at once.
    m_view->viewport()->update();
}

void DataGrid::setFooterColor(const QColor &color)
{
    m_footer->setColor(color);
}

// One entry per source column in the source's order with the source's titles; widths, visibility
// and other per-column settings keep ColumnLayout's defaults, and without a source the list of
// columns is empty.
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

// Logical index of the field among the source's columns, or -1 without a source or for an unknown
// field.
int DataGrid::logicalOf(const QString &field) const
{
    return m_source ? columnIndex(m_source->columns(), field) : -1;
}

const GridColumn *DataGrid::columnInfo(const QString &field) const
{
    const int logical = logicalOf(field);
    return logical < 0 ? nullptr : &m_source->columns().at(logical);
}

// False for unknown fields and for columns hidden by the layout or by rights alike.
bool DataGrid::isColumnShown(const QString &field) const
{
    const int logical = logicalOf(field);
    return logical >= 0 && !m_view->horizontalHeader()->isSectionHidden(logical);
}

// Walks visual positions, so fields come in display order, not source order.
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

// Saving is only scheduled; scheduleSave does nothing until restoreLayout has run.
void DataGrid::applyLayout(const GridLayout &layout)
{
    m_layout = m_source ? layout.mergedInto(defaultLayout()) : layout;
    applyToView();
    scheduleSave();
    Q_EMIT layoutApplied();
}

// m_restored is set first, so later changes schedule saves even when nothing was stored; on every
// failure the current layout is still applied and false returned.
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

// Takes widths and order from the view first, so columns the user dragged or resized are written
// as shown.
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

// Until restoreLayout has run no save is started, so a layout applied during setup cannot
// overwrite the stored one before it is read.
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
    // Each layout field found in the source takes the next visual slot; unknown fields use no
    // slot, and columns absent from the layout stay after the placed ones. Example: layout [B, A]
    // over source columns [A, B, C] moves B to 0 and A to 1, leaving C at 2.
    for (const ColumnLayout &c : std::as_const(m_layout.columns)) {
        const int logical = logicalOf(c.field);
        if (logical < 0)
            continue;
        const int from = header->visualIndex(logical);
        if (from != visual)
            header->moveSection(from, visual);
        ++visual;
        QString title = c.title;
        // Stored titles use '|' for line breaks; the model's title is set only when it differs.
        if (m_layout.multiTitle)
            title.replace(u'|', u'\n');
        if (columns.at(logical).title != title)
            m_source->setColumnTitle(logical, title);
        header->setSectionHidden(logical, !c.visible || hiddenByRights(columns.at(logical), held));
        // With autoFit the stored widths are ignored and the Stretch mode below sizes the
        // sections.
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
    // Row height follows the font: a line height of 17 pixels gives rows of 23.
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    m_delegate->setRowColors(m_layout.oddColor, m_layout.evenColor);
    // Several rows may be selected only when the layout allows it and the rights allow export.
    m_view->setSelectionMode(m_layout.multiSelect && held.mayExport() ? QAbstractItemView::ExtendedSelection
                                                                      : QAbstractItemView::SingleSelection);
    // Turning sorting off hides the indicator; it is never shown again here.
    if (!m_layout.sorting)
        header->setSortIndicatorShown(false);
    m_footer->setVisible(m_layout.footerRows > 0);
    m_applying = false;
    // Runs after the header is final, since the frozen columns, footer and filter row read its
    // widths and order.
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
        // Widths are taken only from shown columns and never under autoFit, so hidden columns keep
        // their stored widths.
        if (logical >= 0 && !header->isSectionHidden(logical) && !m_layout.autoFit)
            c.width = header->sectionSize(logical);
    }
    // Stable sort by visual position, so the layout's order becomes the header's order.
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
    // Footer texts depend on the current row as well as the whole result.
    const FooterCells cells = FooterCells::compute(*m_source, m_layout, currentRow());
    m_footer->setTexts(cells.texts, cells.alignRight);
}

void DataGrid::updateFrozen()
{
    const int count = m_layout.frozenColumns;
    // A negative count freezes nothing.
    m_footer->setFrozenColumns(m_source ? std::max(0, count) : 0);
    if (m_filterRow)
        m_filterRow->setFrozenColumns(m_source ? std::max(0, count) : 0);
    if (count <= 0 || !m_source) {
        if (m_frozen)
            m_frozen->hide();
        return;
    }
    // The frozen view is made once and then reused; its title clicks sort and its context menu
    // opens the grid's menu, as on the main view.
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

// Each shown column's width is the largest of the header's size hint, its longest texts plus
// margin, and its footer text plus 12. Example: hint 60, widest text 140 pixels, and a margin of 7
// (focus margin 2, grid shown: 2*(2+1)+1) give 147; a 120-pixel footer needs only 132.
void DataGrid::fitColumnWidths()
{
    if (!m_source)
        return;
    WaitScope wait(fitWaitText);
    QList<int> logicals;
    for (const QString &field : shownFields())
        logicals << logicalOf(field);
    // The longest texts of each column over the whole result, asked of the source (the database
    // for a query) rather than measured row by row.
    const QList<QStringList> longest = m_source->longestTexts(logicals, fitSampleTexts);
    // Painting is held off while many sections are resized one after another.
    m_view->setUpdatesEnabled(false);
    m_applying = true;
    QHeaderView *header = m_view->horizontalHeader();
    const QFontMetrics metrics(m_view->font());
    // A cell's text keeps the style's margins on both sides, and the grid line takes a pixel.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) +
                       (m_view->showGrid() ? 1 : 0);
    for (qsizetype i = 0; i < logicals.size(); ++i) {
        const int logical = logicals.at(i);
        int width = header->sectionSizeHint(logical);
        // value() gives an empty list when the source returned fewer lists, so such a column keeps
        // its size hint.
        for (const QString &text : longest.value(i))
            width = std::max(width, metrics.horizontalAdvance(text) + margin);
        width = std::max(width, metrics.horizontalAdvance(m_footer->text(logical)) + 12);
        header->resizeSection(logical, width);
    }
    m_applying = false;
    m_view->setUpdatesEnabled(true);
    // The fitted widths are stored in the layout before frozen columns are placed and a save is
    // scheduled.
    takeFromView();
    updateFrozen();
    scheduleSave();
}

} // namespace zivo::ui
