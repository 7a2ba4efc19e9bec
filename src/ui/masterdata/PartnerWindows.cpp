#include "PartnerWindows.h"

#include "PartnerListWindow.h"
#include "PartnerPicker.h"
#include "core/common/LookupNames.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"

namespace zivo::ui {

void registerPartnerWindows()
{
    FunctionRegistry::add(PartnerListWindow::windowName.toString(),
                          FunctionRegistry::create<PartnerListWindow>);
    NamedLookup::registerLookup(lookupnames::GetGYSName,
                                [](QWidget *parent) { return new PartnerPicker(parent); });
}

} // namespace zivo::ui
