/*
 * Builds a window's print menu from its Setup and sends each entry to a print path. Every entry
 * first checks the window's print right through allowed(). The preview with prices may also need
 * the price and amount rights, and design needs the administrator. Preview, direct print and
 * design each build a short-lived ReportActions from the current home's report settings and pass
 * it fresh datasets. These are the grid's model, when a grid with a source is still alive, and a
 * company record read again for that print. Grid print goes to the grid itself.
 */
#include "PrintMenu.h"

#include "ReportActions.h"
#include "core/common/Home.h"
#include "core/common/Lookups.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/gridtools/GridSource.h"
#include "core/outside/ReportSettings.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace zivo::ui {

PrintMenu::PrintMenu(QWidget *window, DataGrid *grid, db::Database &db, const Setup &setup)
    : QObject(window), m_window(window), m_grid(grid), m_db(db), m_setup(setup), m_menu(new QMenu(window))
{
    m_menu->setObjectName(u"printMenu"_s);
    // One action per entry of Setup::items, in that order; an item that is not listed gets no
    // action, so action() returns nullptr for it.
    for (const Item item : std::as_const(m_setup.items)) {
        QAction *action = m_menu->addAction(caption(item));
        action->setObjectName(objectName(item));
        // The item is captured by value, so each action keeps its own entry after the loop moves
        // on.
        connect(action, &QAction::triggered, this, [this, item] {
            switch (item) {
            case Item::Preview:
                preview(true);
                break;
            case Item::PreviewWithoutPrices:
                preview(false);
                break;
            case Item::DirectPrint:
                directPrint();
                break;
            case Item::GridPrint:
                gridPrint();
                break;
            case Item::Design:
                design();
                break;
            }
        });
    }
}

PrintMenu::~PrintMenu() = default;

QString PrintMenu::caption(Item item)
{
    switch (item) {
    case Item::Preview:
        return u"&A 打印预览 "_s;
    case Item::PreviewWithoutPrices:
        return u"&B 打印预览(不打印单价)"_s;
    case Item::DirectPrint:
        return u"&C 直接打印(无预览)"_s;
    case Item::GridPrint:
        return u"&D 网格打印(全部网格数据)"_s;
    case Item::Design:
        return u"&E 打印报表设计"_s;
    }
    // Reached only for a value outside the enumerators, and gives an empty caption.
    return {};
}

QString PrintMenu::objectName(Item item)
{
    switch (item) {
    case Item::Preview:
        return u"actPreview"_s;
    case Item::PreviewWithoutPrices:
        return u"actPreviewNoPrices"_s;
    case Item::DirectPrint:
        return u"actDirectPrint"_s;
    case Item::GridPrint:
        return u"actGridPrint"_s;
    case Item::Design:
        return u"actDesign"_s;
    }
    return {};
}

QAction *PrintMenu::action(Item item) const
{
    // Actions made by addAction are children of the menu, so a direct-child search by object name
    // finds them.
    return m_menu->findChild<QAction *>(objectName(item), Qt::FindDirectChildrenOnly);
}

void PrintMenu::refuse(const QString &text)
{
    Prompter::instance().message(QString::fromUtf16(refusalTitle), text, PromptIcon::Information);
}

bool PrintMenu::allowed() const
{
    // Rights are read from the window on every call, so a change of rights takes effect on the
    // next click.
    if (ProgramWindow::rightsOf(m_window).mayPrint())
        return true;
    refuse(QString::fromUtf16(Rights::printRefusal));
    return false;
}

void PrintMenu::popup(QWidget *button)
{
    if (!allowed())
        return;
    // Pops up at the button's bottom-left corner, mapped to screen coordinates.
    m_menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

outside::ReportDatasets PrintMenu::datasets()
{
    // The record is kept in a member because the dataset below holds only a raw pointer to it; the
    // next call replaces and destroys the previous record.
    m_company = lookups::companyRecord(m_db);
    outside::ReportDatasets sets;
    // The QPointer turns null once the grid is destroyed, and then only the company dataset is
    // passed.
    if (m_grid && m_grid->source())
        sets << outside::ReportDataset{m_setup.gridDataset, m_grid->source()->model()};
    sets << outside::ReportDataset{m_setup.companyDataset, m_company.get()};
    return sets;
}

void PrintMenu::preview(bool withPrices)
{
    if (!allowed())
        return;
    const WindowRights rights = ProgramWindow::rightsOf(m_window);
    // Either missing right refuses. The preview without prices skips this check, and so does a
    // Setup with previewNeedsPriceRights false.
    if (withPrices && m_setup.previewNeedsPriceRights && (!rights.seesPrices() || !rights.seesAmounts())) {
        refuse(QString::fromUtf16(priceRefusal));
        return;
    }
    // The ReportActions object ends with this call; the windows it opens delete themselves when
    // they are closed.
    ReportActions actions(outside::ReportSettings::fromHome(Home::current()), m_window);
    actions.setCaption(m_setup.caption);
    actions.preview(m_setup.code, datasets(), withPrices);
}

void PrintMenu::directPrint()
{
    if (!allowed())
        return;
    ReportActions actions(outside::ReportSettings::fromHome(Home::current()), m_window);
    actions.setCaption(m_setup.caption);
    // Direct print takes the copy without prices, <code>01.rls.
    actions.directPrint(m_setup.code, datasets(), false);
}

void PrintMenu::gridPrint()
{
    // Also returns silently when the grid is gone.
    if (!allowed() || !m_grid)
        return;
    m_grid->printPreview();
}

void PrintMenu::design()
{
    if (!allowed())
        return;
    // Checked after the print right, so a user who lacks both gets the print refusal first.
    if (!Rights::isAdministrator()) {
        refuse(QString::fromUtf16(Rights::designRefusal));
        return;
    }
    ReportActions actions(outside::ReportSettings::fromHome(Home::current()), m_window);
    actions.setCaption(m_setup.caption);
    actions.design(m_setup.code, datasets());
}

} // namespace zivo::ui
