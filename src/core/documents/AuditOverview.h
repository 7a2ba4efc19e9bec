#pragma once

#include "DocumentTypes.h"
#include "core/gridtools/GridQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zivo::db {
class Database;
}

namespace zivo::documents {

// The documents of the ten everyday types (requisitions and returns, purchase receipts and
// returns, sales and sales returns, finished goods, loans back and out, defective goods) in three
// lists by state, for a period of whole days: one row per document that has lines, newest date
// first. Outsourcing, adjustments and stocktaking sheets have their own windows and are not listed.
// Audit and un-audit go through each type's DocumentStore with the rights of the type's function,
// so the refusals are exactly the entry window's.
class AuditOverview
{
public:
    enum class List { NotAudited, Audited, Void };

    // The column that tells which type a row is (its key, "jhd"); the window keeps it hidden.
    static constexpr auto typeColumn = u"djlx";

    // A document of a list: its type key and number.
    struct Entry {
        QString typeKey;
        QString number;
        bool operator==(const Entry &) const = default;
    };

    // The listed types in list order, taken from the type table.
    static QList<const DocumentType *> types();

    // The list's rows dated from..to (both days whole): number, business type, the state column
    // (zt, or zf on the void list), creator, handler, date, warehouse, remark and the type key.
    // Every value is bound; an audited document that was voided afterwards is on the audited and
    // the void list.
    static gridtools::GridQuery query(List list, const QDate &from, const QDate &to);
    // The field of the list's state column: "zt", or "zf" on the void list.
    static QString stateColumn(List list);

    // "审核" (audited) or "反审核" of each document, each as its entry window does it: refused without
    // the audit right of its type's function, and with the store's refusal of its state. Returns
    // one line per document that was not changed, saying which and why; empty when all were.
    static QStringList setAudited(db::Database &db, const QList<Entry> &entries, bool audited);
};

} // namespace zivo::documents
