#include "FunctionRegistry.h"

#include "AboutWindow.h"
#include "ui/admin/BackupWindow.h"
#include "ui/admin/RestoreWindow.h"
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
    FunctionRegistry::add(u"Tw_soft_i"_s, [](const WindowContext &, QWidget *parent) -> QWidget * {
        return new AboutWindow(parent);
    });
    registerCodeTableWindows();
    registerPartnerWindows();
    registerGoodsWindows();
    registerReportWindows();
    registerDocumentWindows();
    FunctionRegistry::add(u"Twbeifen"_s, [](const WindowContext &c, QWidget *p) -> QWidget * {
        return new BackupWindow(c, p);
    });
    FunctionRegistry::add(
        u"Tw_hf"_s, [](const WindowContext &c, QWidget *p) -> QWidget * { return new RestoreWindow(c, p); });
    // The stock cards. Their sibling, the goods-selection list Tw_pdzy_zl, has no menu entry: the
    // stocktaking sheet makes it itself and runs it modally.
    FunctionRegistry::add(u"TwmsPanDianPrint"_s,
                          [](const WindowContext &context, QWidget *parent) -> QWidget * {
                              return new StocktakingSelectionWindow(
                                  context, StocktakingSelectionWindow::Mode::StockCards, parent);
                          });
}

QHash<QString, FunctionRegistry::Factory> &registry()
{
    static QHash<QString, FunctionRegistry::Factory> factories;
    static bool filled = false;
    if (!filled) {
        filled = true;
        addProgramWindows();
    }
    return factories;
}

} // namespace

void FunctionRegistry::add(const QString &windowName, Factory factory)
{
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
    return registry().value(windowName);
}

QStringList FunctionRegistry::windowNames()
{
    return registry().keys();
}

} // namespace zivo::ui
