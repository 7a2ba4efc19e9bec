#include "GoodsWindows.h"

#include "GoodsCatalogueWindow.h"
#include "GoodsCategoriesWindow.h"
#include "StocktakingSheetPicker.h"
#include "SubstitutePicker.h"
#include "core/common/LookupNames.h"
#include "core/database/DataModule.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

void registerGoodsWindows()
{
    const auto database = []() -> db::Database & { return DataModule::instance().database(); };
    FunctionRegistry::add(u"Twlmain"_s, [database](QWidget *parent) -> QWidget * {
        return new GoodsCatalogueWindow(database(), GoodsCatalogueWindow::Mode::Catalogue, parent);
    });
    FunctionRegistry::add(u"TWmainEgGL"_s, [database](QWidget *parent) -> QWidget * {
        return new GoodsCatalogueWindow(database(), GoodsCatalogueWindow::Mode::Approval, parent);
    });
    FunctionRegistry::add(u"Twaddzizu1"_s, [database](QWidget *parent) -> QWidget * {
        return new GoodsCategoriesWindow(database(), parent);
    });
    NamedLookup::registerLookup(
        lookupnames::GetHuoPinTiDaiPin,
        [database](QWidget *parent) -> LookupWindow * { return new SubstitutePicker(database(), parent); });
    NamedLookup::registerLookup(lookupnames::GetPanDianHuoPin, [database](QWidget *parent) -> LookupWindow * {
        return new StocktakingSheetPicker(database(), parent);
    });
}

} // namespace zivo::ui
