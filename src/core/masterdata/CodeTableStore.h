#pragma once

#include "CodeTables.h"
#include "core/common/Rights.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

// One row of a code table as its window shows it: the text of each field, in the order of
// CodeTable::fields (numbers without trailing zeros, dates "yyyy-mm-dd", nothing as empty).
using CodeRow = QStringList;

// What became of an add, an edit or a delete.
struct CodeTableResult {
    enum class Status {
        Done,      // stored; identity names the row
        Invalid,   // a field broke a rule; message says which (nothing was written)
        NameTaken, // a new row's name is already in the table; message says so (nothing was written)
        Refused,   // the user's rights of the table refuse it; message says so (nothing was written)
        Failed,    // the database refused; everything of the step was rolled back
    };
    Status status = Status::Failed;
    QString message;  // Invalid, NameTaken, Refused: the text for the user; Failed: the database's text
    QString identity; // Done: the identity of the row

    bool ok() const { return status == Status::Done; }
};

// Reads and writes the rows of one code table. Every add, edit and delete first asks the user's rights
// row of the table's function, as its window does: with the flag (ADP, EDP, DLP) exactly "N" it is
// refused with "对不起！您没这个权限。请联系管理员。" and writes nothing, not even the log. Every add, edit
// and delete that is carried out is written to the operation log under the table's caption, with the
// time its window was shown: inside the change's transaction, after the change, so a refused or
// failed one leaves no log row.
//
// Warehouses (CodeTable::cascadesToGoods) carry their name into the goods categories (wwl_leibie.ck)
// and the goods (wwl_main.ck): deleting one deletes its categories and goods, renaming one renames
// it there too, each in one transaction that any failure rolls back whole. Documents keep their own
// copy of the name and are not touched.
class CodeTableStore
{
public:
    // The captions of the buttons that the log names as the action.
    static constexpr char16_t addAction[] = u"增 加 &A";
    static constexpr char16_t editAction[] = u"编 辑 &E";
    static constexpr char16_t deleteAction[] = u"删 除 &D";

    // shownAt: when the window was shown, "yyyy-mm-dd hh:mm:ss"; now when empty.
    CodeTableStore(db::Database &db, const CodeTable &table, const QString &shownAt = {});

    const CodeTable &table() const { return m_table; }

    // Every row, in the order of the identities. Throws DbError.
    QList<CodeRow> rows();
    // The row of that identity; empty when there is none. Throws DbError.
    CodeRow row(const QString &identity);

    // The message of the first rule the values break: the name empty, a required field empty, a number
    // field that DecimalInput refuses (named by its title). Empty when the values can be stored.
    QString check(const CodeRow &values) const;

    // A new row (logged as "增 加 &A", key the name): the name must not be in the table yet; the row
    // gets the next identity (1000 for the first, else the largest plus one) and, where the table has
    // one, today's date in its adjustment date. The identity and the automatic fields of values are
    // ignored.
    CodeTableResult add(const CodeRow &values);
    // Stores the edited row of that identity (action "编 辑 &E"). Its name is not tested against the
    // others: renaming to the name of another row is accepted. A warehouse whose name changes is
    // renamed in its categories and goods in the same transaction.
    CodeTableResult update(const QString &identity, const CodeRow &values);
    // Deletes the row of that identity (action "删 除 &D", key its name); a warehouse takes its
    // categories and goods with it. The other rows keep their identities.
    CodeTableResult remove(const QString &identity);

    // The name of the row of that identity; empty when there is none. Throws DbError.
    QString nameOf(const QString &identity);

private:
    // Empty when the rights flag allows the step; else the refusal.
    QString refusal(QString Rights::Operations::*flag) const;
    QString selectList() const;
    QVariant storedValue(int field, const CodeRow &values) const;
    void log(const QString &action, const QString &key);
    void renameInGoods(const QString &oldName, const QString &newName);

    db::Database &m_db;
    const CodeTable &m_table;
    QString m_shownAt;
};

} // namespace zivo::masterdata
