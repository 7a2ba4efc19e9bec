/*
 * Provides the one DocumentEvents object, built on first use.
 */
#include "DocumentEvents.h"

namespace zivo::documents {

DocumentEvents &DocumentEvents::instance()
{
    static DocumentEvents events;
    return events;
}

} // namespace zivo::documents
