#include "GoodsWindows.h"

#include "Tw_main_tdp.h"
#include "Tw_prtlist1.h"
#include "Twaddzizu1.h"
#include "Twlmain.h"
#include "core/common/LookupNames.h"
#include "core/database/Tfm_data.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

void registerGoodsWindows()
{
    const auto database = []() -> db::Database & { return Tfm_data::instance().database(); };
    FunctionRegistry::add(u"Twlmain"_s, [database](QWidget *parent) -> QWidget * {
        return new Twlmain(database(), Twlmain::Mode::Catalogue, parent);
    });
    FunctionRegistry::add(u"TWmainEgGL"_s, [database](QWidget *parent) -> QWidget * {
        return new Twlmain(database(), Twlmain::Mode::Approval, parent);
    });
    FunctionRegistry::add(u"Twaddzizu1"_s, [database](QWidget *parent) -> QWidget * {
        return new Twaddzizu1(database(), parent);
    });
    NamedLookup::registerLookup(
        lookupnames::GetHuoPinTiDaiPin,
        [database](QWidget *parent) -> LookupWindow * { return new Tw_main_tdp(database(), parent); });
    NamedLookup::registerLookup(lookupnames::GetPanDianHuoPin, [database](QWidget *parent) -> LookupWindow * {
        return new Tw_prtlist1(database(), parent);
    });
}

} // namespace zivo::ui
