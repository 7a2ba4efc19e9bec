/*
 * Keeps a process-wide table from window name to factory, and fills it with the program's windows
 * the first time any registry function is called. registry() returns a function-local hash and
 * runs addProgramWindows() once; the register*Windows() calls add whole groups from their own
 * modules. add() replaces an earlier factory under the same name, so the last add for a name wins.
 * remove() drops a name, and contains() and factory() look names up.
 */
#include "FunctionRegistry.h"

#include "AboutWindow.h"
#include "ui/admin/BackupWindow.h"
#include "ui/admin/DataClearingWindow.h"
#include "ui/admin/FunctionTestWindow.h"
#include "ui/admin/OperationLogWindow.h"
#include "ui/admin/PasswordWindow.h"
#include "ui/admin/RestoreWindow.h"
#include "ui/admin/SystemSettingsDialog.h"
#include "ui/admin/UserRightsWindow.h"
#include "ui/admin/YearEndWindow.h"
#include "ui/documents/AuditOverviewWindow.h"
#include "ui/documents/DocumentWindows.h"
#include "ui/documents/StocktakingSelectionWindow.h"
#include "ui/masterdata/CodeTableWindows.h"
#include "ui/masterdata/GoodsWindows.h"
#include "ui/masterdata/PartnerWindows.h"
#include "ui/reports/ReportWindow.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// Every working window of the program. A window listed here makes its menu entries, tool-bar
// buttons and control-centre pictures open it.
void addProgramWindows()
{
    // The about window is built from its parent alone, so it uses its own lambda instead of
    // create<>.
    FunctionRegistry::add(u"Tw_soft_i"_s, [](const WindowContext &, QWidget *parent) -> QWidget * {
        return new AboutWindow(parent);
    });
    FunctionRegistry::add(u"Tw_n_zhj"_s, FunctionRegistry::create<YearEndWindow>);
    FunctionRegistry::add(u"Tw_data_cl"_s, FunctionRegistry::create<DataClearingWindow>);
    FunctionRegistry::add(u"Tw_xtrj"_s, FunctionRegistry::create<OperationLogWindow>);
    FunctionRegistry::add(u"Tw_xt_sz"_s, FunctionRegistry::create<SystemSettingsDialog>);
    FunctionRegistry::add(u"TWqx"_s, FunctionRegistry::create<UserRightsWindow>);
    FunctionRegistry::add(u"Tw_mp"_s, FunctionRegistry::create<PasswordWindow>);
    // Opened without a view check: the window refuses everyone but the administrator itself.
    FunctionRegistry::add(u"Tw_gn_test"_s, [](const WindowContext &context, QWidget *parent) -> QWidget * {
        return FunctionTestWindow::open(context, parent);
    });
    // Each group registers through add(), so a later add() with the same name in this list would
    // replace that group's factory.
    registerCodeTableWindows();
    registerPartnerWindows();
    registerGoodsWindows();
    registerReportWindows();
    registerDocumentWindows();
    FunctionRegistry::add(u"Tw_dj_shh"_s, FunctionRegistry::create<AuditOverviewWindow>);
    FunctionRegistry::add(u"Twbeifen"_s, FunctionRegistry::create<BackupWindow>);
    FunctionRegistry::add(u"Tw_hf"_s, FunctionRegistry::create<RestoreWindow>);
    // The stock cards. Their sibling, the goods-selection list Tw_pdzy_zl, has no menu entry: the
    // stocktaking sheet makes it itself and runs it modally.
    FunctionRegistry::add(u"TwmsPanDianPrint"_s,
                          [](const WindowContext &context, QWidget *parent) -> QWidget * {
                              // The stock cards use the selection window in its StockCards mode,
                              // so a lambda supplies that mode along with the context and parent.
                              return new StocktakingSelectionWindow(
                                  context, StocktakingSelectionWindow::Mode::StockCards, parent);
                          });
}

QHash<QString, FunctionRegistry::Factory> &registry()
{
    static QHash<QString, FunctionRegistry::Factory> factories;
    static bool filled = false;
    // filled is set before addProgramWindows() runs, because every add() inside it calls
    // registry() again. If the flag were still false, those calls would fill the table again
    // recursively.
    if (!filled) {
        filled = true;
        addProgramWindows();
    }
    return factories;
}

} // namespace

void FunctionRegistry::add(const QString &windowName, Factory factory)
{
    // insert() overwrites an existing factory under the same name.
    registry().insert(windowName, std::move(factory));
}

void FunctionRegistry::remove(const QString &windowName)
{
    registry().remove(windowName);
}

bool FunctionRegistry::contains(const QString &windowName)
{
    return registry().contains(windowName);
}

FunctionRegistry::Factory FunctionRegistry::factory(const QString &windowName)
{
    // An unknown name gives a default-constructed, empty std::function, which callers must check
    // before calling it.
    return registry().value(windowName);
}

QStringList FunctionRegistry::windowNames()
{
    // keys() come back in hash order, not in registration order.
    return registry().keys();
}

} // namespace zivo::ui
