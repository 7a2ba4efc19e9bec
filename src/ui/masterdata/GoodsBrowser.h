#pragma once

#include "core/gridtools/GridQuery.h"
#include "core/masterdata/GoodsSearch.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zivo::db {
class Database;
}

namespace zivo::ui {

class DataGrid;

// What the goods catalogue and the goods picker share: the tree of warehouses and categories, the two
// search panels and the grid of goods. Every way of showing goods reads wwl_main a page at a time
// (the grid's SqlTableSource) while the wait popup shows "正在查找数据，请等候...", so showing all of
// a large catalogue opens as quickly as showing fifty rows.
class GoodsBrowser : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t waitText[] = u"正在查找数据，请等候...";
    static constexpr char16_t treeHint[] = u"鼠标双击 仓库或类别将显示数据";

    GoodsBrowser(db::Database &db, const QList<gridtools::GridColumn> &columns, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    masterdata::GoodsSearch &search() { return m_search; }

    // Reads the tree again: the root, the warehouses, their categories; expands it and selects the root.
    void buildTree();
    // Fills the field lists of both search panels with the grid's columns that the rights of the
    // window hide not; again when the browser is first shown, as its window holds them from then.
    void fillSearchFields();

    // The ways of showing goods.
    void showFirstGoods();
    void showAllGoods();
    // A tree node: every row for the root, else the goods of that category or warehouse.
    void showNode(const QString &text);
    void runSimpleSearch();
    void runConditionalSearch();
    // Shows a query of the window's own (remembered like the others, for rerun()).
    void showRequest(const std::function<gridtools::GridQuery()> &request);
    // Runs the last way of showing again, with the search's current base condition.
    void rerun();
    // Reads the rows shown again (after an add, edit or delete).
    void refresh();

    void setTreeVisible(bool visible);
    bool isTreeVisible() const;
    // Switches between the simple and the conditional search panel.
    void toggleSearchPanel();
    bool conditionalPanelShown() const;

    // The value of a field in a row of the grid, and in its current row; empty when there is none.
    QString text(int row, const QString &field) const;
    QVariant value(int row, const QString &field) const;
    QString currentText(const QString &field) const;
    // The goods codes of the rows the user marked (the current row when none is marked).
    QStringList markedCodes() const;

Q_SIGNALS:
    void treeVisibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows the rows of the query, or says the query failed.
    void show(const gridtools::GridQuery &query);
    void nodeActivated(QTreeWidgetItem *item);
    // Tells the user a search text is too long; true when it is.
    bool refuseText(const QString &text);

    db::Database &m_db;
    masterdata::GoodsSearch m_search;
    std::function<gridtools::GridQuery()> m_request;

    QWidget *m_treePanel = nullptr;
    QTreeWidget *m_tree = nullptr;
    QString m_rootText;
    QPushButton *m_treeButton = nullptr;
    QPushButton *m_panelButton = nullptr;
    QStackedWidget *m_panels = nullptr;
    QComboBox *m_simpleField = nullptr;
    QLineEdit *m_simpleText = nullptr;
    QPushButton *m_simpleRun = nullptr;
    QComboBox *m_field = nullptr;
    QComboBox *m_condition = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_run = nullptr;
    DataGrid *m_grid = nullptr;
    bool m_shownOnce = false;
};

} // namespace zivo::ui
