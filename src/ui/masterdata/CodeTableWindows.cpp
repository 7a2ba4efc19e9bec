/*
 * Walks every code-table descriptor and registers a factory that builds a CodeTableDialog over it
 * as a main-menu window. When the descriptor has a look-up name, it also registers the same dialog
 * as a look-up. It then adds the company profile window under "Twgs" and an operator picker
 * look-up.
 */
#include "CodeTableWindows.h"

#include "CodeTableDialog.h"
#include "CompanyProfileWindow.h"
#include "OperatorPicker.h"
#include "core/common/LookupNames.h"
#include "core/masterdata/CodeTables.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/WindowContext.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

void registerCodeTableWindows()
{
    for (const masterdata::CodeTable &table : masterdata::codeTables()) {
        // The descriptors live as long as the program, so the factories may keep a reference.
        const masterdata::CodeTable *member = &table;
        FunctionRegistry::add(table.windowName,
                              [member](const WindowContext &context, QWidget *parent) -> QWidget * {
                                  return new CodeTableDialog(context, *member, parent);
                              });
        // A table with an empty look-up name is only reachable from the menu; it gets no look-up
        // factory.
        if (!table.lookupName.isEmpty()) {
            NamedLookup::registerLookup(
                table.lookupName, [member](const WindowContext &context, QWidget *parent) -> LookupWindow * {
                    return new CodeTableDialog(context, *member, parent);
                });
        }
    }
    FunctionRegistry::add(u"Twgs"_s, FunctionRegistry::create<CompanyProfileWindow>);
    NamedLookup::registerLookup(lookupnames::GetHuoPinEditName,
                                [](const WindowContext &context, QWidget *parent) -> LookupWindow * {
                                    // Unlike the code tables, the operator picker is built over
                                    // the context's application server, not its database.
                                    return new OperatorPicker(context.appServer, parent);
                                });
}

} // namespace zivo::ui
