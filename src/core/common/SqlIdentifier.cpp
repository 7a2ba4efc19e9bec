/*
 * Checks table and column names against a plain ASCII pattern before they are spliced into SQL
 * text, and logs the first name refused.
 */
#include "SqlIdentifier.h"

#include <QDebug>

namespace zivo {

bool isSqlIdentifier(const QString &name)
{
    // Empty names and names with a leading digit fail: "t1" passes, while "1t" and "a-b" do not.
    if (name.isEmpty() || (name.front() >= u'0' && name.front() <= u'9'))
        return false;
    for (const QChar c : name) {
        const bool plain =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!plain)
            return false;
    }
    return true;
}

bool acceptSqlIdentifiers(const char *routine, const QStringList &names)
{
    // Stops at the first failure, so only that name is logged. An empty list passes.
    for (const QString &name : names) {
        if (!isSqlIdentifier(name)) {
            qWarning("%s: refused table or column name \"%s\"", routine, qUtf8Printable(name));
            return false;
        }
    }
    return true;
}

} // namespace zivo
