/*
 * Reads warehouses and goods categories, and adds, changes and deletes categories, each change
 * gated by the rights row of function 2001. Reads go straight to the database through the local
 * texts helper or a query; tree() builds on warehouses() and categoriesOf() and reverses each
 * category list. add, update and remove share one order of steps: the rights check, then trimming
 * and the empty test, then a transaction. That transaction holds the name test, the write and the
 * operation-log row, and commit() comes last, so an early return inside it commits nothing.
 */
#include "CategoryStore.h"

#include "GoodsStore.h"
#include "core/common/Numbering.h"
#include "core/common/OperationLog.h"
#include "core/common/Rights.h"
#include "database/Database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {

// Collects column 0 of every result row as text through db::valueText; the rows keep the query's
// own order, so each caller sets it with ORDER BY.
QStringList texts(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList result;
    QSqlQuery q = db.query(sql, values);
    while (q.next())
        result << db::valueText(q.value(0));
    return result;
}

} // namespace

CategoryStore::CategoryStore(db::Database &db) : m_db(db) {}

QStringList CategoryStore::warehouses()
{
    return texts(m_db, u"SELECT ck FROM wwl_ck ORDER BY ckid"_s);
}

QStringList CategoryStore::categoriesOf(const QString &warehouse)
{
    // A blank or all-space warehouse returns an empty list without querying; otherwise the
    // untrimmed name is what gets bound.
    if (warehouse.trimmed().isEmpty())
        return {};
    return texts(m_db, u"SELECT leibie FROM wwl_leibie WHERE ck = ? ORDER BY leibid"_s, {warehouse});
}

QList<Category> CategoryStore::list()
{
    QList<Category> categories;
    QSqlQuery q = m_db.query(u"SELECT leibid, leibie, ck FROM wwl_leibie ORDER BY ck, leibie"_s);
    while (q.next())
        categories << Category{q.value(0).toInt(), db::valueText(q.value(1)), db::valueText(q.value(2))};
    return categories;
}

CatalogueTree CategoryStore::tree()
{
    CatalogueTree tree;
    // Only the first name1 row is read; no row, or an empty name, falls back to defaultRootText.
    const QStringList roots = texts(m_db, u"SELECT name1 FROM Wwl_huocang LIMIT 1"_s);
    tree.rootText =
        roots.isEmpty() || roots.first().isEmpty() ? QString::fromUtf16(defaultRootText) : roots.first();
    for (const QString &warehouse : warehouses()) {
        QStringList categories = categoriesOf(warehouse);
        // categoriesOf orders by leibid ascending; reversing turns ids 3, 7, 9 into 9, 7, 3.
        std::reverse(categories.begin(), categories.end());
        tree.warehouses << CatalogueTree::Warehouse{warehouse, categories};
    }
    return tree;
}

QString CategoryStore::message(CategoryCheck check)
{
    // Ok and Missing fall out of the switch and get an empty string, so a caller can show the text
    // only when it is non-empty.
    switch (check) {
    case CategoryCheck::Empty:
        return u"中分类名称 和所属仓库 不能为空"_s;
    case CategoryCheck::NameTaken:
        return u"中分类名称 已经存在。"_s;
    case CategoryCheck::Refused:
        return QString::fromUtf16(Rights::codeTableRefusal);
    case CategoryCheck::Ok:
    case CategoryCheck::Missing:
        break;
    }
    return {};
}

bool CategoryStore::granted(Operation operation) const
{
    // The rights row is read anew on every call, so a change to the user's rights counts from the
    // next add, edit or delete.
    const Rights::Operations ops = Rights::operations(m_db, QString::fromUtf16(functionCode));
    switch (operation) {
    case Operation::Add:
        return Rights::notRefused(ops.add);
    case Operation::Edit:
        return Rights::notRefused(ops.edit);
    case Operation::Delete:
        return Rights::notRefused(ops.remove);
    }
    // Reached only for a value outside the three enumerators, and that value is refused.
    return false;
}

CategoryCheck CategoryStore::add(const QString &name, const QString &warehouse, const GoodsLog &log, int *id)
{
    // Rights come first: a refused user gets Refused even when the input is empty.
    if (!granted(Operation::Add))
        return CategoryCheck::Refused;
    const QString n = name.trimmed();
    const QString w = warehouse.trimmed();
    if (n.isEmpty() || w.isEmpty())
        return CategoryCheck::Empty;
    // The duplicate test, the identity draw, the insert and the log share this transaction; the
    // NameTaken return leaves before commit().
    db::Transaction transaction(m_db);
    // The name is tested over all warehouses, not only w: "A" already under another warehouse is
    // NameTaken.
    if (m_db.query(u"SELECT 1 FROM wwl_leibie WHERE leibie = ?"_s, {n}).next())
        return CategoryCheck::NameTaken;
    const QString identity = Numbering::nextIdentity(m_db, u"wwl_leibie"_s, u"leibid"_s);
    // An empty identity becomes a DbError, which leaves add before anything is committed.
    if (identity.isEmpty())
        throw db::DbError(u"wwl_leibie: no next identity"_s);
    const int next = identity.toInt();
    m_db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s, {next, n, w});
    // The log key is the trimmed name, not the text as typed.
    OperationLog::write(m_db, log.windowName, log.shownAt, log.action, n);
    transaction.commit();
    // *id is written only after a successful commit; on every other outcome it keeps its old
    // value.
    if (id)
        *id = next;
    return CategoryCheck::Ok;
}

CategoryCheck CategoryStore::update(int id, const QString &name, const QString &warehouse,
                                    const GoodsLog &log)
{
    if (!granted(Operation::Edit))
        return CategoryCheck::Refused;
    const QString n = name.trimmed();
    const QString w = warehouse.trimmed();
    if (n.isEmpty() || w.isEmpty())
        return CategoryCheck::Empty;
    db::Transaction transaction(m_db);
    // Excluding the row's own leibid lets a save with an unchanged name pass the test.
    if (m_db.query(u"SELECT 1 FROM wwl_leibie WHERE leibie = ? AND leibid <> ?"_s, {n, id}).next())
        return CategoryCheck::NameTaken;
    // Zero rows changed means the id no longer exists; Missing returns before commit().
    if (m_db.exec(u"UPDATE wwl_leibie SET leibie = ?, ck = ? WHERE leibid = ?"_s, {n, w, id}) == 0)
        return CategoryCheck::Missing;
    OperationLog::write(m_db, log.windowName, log.shownAt, log.action, n);
    transaction.commit();
    return CategoryCheck::Ok;
}

CategoryCheck CategoryStore::remove(int id, const GoodsLog &log, int *goodsDeleted)
{
    if (!granted(Operation::Delete))
        return CategoryCheck::Refused;
    db::Transaction transaction(m_db);
    // Name and warehouse are read first because goods rows refer to the category by these texts,
    // not by id.
    QSqlQuery q = m_db.query(u"SELECT leibie, ck FROM wwl_leibie WHERE leibid = ?"_s, {id});
    if (!q.next())
        return CategoryCheck::Missing;
    const QString name = db::valueText(q.value(0));
    const QString warehouse = db::valueText(q.value(1));
    // finish() releases the open SELECT before the deletes run on the same database object.
    q.finish();
    // Goods are matched on both warehouse and name; the row count exec returns is what
    // *goodsDeleted reports, so 12 deleted goods give 12.
    const int goods = m_db.exec(u"DELETE FROM wwl_main WHERE ck = ? AND leibie = ?"_s, {warehouse, name});
    m_db.exec(u"DELETE FROM wwl_leibie WHERE leibid = ?"_s, {id});
    // Logged once the deletes went through, in the same transaction.
    OperationLog::write(m_db, log.windowName, log.shownAt, log.action, name);
    transaction.commit();
    if (goodsDeleted)
        *goodsDeleted = goods;
    return CategoryCheck::Ok;
}

} // namespace zivo::masterdata
