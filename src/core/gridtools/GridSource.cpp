#include "GridSource.h"

namespace zivo::gridtools {

bool FindOptions::matches(const QString &fieldText) const
{
    const QString field = caseSensitive ? fieldText : fieldText.toUpper();
    const QString wanted = caseSensitive ? text : text.toUpper();
    return wholeField ? field == wanted : field.contains(wanted);
}

} // namespace zivo::gridtools
