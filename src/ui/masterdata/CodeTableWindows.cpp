#include "CodeTableWindows.h"

#include "CodeTableDialog.h"
#include "CompanyProfileWindow.h"
#include "OperatorPicker.h"
#include "core/common/LookupNames.h"
#include "core/masterdata/CodeTables.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

void registerCodeTableWindows()
{
    for (const masterdata::CodeTable &table : masterdata::codeTables()) {
        // The descriptors live as long as the program, so the factories may keep a reference.
        const masterdata::CodeTable *member = &table;
        FunctionRegistry::add(table.windowName, [member](QWidget *parent) -> QWidget * {
            return new CodeTableDialog(*member, parent);
        });
        if (!table.lookupName.isEmpty()) {
            NamedLookup::registerLookup(table.lookupName, [member](QWidget *parent) -> LookupWindow * {
                return new CodeTableDialog(*member, parent);
            });
        }
    }
    FunctionRegistry::add(u"Twgs"_s, FunctionRegistry::create<CompanyProfileWindow>);
    NamedLookup::registerLookup(lookupnames::GetHuoPinEditName,
                                [](QWidget *parent) -> LookupWindow * { return new OperatorPicker(parent); });
}

} // namespace zivo::ui
