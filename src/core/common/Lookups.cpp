/*
 * Implements the shared key look-ups by building SQL text from the caller's table and column names
 * while binding every value. Each public routine passes through guarded, which first checks the
 * names and then turns a DbError into that routine's fallback result, so no database exception
 * reaches the windows. rowExists backs the existence checks, recordModel copies a whole result set
 * into a read-only QStandardItemModel for the report engine, and emptyModel supplies the named
 * empty model given on failure.
 */
#include "Lookups.h"

#include "LoginContext.h"
#include "SqlIdentifier.h"
#include "database/Database.h"

#include <QDebug>
#include <QSqlRecord>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace zivo::lookups {

namespace {

// Runs work when every name is a plain identifier; a refused name or a database error gives fallback.
template <typename Result, typename Work>
Result guarded(const char *routine, const QStringList &names, Result fallback, Work work)
{
    // A refused name never reaches the SQL text; the fallback comes back without touching the
    // database.
    if (!acceptSqlIdentifiers(routine, names))
        return fallback;
    try {
        // Only DbError is caught; it is logged under the routine's name before the fallback is
        // returned.
        return work();
    } catch (const db::DbError &e) {
        qWarning("%s: %s", routine, qUtf8Printable(e.message()));
        return fallback;
    }
}

bool rowExists(db::Database &db, const QString &table, const QString &column, const QVariant &value)
{
    // LIMIT 1 stops at the first match, so next() is true exactly when some row came back.
    return db.query(u"SELECT 1 FROM "_s + table + u" WHERE "_s + column + u" = ? LIMIT 1"_s, {value}).next();
}

// Every row and column of a finished query, copied so that no cursor stays open on the connection.
std::unique_ptr<QStandardItemModel> recordModel(db::Database &db, const QString &name, const QString &sql,
                                                const QVariantList &values)
{
    auto model = std::make_unique<QStandardItemModel>();
    model->setObjectName(name);
    QSqlQuery q = db.query(sql, values);
    // Column names come from the query's record, so SELECT * yields the table's own field names as
    // headers.
    const QSqlRecord record = q.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    model->setColumnCount(int(columns.size()));
    model->setHorizontalHeaderLabels(columns);
    // The field names also under Qt::UserRole, where the report engine looks first, so a window may
    // give the columns titles of its own.
    for (int i = 0; i < columns.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, columns.at(i), Qt::UserRole);
    // Each row becomes a list of non-editable items holding the raw value under DisplayRole; with
    // no rows the model keeps its headers and has zero rows.
    while (q.next()) {
        QList<QStandardItem *> row;
        for (int i = 0; i < columns.size(); ++i) {
            auto *item = new QStandardItem;
            item->setData(q.value(i), Qt::DisplayRole);
            item->setEditable(false);
            row.append(item);
        }
        model->appendRow(row);
    }
    return model;
}

std::unique_ptr<QStandardItemModel> emptyModel(const QString &name)
{
    auto model = std::make_unique<QStandardItemModel>();
    model->setObjectName(name);
    return model;
}

} // namespace

bool valueIsFree(db::Database &db, const QString &column, const QString &table, const QVariant &value)
{
    // The fallback is false, so a refused name or a database error reports the value as taken,
    // never as free.
    return guarded("lookups::valueIsFree", {column, table}, false,
                   [&] { return !rowExists(db, table, column, value); });
}

QString goodsCodeTaken(db::Database &db, const QString &code, const QString &otherwise)
{
    // Table and column are fixed here, so the name list is empty and only a database error leads
    // to the fallback.
    return guarded("lookups::goodsCodeTaken", {}, otherwise,
                   [&] { return rowExists(db, u"wwl_main"_s, u"bm"_s, code) ? u"T"_s : otherwise; });
}

QString goodsFeatureCodeTaken(db::Database &db, const QString &featureCode, const QString &otherwise)
{
    return guarded("lookups::goodsFeatureCodeTaken", {}, otherwise,
                   [&] { return rowExists(db, u"wwl_main"_s, u"bm2"_s, featureCode) ? u"T"_s : otherwise; });
}

TwoValues readTwo(db::Database &db, const QString &columnA, const QString &columnB, const QString &table,
                  const QString &keyColumn, const QVariant &keyValue)
{
    // A database error yields "N" and "N", while a missing row gives default TwoValues, two empty
    // texts, so callers can tell the two apart.
    return guarded("lookups::readTwo", {columnA, columnB, table, keyColumn}, TwoValues{u"N"_s, u"N"_s}, [&] {
        QSqlQuery q = db.query(u"SELECT "_s + columnA + u", "_s + columnB + u" FROM "_s + table +
                                   u" WHERE "_s + keyColumn + u" = ? LIMIT 1"_s,
                               {keyValue});
        if (!q.next())
            return TwoValues{};
        return TwoValues{db::valueText(q.value(0)), db::valueText(q.value(1))};
    });
}

bool setColumn(db::Database &db, const QString &column, const QVariant &value, const QString &table,
               const QString &keyColumn, const QVariant &keyValue)
{
    // True means the statement ran, not that a row changed: a key matching nothing still returns
    // true.
    return guarded("lookups::setColumn", {column, table, keyColumn}, false, [&] {
        db.exec(u"UPDATE "_s + table + u" SET "_s + column + u" = ? WHERE "_s + keyColumn + u" = ?"_s,
                {value, keyValue});
        return true;
    });
}

bool deleteByKey(db::Database &db, const QString &table, const QString &keyColumn, const QVariant &keyValue)
{
    return guarded("lookups::deleteByKey", {table, keyColumn}, false, [&] {
        db.exec(u"DELETE FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {keyValue});
        return true;
    });
}

QString madeByCurrentUserName(db::Database &db, const QString &table, const QString &column,
                              const QString &keyColumn, const QVariant &keyValue)
{
    return guarded("lookups::madeByCurrentUserName", {table, column, keyColumn}, QString(), [&] {
        // Filtering on both key and creator column makes an empty result cover both a missing row
        // and one someone else made; when found, the value equals the current user's name.
        return db::valueText(db.scalar(u"SELECT "_s + column + u" FROM "_s + table + u" WHERE "_s +
                                           keyColumn + u" = ? AND "_s + column + u" = ? LIMIT 1"_s,
                                       {keyValue, LoginContext::current().userName}));
    });
}

bool madeByCurrentUserCode(db::Database &db, const QString &table, const QString &column,
                           const QString &keyColumn, const QVariant &keyValue)
{
    return guarded("lookups::madeByCurrentUserCode", {table, column, keyColumn}, false, [&] {
        return db
            .query(u"SELECT 1 FROM "_s + table + u" WHERE "_s + keyColumn + u" = ? AND "_s + column +
                       u" = ? LIMIT 1"_s,
                   {keyValue, LoginContext::current().userCode})
            .next();
    });
}

std::unique_ptr<QStandardItemModel> partyRecord(db::Database &db, const QVariant &keyValue,
                                                const QString &keyColumn, const QString &table)
{
    // The fallback model is built before the query runs, so even a failed read hands back a model
    // under the expected dataset name.
    const QString name = QString::fromUtf16(partyDatasetName);
    return guarded("lookups::partyRecord", {keyColumn, table}, emptyModel(name), [&] {
        return recordModel(db, name, u"SELECT * FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s,
                           {keyValue});
    });
}

std::unique_ptr<QStandardItemModel> companyRecord(db::Database &db)
{
    const QString name = QString::fromUtf16(companyDatasetName);
    return guarded("lookups::companyRecord", {}, emptyModel(name),
                   [&] { return recordModel(db, name, u"SELECT * FROM wwl_comp"_s, {}); });
}

} // namespace zivo::lookups
