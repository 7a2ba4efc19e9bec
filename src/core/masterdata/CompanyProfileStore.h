#pragma once

#include <QStringList>
#include <array>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

// The company profile: the one row of wwl_comp, printed on every report. Its values are texts in
// the order of columns().
class CompanyProfileStore
{
public:
    // company name, contact, address, telephone, fax, e-mail
    static const std::array<QString, 6> &columns();

    // The row's values; six empty texts when the table is empty. Throws DbError.
    static QStringList read(db::Database &db);
    // Makes the values the table's only row, in one transaction (a table left with several rows by
    // hand ends with this one). Missing values are stored empty. Throws DbError.
    static void write(db::Database &db, const QStringList &values);
};

} // namespace zivo::masterdata
