#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QStandardItemModel;

namespace zivo::db {
class Database;
}

// Small look-ups and updates by key that every window shares. The argument order is the one the
// windows use throughout.
//
// Table and column names are the calling code's constants, never user input: a name that is not a
// plain SQL identifier (letters, digits, underscore) is refused with a warning and the routine gives
// its error result. Values (codes, numbers, names) always go to the database as bound values, so a
// quote, "%" or "_" in them is an ordinary character. None of these routines throws.
namespace zivo::lookups {

// Names under which the report engine receives the two printing records.
inline constexpr char16_t partyDatasetName[] = u"OtherDanJuName";
inline constexpr char16_t companyDatasetName[] = u"OtherDanJuNameComp";

// True when no row of the table has that value in that column; false also on a database error.
bool valueIsFree(db::Database &db, const QString &column, const QString &table, const QVariant &value);

// "T" when a goods row has that code (bm), respectively that feature code (bm2); otherwise, and on a
// database error, `otherwise` comes back unchanged.
QString goodsCodeTaken(db::Database &db, const QString &code, const QString &otherwise = {});
QString goodsFeatureCodeTaken(db::Database &db, const QString &featureCode, const QString &otherwise = {});

struct TwoValues {
    QString first, second;
    bool operator==(const TwoValues &) const = default;
};
// Columns A and B of the first row whose key column equals the key value, as text; two empty texts
// when there is no such row, "N" and "N" on a database error.
TwoValues readTwo(db::Database &db, const QString &columnA, const QString &columnB, const QString &table,
                  const QString &keyColumn, const QVariant &keyValue);

// Sets the column of every row whose key column equals the key value. False on a database error.
bool setColumn(db::Database &db, const QString &column, const QVariant &value, const QString &table,
               const QString &keyColumn, const QVariant &keyValue);
// Deletes every row whose key column equals the key value. False on a database error.
bool deleteByKey(db::Database &db, const QString &table, const QString &keyColumn, const QVariant &keyValue);

// The column's value of the row whose key equals the key value and whose column holds the current
// user's name; empty when there is none or on a database error. (Documents name their creator in zdr.)
QString madeByCurrentUserName(db::Database &db, const QString &table, const QString &column,
                              const QString &keyColumn, const QVariant &keyValue);
// True when a row whose key equals the key value holds the current user's code in the column (goods
// and partners name their creator's code in user_name_bh). False on a database error.
bool madeByCurrentUserCode(db::Database &db, const QString &table, const QString &column,
                           const QString &keyColumn, const QVariant &keyValue);

// Every column of the rows whose key column equals the key value, for printing: a model named
// "OtherDanJuName" whose header texts are the column names. The company record for printing is
// every row of wwl_comp, named "OtherDanJuNameComp". Both are read at once and hold no open cursor;
// on a database error the model is empty.
std::unique_ptr<QStandardItemModel> partyRecord(db::Database &db, const QVariant &keyValue,
                                                const QString &keyColumn, const QString &table);
std::unique_ptr<QStandardItemModel> companyRecord(db::Database &db);

} // namespace zivo::lookups
