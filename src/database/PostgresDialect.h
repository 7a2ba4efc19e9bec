/*
 * Declares the PostgreSQL side of Dialect, which Dialect::create returns for Engine::Postgres.
 * Only engine() and rowIdentity() are answered inline here.
 */
#pragma once

#include "Dialect.h"

namespace zivo::db {

class PostgresDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::Postgres; }
    QString qtDriver() const override;
    QString beginWrite() const override;
    QString sequenceLock() const override;
    QString columnType(ColumnType type) const override;
    QString likeInsensitive(const QString &column) const override;
    QString tableNamesQuery() const override;
    QString columnNamesQuery() const override;
    QStringList sessionSetup() const override;
    QString compactStatement() const override;
    QString statisticsStatement() const override;
    QString closingStatement() const override;
    int maxBoundValues() const override;
    QString integrityCheck() const override;
    // ctid is the row's physical location, and it changes when the row is updated or the table is
    // rewritten. A ctid read before an update of that row therefore no longer finds the row
    // afterwards.
    QString rowIdentity() const override { return QStringLiteral("ctid"); }
    QString fixedDecimalsText(const QString &expr, int places) const override;
    QString plainNumberText(const QString &expr) const override;
    QString trimBlanks(const QString &expr) const override;
    QString binaryText(const QString &expr) const override;
    QString numberValue(const QString &expr) const override;
    QString containsBound(const QString &expr) const override;
    QString caseSensitiveMatch(const QString &expr) const override;
    QString caseSensitivePattern(const QString &text, TextMatch match) const override;
};

} // namespace zivo::db
