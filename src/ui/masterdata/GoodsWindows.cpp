/*
 * Registers the goods windows by name, each as a factory that builds a new window under the given
 * parent. Twlmain and TWmainEgGL build the same catalogue class in its Catalogue and Approval
 * modes. The two named look-ups get only the context's database.
 */
#include "GoodsWindows.h"

#include "GoodsCatalogueWindow.h"
#include "GoodsCategoriesWindow.h"
#include "StocktakingSheetPicker.h"
#include "SubstitutePicker.h"
#include "core/common/LookupNames.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/WindowContext.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

void registerGoodsWindows()
{
    FunctionRegistry::add(u"Twlmain"_s, [](const WindowContext &context, QWidget *parent) -> QWidget * {
        return new GoodsCatalogueWindow(context, GoodsCatalogueWindow::Mode::Catalogue, parent);
    });
    FunctionRegistry::add(u"TWmainEgGL"_s, [](const WindowContext &context, QWidget *parent) -> QWidget * {
        return new GoodsCatalogueWindow(context, GoodsCatalogueWindow::Mode::Approval, parent);
    });
    // FunctionRegistry::create builds GoodsCategoriesWindow directly, with no mode to choose.
    FunctionRegistry::add(u"Twaddzizu1"_s, FunctionRegistry::create<GoodsCategoriesWindow>);
    NamedLookup::registerLookup(lookupnames::GetHuoPinTiDaiPin,
                                [](const WindowContext &context, QWidget *parent) -> LookupWindow * {
                                    return new SubstitutePicker(context.database, parent);
                                });
    NamedLookup::registerLookup(lookupnames::GetPanDianHuoPin,
                                [](const WindowContext &context, QWidget *parent) -> LookupWindow * {
                                    return new StocktakingSheetPicker(context.database, parent);
                                });
}

} // namespace zivo::ui
