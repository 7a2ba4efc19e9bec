#pragma once

#include "DocumentStore.h"

#include <QList>
#include <QString>
#include <functional>

namespace zivo {
struct TableFile;
}

namespace zivo::documents {

// Documents taken over from a table (paper records typed into a spreadsheet, another program's
// export). Column `doc` groups the rows: rows with one value form one document, its lines in the
// order of the rows. Header columns go by their field names (rq, ck or ckid, gy_bh or bm_bh, ygid,
// yqdh, bz, bbid, sbid, fkid, shid, …); line columns by theirs after "line." (line.bm, line.shl,
// line.jj, line.bz, line.shchdanhao). The names a window copies when a code is picked (warehouse,
// party, employee, currency and tax with their rates, payment, delivery, the goods' name,
// size, unit and base units) are looked up from the codes; the partner's payment, delivery and
// tax are copied as entering the party field copies them, unless the row gives its own.
//
// Each document is checked as the window checks it, numbered and stored by DocumentStore::save in
// a transaction of its own, and logged like a save from the window. A refused document stores
// nothing. Codes are looked up for the whole table at once, a few hundred per statement.
class DocumentImport
{
public:
    struct Outcome {
        QString doc;  // the value of `doc`
        int line = 0; // the file line the outcome speaks of
        bool stored = false;
        QString number;  // stored: the document's number
        int lines = 0;   // stored: its line count
        QString message; // refused: why, in the window's words where the window has them
    };

    DocumentImport(db::Database &db, const DocumentType &type);

    // The types a table may be imported as: those with a party (not the stocktaking sheet nor the
    // adjustment documents, which come from a sheet).
    static bool importable(const DocumentType &type);

    // Column names the type does not know; empty when the table may be imported.
    QString columnRefusal(const QStringList &names) const;

    // Stores every document the table holds that passes the window's checks, in the order of their
    // first rows; `each` hears every outcome as it happens. Nothing is stored when the columns are
    // refused (the refusal is the single outcome then).
    QList<Outcome> run(const TableFile &table, const DocumentStore::LogEntry &log,
                       const std::function<void(const Outcome &)> &each = {});

private:
    db::Database &m_db;
    const DocumentType &m_type;
};

} // namespace zivo::documents
