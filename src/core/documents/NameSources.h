#pragma once

#include "DocumentTypes.h"

#include <QList>
#include <QString>
#include <utility>

namespace zivo::documents {

// Where the names of a code picked into a document header come from: the master table, its key,
// and which of its columns fill which header columns. A new document's remembered ids and an
// imported document's codes both find their names here, as the window's pickers fill them.
struct NameSource {
    QString idColumn; // header column holding the code: ckid, ygid, bbid, …, gy_bh, bm_bh
    QString table;
    QString keyColumn;
    bool integerKey = true;
    QList<std::pair<QString, QString>> fills; // master column -> header column
    QString label;                            // names the field in a refusal
};

// The sources of a type: warehouse and employee; currency, tax, payment and delivery for the
// purchase and sales types; the partner or department of its party.
QList<NameSource> nameSources(const DocumentType &type);

} // namespace zivo::documents
