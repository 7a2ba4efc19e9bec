#include "SqliteDialect.h"

#include "SchemaDef.h"

using namespace Qt::StringLiterals;

namespace zivo::db {

QString SqliteDialect::qtDriver() const
{
    return u"QSQLITE"_s;
}

// IMMEDIATE takes the write lock at once, so two copies never both read and then fail on upgrade.
QString SqliteDialect::beginWrite() const
{
    return u"BEGIN IMMEDIATE"_s;
}

// BEGIN IMMEDIATE already lets one writer at a time into the file.
QString SqliteDialect::sequenceLock() const
{
    return {};
}

QString SqliteDialect::columnType(ColumnType type) const
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Serial: // the single INTEGER key is the rowid, which SQLite assigns
        return u"INTEGER"_s;
    case ColumnType::Number:
        return u"REAL"_s;
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Date:
    case ColumnType::Stamp:
        return u"TEXT"_s;
    }
    return u"TEXT"_s;
}

// SQLite's LIKE already ignores the case of ASCII letters; Chinese has no case.
QString SqliteDialect::likeInsensitive(const QString &column) const
{
    return column + u" LIKE ? ESCAPE '\\'"_s;
}

QString SqliteDialect::tableNamesQuery() const
{
    return u"SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY 1"_s;
}

QString SqliteDialect::columnNamesQuery() const
{
    return u"SELECT lower(p.name) FROM sqlite_master m, pragma_table_info(m.name) p "
           "WHERE m.type = 'table' AND lower(m.name) = ? ORDER BY p.cid"_s;
}

// The page cache: SQLite's default of 2 MB is overrun by the index pages that inserts into large
// tables touch, so that writing many rows slowed down faster than the data grew (every index
// insert read its page back from the file). 64 MB holds the indexes of a factory's several years;
// the memory is taken only as pages are read. (A negative size counts kibibytes.)
// The analysis limit keeps statistics gathering (ANALYZE, PRAGMA optimize) to a sample of each
// index, so that it stays quick however large the tables grow.
QStringList SqliteDialect::sessionSetup() const
{
    return {u"PRAGMA journal_mode=WAL"_s, u"PRAGMA synchronous=FULL"_s, u"PRAGMA foreign_keys=OFF"_s,
            u"PRAGMA cache_size=-65536"_s, u"PRAGMA analysis_limit=1000"_s};
}

QString SqliteDialect::compactStatement() const
{
    return u"VACUUM"_s;
}

// Not PRAGMA optimize: before SQLite 3.46 it analyses only the tables this connection's queries
// used, and a bulk load runs no queries on the tables it fills.
QString SqliteDialect::statisticsStatement() const
{
    return u"ANALYZE"_s;
}

// Analyses the tables this connection's queries used whose statistics are missing or far out of
// date; usually it does nothing, and it is cheap either way.
QString SqliteDialect::closingStatement() const
{
    return u"PRAGMA optimize"_s;
}

// SQLITE_MAX_VARIABLE_NUMBER as SQLite has built it since 3.32.
int SqliteDialect::maxBoundValues() const
{
    return 32766;
}

QString SqliteDialect::integrityCheck() const
{
    return u"PRAGMA integrity_check"_s;
}

QString SqliteDialect::fixedDecimalsText(const QString &expr, int places) const
{
    return u"(CASE WHEN "_s + expr + u" IS NULL THEN '' ELSE printf('%."_s + QString::number(places) +
           u"f', "_s + expr + u") END)"_s;
}

QString SqliteDialect::plainNumberText(const QString &expr) const
{
    return u"(CASE WHEN "_s + expr + u" IS NULL THEN '' WHEN "_s + expr + u" = CAST("_s + expr +
           u" AS INTEGER) THEN CAST(CAST("_s + expr + u" AS INTEGER) AS TEXT) ELSE CAST("_s + expr +
           u" AS TEXT) END)"_s;
}

QString SqliteDialect::trimBlanks(const QString &expr) const
{
    return u"trim("_s + expr + u", char(32, 9, 10, 13))"_s;
}

// SQLite compares text by its bytes unless told otherwise.
QString SqliteDialect::binaryText(const QString &expr) const
{
    return u"("_s + expr + u")"_s;
}

QString SqliteDialect::numberValue(const QString &expr) const
{
    return u"CAST("_s + expr + u" AS REAL)"_s;
}

QString SqliteDialect::containsBound(const QString &expr) const
{
    return u"instr("_s + expr + u", ?) > 0"_s;
}

// SQLite's LIKE ignores the case of ASCII letters; GLOB counts it.
QString SqliteDialect::caseSensitiveMatch(const QString &expr) const
{
    return expr + u" GLOB ?"_s;
}

QString SqliteDialect::caseSensitivePattern(const QString &text, TextMatch match) const
{
    QString literal;
    literal.reserve(text.size() + 4);
    for (const QChar c : searchText(text)) {
        if (c == u'*' || c == u'?' || c == u'[') {
            literal += u'[';
            literal += c;
            literal += u']';
        } else {
            literal += c;
        }
    }
    switch (match) {
    case TextMatch::StartsWith:
        return literal + u"*"_s;
    case TextMatch::EndsWith:
        return u"*"_s + literal;
    case TextMatch::Contains:
        break;
    }
    return u"*"_s + literal + u"*"_s;
}

} // namespace zivo::db
