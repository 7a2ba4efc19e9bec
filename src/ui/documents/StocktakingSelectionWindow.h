#pragma once

#include "core/documents/Document.h"
#include "core/documents/StocktakingLists.h"
#include "ui/common/WindowContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace zivo::ui {

class DataGrid;
class PrintMenu;

// The goods lists around the stocktaking sheet, one window in two modes:
//
// - Selection (Tw_pdzy_zl, "货品资料盘点筛选"): the sheet window opens it modally (exec()) to fill a
//   sheet in bulk. It lists the goods of a warehouse, a category or one goods item with what came
//   in and went out in the period; "选定资料" hands every listed goods over as sheet lines
//   (linesChosen) and closes. Whether loans count is the sheet's choice (setIncludeLoans).
// - Stock cards (TwmsPanDianPrint, "盘点卡打印"): a child window with its own loans box and no
//   "选定资料"; the list adds the feature code, the book quantity on the period's end, an empty
//   column to write the count into, and the goods remark.
//
// "显示数据" reads the list; the first one enables the other commands. "数据整理本月有动过数据"
// drops the goods that did not move, in memory. A document written meanwhile reads the list again
// with the filter it was shown with.
class StocktakingSelectionWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Selection, StockCards };

    StocktakingSelectionWindow(const WindowContext &context, QWidget *parent = nullptr);
    StocktakingSelectionWindow(const WindowContext &context, Mode mode, QWidget *parent = nullptr);
    ~StocktakingSelectionWindow() override;

    Mode mode() const { return m_mode; }
    // Whether loans out and back count in the movements; the sheet window passes its
    // "含借出\还入否". The stock-card list has a box of its own for it.
    void setIncludeLoans(bool include);
    bool includesLoans() const;

    // The controls, as the user sets them. An empty warehouse or category is no restriction.
    void setWarehouse(const QString &warehouse);
    void setCategory(const QString &category);
    QStringList categories() const;
    void setPeriod(const QDate &from, const QDate &to);
    QDate periodFrom() const;
    QDate periodTo() const;
    // The goods code the goods picker filled in; empty: none.
    void setGoodsCode(const QString &code);
    QString goodsCode() const;

    // "显示数据"
    void showData();
    // "数据整理本月有动过数据"
    void keepMovedOnly();
    // "选定资料": emits the listed goods and closes.
    void chooseListed();
    // "导出资料"
    bool exportList();
    // Opens the goods picker; the goods chosen there fill the goods code.
    void pickGoods();

    DataGrid *grid() const { return m_grid; }
    PrintMenu *printMenu() const { return m_print; }
    // The goods the grid lists, in the order it shows them.
    QList<documents::StocktakingItem> listedItems() const;
    // Set when a document was written after the list was shown and the list could not be read
    // again; the next "显示数据" clears it.
    bool isStale() const { return m_stale; }

Q_SIGNALS:
    // "选定资料": one line per listed goods, with ck, bm, mcxh, gg, dw.
    void linesChosen(const QList<zivo::documents::Row> &lines);

private:
    class ItemsModel;

    void build();
    void fillWarehouses();
    void fillCategories();
    // Reads the goods of the filter under the wait popup; false (told) when the database failed.
    bool readList(const documents::StocktakingFilter &filter, QList<documents::StocktakingItem> *items);
    void refreshAfterChange();

    WindowContext m_context;
    Mode m_mode;
    bool m_includeLoans = false;
    bool m_shown = false;
    bool m_tidied = false;
    bool m_stale = false;
    bool m_refreshQueued = false;
    documents::StocktakingFilter m_shownFilter;

    QComboBox *m_warehouse = nullptr;
    QComboBox *m_category = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLabel *m_goodsLabel = nullptr;
    QString m_goodsCode; // the hidden goods-code box
    QCheckBox *m_loans = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_tidy = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_printButton = nullptr;
    DataGrid *m_grid = nullptr;
    ItemsModel *m_model = nullptr;
    PrintMenu *m_print = nullptr;
};

} // namespace zivo::ui
