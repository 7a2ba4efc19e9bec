/*
 * Appends "(ID.code)" to a title, and the int overload formats the number with QString::number
 * first.
 */
#include "FunctionCaption.h"

using namespace Qt::StringLiterals;

namespace zivo {

QString functionCaption(const QString &title, const QString &code)
{
    return title + u"(ID."_s + code + u")"_s;
}

QString functionCaption(const QString &title, int code)
{
    return functionCaption(title, QString::number(code));
}

} // namespace zivo
