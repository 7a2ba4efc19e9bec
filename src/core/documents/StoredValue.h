#pragma once

#include <QVariant>

namespace zivo::db {
struct ColumnDef;
}

namespace zivo::documents {

// The value as the column's declared type stores it: whole numbers for ids, numbers for quantities,
// prices and rates, dates as dates, texts as they are; an empty value is null. A number that does
// not read as one stores as null: the save checks refuse such a document before it gets here.
// Saving one document (DocumentStore) and many (DocumentBatch) store every value through here.
QVariant storedValue(const db::ColumnDef &column, const QVariant &value);

} // namespace zivo::documents
