/*
 * Reads and writes the company profile as six texts in the order of columns(), which is also the
 * order of the SELECT and INSERT lists that columnList() builds. read() takes the first row by the
 * dialect's row identity. write() replaces every row with one new row inside a transaction.
 */
#include "CompanyProfileStore.h"

#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {

const QString profileTable = u"wwl_comp"_s;

QString columnList()
{
    // The six column names joined in order, as "comp, lxr, lxadd, lxtel, lxfax, lx_email".
    return QStringList(CompanyProfileStore::columns().begin(), CompanyProfileStore::columns().end())
        .join(u", "_s);
}

} // namespace

const std::array<QString, 6> &CompanyProfileStore::columns()
{
    static const std::array<QString, 6> names{u"comp"_s,  u"lxr"_s,   u"lxadd"_s,
                                              u"lxtel"_s, u"lxfax"_s, u"lx_email"_s};
    return names;
}

QStringList CompanyProfileStore::read(db::Database &db)
{
    // The first row, as the login reads the company name from it.
    const QList<QVariantList> rows = db.rows(u"SELECT "_s + columnList() + u" FROM "_s + profileTable +
                                             u" ORDER BY "_s + db.dialect().rowIdentity() + u" LIMIT 1"_s);
    QStringList values;
    for (int i = 0; i < int(columns().size()); ++i)
        values.append(rows.isEmpty() ? QString() : db::valueText(rows.first().value(i)));
    return values;
}

void CompanyProfileStore::write(db::Database &db, const QStringList &values)
{
    QVariantList bound;
    for (int i = 0; i < int(columns().size()); ++i)
        bound.append(values.value(i));
    db::Transaction t(db);
    db.exec(u"DELETE FROM "_s + profileTable);
    db.exec(u"INSERT INTO "_s + profileTable + u" ("_s + columnList() + u") VALUES (?, ?, ?, ?, ?, ?)"_s,
            bound);
    t.commit();
}

} // namespace zivo::masterdata
