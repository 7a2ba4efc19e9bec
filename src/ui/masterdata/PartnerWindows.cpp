#include "PartnerWindows.h"

#include "Tw_gys_sel.h"
#include "Twgongyingshang.h"
#include "core/common/LookupNames.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"

namespace zivo::ui {

void registerPartnerWindows()
{
    FunctionRegistry::add(Twgongyingshang::windowClass.toString(), FunctionRegistry::create<Twgongyingshang>);
    NamedLookup::registerLookup(lookupnames::GetGYSName,
                                [](QWidget *parent) { return new Tw_gys_sel(parent); });
}

} // namespace zivo::ui
