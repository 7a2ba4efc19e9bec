/*
 * Picks the dialect for an engine and builds the LIKE patterns that search boxes bind, after NUL
 * characters have been removed.
 */
#include "Dialect.h"

#include "PostgresDialect.h"
#include "SqliteDialect.h"

using namespace Qt::StringLiterals;

namespace zivo::db {

std::unique_ptr<Dialect> Dialect::create(Engine engine)
{
    // Every engine other than Postgres gets the SQLite dialect.
    if (engine == Engine::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

QString searchText(const QString &text)
{
    if (!text.contains(QChar(u'\0')))
        return text;
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}

static QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : searchText(text)) {
        // A backslash marks the next character as literal, so likeContains("5%_") gives "%5\%\_%".
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString likeContains(const QString &text)
{
    return u"%"_s + escapeLike(text) + u"%"_s;
}

QString likeStartsWith(const QString &text)
{
    return escapeLike(text) + u"%"_s;
}

} // namespace zivo::db
