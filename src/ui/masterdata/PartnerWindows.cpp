/*
 * Registers the list window under its window name with the function registry, and binds the
 * GetGYSName look-up to a factory that makes a new PartnerPicker for the calling window's context
 * and parent.
 */
#include "PartnerWindows.h"

#include "PartnerListWindow.h"
#include "PartnerPicker.h"
#include "core/common/LookupNames.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/WindowContext.h"

namespace zivo::ui {

void registerPartnerWindows()
{
    FunctionRegistry::add(PartnerListWindow::windowName.toString(),
                          FunctionRegistry::create<PartnerListWindow>);
    NamedLookup::registerLookup(lookupnames::GetGYSName,
                                [](const WindowContext &context, QWidget *parent) -> LookupWindow * {
                                    return new PartnerPicker(context, parent);
                                });
}

} // namespace zivo::ui
