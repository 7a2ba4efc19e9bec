#pragma once

#include "DatabaseUrl.h"

#include <QString>
#include <QStringList>
#include <memory>

class QSqlDatabase;

namespace zivo::db {

enum class ColumnType;

// Everything that differs between the engines. The rest of the program writes one SQL text that
// both engines accept (LIMIT, COALESCE, || ...) and asks this class for the few parts that differ.
class Dialect
{
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;
    virtual QString qtDriver() const = 0;

    // Statement that opens a write transaction.
    virtual QString beginWrite() const = 0;
    // Statement that takes a lock named by one bound text until the transaction ends, so that
    // writers drawing from one number sequence take turns; empty where the write transaction
    // itself already serialises all writers.
    virtual QString sequenceLock() const = 0;
    // Column type in CREATE TABLE.
    virtual QString columnType(ColumnType type) const = 0;
    // "col LIKE ?" ignoring letter case; the bound value comes from likePattern().
    virtual QString likeInsensitive(const QString &column) const = 0;
    // All user tables of the open database, lower case.
    virtual QString tableNamesQuery() const = 0;
    // Columns of one table (bound: the table name in lower case), lower case.
    virtual QString columnNamesQuery() const = 0;
    // Run right after the connection opens.
    virtual QStringList sessionSetup() const = 0;
    // Compaction of the whole database.
    virtual QString compactStatement() const = 0;
    // Gathers the planner's statistics of every table.
    virtual QString statisticsStatement() const = 0;
    // Run before a connection that may have written closes; empty for none.
    virtual QString closingStatement() const = 0;
    // The most values one statement may bind.
    virtual int maxBoundValues() const = 0;
    // Integrity check; each row of the result is a problem, or "ok".
    virtual QString integrityCheck() const = 0;
    // The hidden column that identifies a row of a table without a key.
    virtual QString rowIdentity() const = 0;

    // Texts of values as grids show them, for searching and filtering in SQL ('' for null).
    virtual QString fixedDecimalsText(const QString &expr, int places) const = 0;
    virtual QString plainNumberText(const QString &expr) const = 0; // no trailing zeros
    // Text without surrounding blanks, tabs and line breaks.
    virtual QString trimBlanks(const QString &expr) const = 0;
    // Text compared by character codes, whatever the database's collation.
    virtual QString binaryText(const QString &expr) const = 0;
    // The value as the engine's number, for comparing numbers as numbers: exact decimals on
    // PostgreSQL, where a bound double arrives as its shortest decimal text; the stored double on
    // SQLite.
    virtual QString numberValue(const QString &expr) const = 0;
    // "expr contains the bound text", counting letter case.
    virtual QString containsBound(const QString &expr) const = 0;
    // A test of expr against one bound pattern that counts letter case, and that pattern for a
    // text taken literally.
    enum class TextMatch { StartsWith, EndsWith, Contains };
    virtual QString caseSensitiveMatch(const QString &expr) const = 0;
    virtual QString caseSensitivePattern(const QString &text, TextMatch match) const = 0;

    static std::unique_ptr<Dialect> create(Engine engine);
};

// A text typed into a search box as it may reach SQL: without NUL characters, which SQLite takes
// for the end of a pattern (so the search finds other rows) and PostgreSQL refuses in any text.
// Every search value and pattern the program binds is made from this.
QString searchText(const QString &text);

// A LIKE pattern that matches the text literally anywhere ("%" and "_" typed by a user are searched for).
QString likeContains(const QString &text);
// The same, for text at the start.
QString likeStartsWith(const QString &text);

} // namespace zivo::db
