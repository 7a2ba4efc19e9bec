/*
 * Registers, for each document type in the type table, a window factory under the type's window
 * class; the factory builds a DocumentWindow for that type with the caller's context and parent.
 */
#include "DocumentWindows.h"

#include "DocumentWindow.h"
#include "core/documents/DocumentTypes.h"
#include "ui/app/FunctionRegistry.h"

namespace zivo::ui {

void registerDocumentWindows()
{
    for (const documents::DocumentType &type : documents::DocumentTypes::all()) {
        const documents::DocumentType *t = &type;
        FunctionRegistry::add(type.windowClass,
                              [t](const WindowContext &context, QWidget *parent) -> QWidget * {
                                  return new DocumentWindow(context, *t, parent);
                              });
    }
}

} // namespace zivo::ui
