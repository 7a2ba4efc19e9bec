#pragma once

#include "core/outside/ReportDataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QStandardItemModel;
class QWidget;

namespace zivo::db {
class Database;
}

namespace zivo::ui {

class DataGrid;

// The print menu of a window that prints its grid: preview, preview without prices, direct print,
// grid print and layout design, on the layout "Report/<code>.rls" (or "<code>01.rls") bound to
// the grid's rows and the company record.
//
// It asks the window's rights (ProgramWindow::rightsOf) each time: the menu and every entry need
// the print right; the preview with prices needs the see-price and the see-amount right too (where
// the window asks for it); layout design is for the administrator. Each refusal is told the same
// way, in a box titled "提示", and nothing is printed.
class PrintMenu : public QObject
{
    Q_OBJECT

public:
    enum class Item { Preview, PreviewWithoutPrices, DirectPrint, GridPrint, Design };

    struct Setup {
        QString code;    // the report code, the function code of the window
        QString caption; // title of a layout made from the grid; the code when empty
        QList<Item> items{Item::Preview, Item::PreviewWithoutPrices, Item::DirectPrint, Item::GridPrint,
                          Item::Design};
        QString gridDataset = QStringLiteral("TOP");
        QString companyDataset = QStringLiteral("OtherDanJuNameComp");
        // "&A 打印预览 " shows unit prices and amounts.
        bool previewNeedsPriceRights = true;
    };

    static constexpr auto refusalTitle = u"提示";
    static constexpr auto priceRefusal = u"您没有这个打印权限(含有单价或金额)，请联系管理员。";

    // The menu is a child of the window; grid and db must outlive it.
    PrintMenu(QWidget *window, DataGrid *grid, db::Database &db, const Setup &setup);
    ~PrintMenu() override;

    QMenu *menu() const { return m_menu; }
    // The entry of that item; nullptr when the window does not offer it. Its object name is
    // objectName(item).
    QAction *action(Item item) const;
    static QString caption(Item item);
    static QString objectName(Item item);

    // True when the window holds the print right; otherwise tells the refusal.
    bool allowed() const;
    // Pops the menu up under the button, or tells the refusal.
    void popup(QWidget *button);

    void preview(bool withPrices);
    void directPrint();
    void gridPrint();
    void design();

private:
    static void refuse(const QString &text);
    outside::ReportDatasets datasets();

    QWidget *m_window;
    QPointer<DataGrid> m_grid;
    db::Database &m_db;
    Setup m_setup;
    QMenu *m_menu;
    // Read again before every print; the print windows block the window while they are open, so
    // the record stays until they close.
    std::unique_ptr<QStandardItemModel> m_company;
};

} // namespace zivo::ui
