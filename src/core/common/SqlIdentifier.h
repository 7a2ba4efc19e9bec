#pragma once

#include <QString>
#include <QStringList>

namespace zivo {

// Table and column names that shared routines put into SQL text. They come from the calling code's
// own constants; checking them keeps a slip from ever turning user text into SQL.

// True for a plain SQL name: ASCII letters, digits and underscores, not starting with a digit.
bool isSqlIdentifier(const QString &name);

// True when every name is a plain SQL name; otherwise warns, naming the routine and the first name
// refused, and returns false.
bool acceptSqlIdentifiers(const char *routine, const QStringList &names);

} // namespace zivo
