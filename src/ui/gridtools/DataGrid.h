#pragma once

#include "core/common/Rights.h"
#include "core/gridtools/GridExport.h"
#include "core/gridtools/GridLayout.h"
#include "core/gridtools/GridQuery.h"
#include "core/gridtools/GridSource.h"
#include "core/outside/ReportLayout.h"

#include <QHash>
#include <QMap>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QTableView;
class QTimer;

namespace zivo::db {
class Database;
}

namespace zivo::gridtools {
class ModelSource;
class SqlTableSource;
} // namespace zivo::gridtools

namespace zivo::ui {

class GridDelegate;
class GridFilterRow;
class GridFooter;
class GridFrozenView;

// The grid of every report and document window: a table with fixed row heights, a footer row
// aligned to the columns, sorting by a click on a column title, a pop-up menu with the grid tools
// (clipboard, best width, column settings, find, custom filter, save as, grid print; the filter
// row where the window asks for it) and a layout kept in the home's config.Ini per window and grid.
//
// A report window shows a query:
//     grid->setObjectName(u"DBGridEh1"_s);              // the grid's name in config.Ini
//     grid->showQuery(db, {u"wwl_kc"_s, where, values, u"bm"_s, columns});
//     grid->setFooter(u"bm"_s, gridtools::FooterType::Text, u"记录数:"_s);
//     grid->setFooter(u"kushl"_s, gridtools::FooterType::Sum);
// A document window shows its lines held in memory:
//     grid->showModel(linesModel, columns);
// The program window the grid belongs to (ProgramWindow: the child window in the main window's area,
// or the dialog, never the main window around them) names the layout section with its objectName
// and the print and export title with its windowTitle, unless setLayoutKey() and setTitle() say
// otherwise. The rights that window holds govern the grid: columns flagged as prices or amounts (or
// named like the program's price and amount fields) are hidden when they refuse them, and the print,
// export and clipboard tools follow them.
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    // The entries of the pop-up menu, in menu order.
    // FilterRow ("数据筛选") is in the menu only on grids that offer the filter row.
    enum class Tool {
        Copy,
        Cut,
        Delete,
        SelectAll,
        Print,
        FitWidths,
        Settings,
        Find,
        Filter,
        FilterRow,
        SaveSelection
    };
    // The full column settings dialog of the report grids, or the reduced one of the document windows.
    enum class SettingsForm { Full, Reduced };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Shows the rows of a query, read a page at a time. The grid owns the source.
    gridtools::SqlTableSource *showQuery(db::Database &db, const gridtools::GridQuery &query);
    // Shows a model held in memory (not owned); columns describe its columns (see ModelSource).
    gridtools::ModelSource *showModel(QAbstractItemModel *model,
                                      const QList<gridtools::GridColumn> &columns = {});
    gridtools::GridSource *source() const { return m_source; }
    // The dataset name of the custom filter's key; the grid's objectName when not set.
    void setDatasetName(const QString &name) { m_datasetName = name; }
    QString datasetName() const;

    // Window and grid names of the layout in config.Ini; by default the objectName of the grid's
    // program window and of the grid, read when the grid is first shown.
    void setLayoutKey(const QString &windowName, const QString &gridName = {});
    QString windowName() const;
    QString gridName() const;
    // Title of grid print and proposed export file name; the program window's title when not set.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const;

    // Defaults the window gives; a stored layout applies over them when the grid is shown.
    void setFooter(const QString &field, gridtools::FooterType type, const QString &text = {},
                   const QString &sourceField = {});
    void setFooterVisible(bool visible);
    void setColumnReadOnly(const QString &field, bool readOnly);
    void setSettingsForm(SettingsForm form) { m_settingsForm = form; }
    SettingsForm settingsForm() const { return m_settingsForm; }
    // Whether "剪切" and "删除" may take rows out of the result shown (never out of the tables).
    void setRowRemovalAllowed(bool allowed) { m_rowRemoval = allowed; }
    // Text colour of a row (invalid: the default), e.g. red for voided documents.
    void setRowTextColor(const std::function<QColor(int row)> &color);
    void setFooterColor(const QColor &color);

    // The layout as the grid shows it, columns in display order.
    gridtools::GridLayout currentLayout() const { return m_layout; }
    void applyLayout(const gridtools::GridLayout &layout);
    // Reads the stored layout and applies it over the current one; false when none is stored.
    bool restoreLayout();
    void saveLayout();

    const gridtools::GridColumn *columnInfo(const QString &field) const;
    // Whether the column shows: visible in the layout and not hidden by the rights.
    bool isColumnShown(const QString &field) const;
    // Visible columns in display order (fields).
    QStringList shownFields() const;
    QString footerText(const QString &field) const;
    int columnWidth(const QString &field) const;

    QTableView *view() const { return m_view; }
    // Windows may add their own entries.
    QMenu *popupMenu() const { return m_menu; }
    // nullptr for an entry the menu does not have.
    QAction *toolAction(Tool tool) const;
    // The rights of the window the grid belongs to, asked at every use.
    WindowRights rights() const;
    // Enables the menu entries by the window's rights.
    void updateTools();

    int currentRow() const;
    void setCurrentRow(int row);
    // Rows touched by the selection, ascending; the current row when nothing is selected.
    QList<int> selectedRows() const;

    // The tools.
    void copySelection();
    void cutSelection();
    void deleteSelection();
    void selectAllRows();
    void fitColumnWidths();
    void editSettings();
    void findData();
    void editFilter();
    // Export with the save dialog (refused without the export right): the whole grid, or the
    // selected rows ("所选数据另存为").
    bool exportGrid();
    bool exportSelection();
    // Writes the file without asking; false with *error.
    bool exportTo(const QString &path, gridtools::ExportFormat format, bool selectionOnly,
                  QString *error = nullptr);
    // Grid print with preview (refused without the print right).
    void printPreview();
    bool printToPdf(const QString &path, QString *error = nullptr);
    outside::ReportLayout printLayout() const;
    // A click on a column's title: ascending on the first click, then descending, then ascending.
    void sortByTitle(int column);

    // The filter row ("数据筛选"): a row under the column titles with a list per column, "全部"
    // and the values the column shows in the result (at most filterRowValueLimit, read when the
    // list opens). A value chosen keeps the rows whose cell shows it, in the database for a query
    // and in memory for a model, together with the custom filter. The chosen values stay for the
    // next query the grid shows.
    // Offered: the pop-up menu has the checkable entry "数据筛选" that shows and hides the row.
    void setFilterRowOffered(bool offered);
    bool isFilterRowOffered() const { return m_filterRowOffered; }
    // Hiding the row clears what was chosen in it.
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    // The values chosen, by field.
    QMap<QString, QString> filterRowValues() const { return m_filterValues; }
    void setFilterRowValue(const QString &field, const QString &text);
    // Back to "全部" in one column, or in every column.
    void clearFilterRowValue(const QString &field);
    void clearFilterRow();
    // The list of a column in the filter row, nullptr while the row has none.
    QComboBox *filterRowBox(const QString &field) const;

Q_SIGNALS:
    void currentRowChanged(int row);
    void layoutApplied();
    void filterRowVisibleChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setSource(gridtools::GridSource *source, QObject *owned);
    gridtools::GridLayout defaultLayout() const;
    int logicalOf(const QString &field) const;
    void applyToView();
    void takeFromView();
    void scheduleSave();
    void refreshFooter();
    void updateFrozen();
    void placeFrozen();
    bool exportRows(bool selectionOnly);
    bool exportAllowed() const;
    void filterRowColumns();
    void applyFilterRow();
    QList<gridtools::GridExport::Column> exportColumns() const;
    QString section() const;

    QTableView *m_view = nullptr;
    GridFrozenView *m_frozen = nullptr;
    GridFooter *m_footer = nullptr;
    GridDelegate *m_delegate = nullptr;
    GridFilterRow *m_filterRow = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_saveSeparator = nullptr; // the filter row's entry goes before it
    QHash<int, QAction *> m_tools;
    QTimer *m_saveTimer = nullptr;

    gridtools::GridSource *m_source = nullptr;
    QObject *m_owned = nullptr;
    gridtools::GridLayout m_layout;
    QString m_windowName;
    QString m_gridName;
    QString m_datasetName;
    QString m_title;
    QString m_section; // config.Ini section of the layout restored or saved
    bool m_restored = false;
    bool m_applying = false;
    bool m_rowRemoval = true;
    bool m_filterRowOffered = false;
    QMap<QString, QString> m_filterValues; // field -> text chosen in the filter row
    SettingsForm m_settingsForm = SettingsForm::Full;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zivo::ui
