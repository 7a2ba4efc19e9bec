/*
 * Converts an entered value to what its column's declared type stores: integers by plain
 * whole-number reading, numbers through DecimalInput, dates from a QDate, a QDateTime or leading
 * yyyy-MM-dd text, and anything that does not convert, like any empty text, becomes null.
 */
#include "StoredValue.h"

#include "core/common/DecimalInput.h"
#include "database/Database.h"
#include "database/SchemaDef.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace zivo::documents {

QVariant storedValue(const db::ColumnDef &column, const QVariant &value)
{
    const QString text = db::valueText(value);
    switch (column.type) {
    case db::ColumnType::Integer:
    case db::ColumnType::Serial: {
        bool ok = false;
        // Surrounding blanks are dropped first; text such as "2.5" does not read as a whole number
        // and stores as null.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case db::ColumnType::Number:
        return DecimalInput::readValue(value).stored();
    case db::ColumnType::Date: {
        // Only the first ten characters of text are read, so a stamp text with a time after its
        // date still gives that date.
        QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                     : value.typeId() == QMetaType::QDateTime
                         ? value.toDateTime().date()
                         : QDate::fromString(text.left(10), u"yyyy-MM-dd");
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case db::ColumnType::Text:
    case db::ColumnType::Memo:
    case db::ColumnType::Stamp:
        break;
    }
    // Text, memo and stamp columns keep the text unchanged.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace zivo::documents
