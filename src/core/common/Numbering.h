#pragma once

#include <QString>

namespace zivo::db {
class Database;
}

namespace zivo {

// Numbers of new documents and master records. Every number of the program is drawn here, from the
// largest number already stored, under a lock per sequence that lasts until the caller's transaction
// ends: call these inside the saving transaction, and another computer drawing from the same
// sequence waits until this save has committed or rolled back, then draws the next number.
//
// Table and column names are the calling code's constants, never user input; a name that is not a
// plain SQL identifier is refused.
class Numbering
{
public:
    static constexpr int documentDigits = 4;  // JH + yymm + 0001
    static constexpr int goodsCodeDigits = 5; // HP + yy + 00001

    // prefix + "yymm" of the login date + a four-digit sequence that restarts every month: JH07110001
    // is the first purchase receipt of November 2007. Empty on any database error.
    static QString nextDocumentNumber(db::Database &db, const QString &table, const QString &numberColumn,
                                      const QString &prefix);
    // Customers and suppliers: "GG" + yymm + sequence in wwl_gys_main.bm. Empty on any database error.
    static QString nextPartnerCode(db::Database &db);
    // Largest identity plus one; "1000" for an empty table. Empty on any database error.
    static QString nextIdentity(db::Database &db, const QString &table, const QString &identityColumn);
    // "HP" + two-digit current year + a five-digit sequence, one sequence per year. Empty on any
    // database error.
    static QString nextGoodsCode(db::Database &db);

    // "yymm" of the login date; of today while nobody has logged in (headless work).
    static QString loginYearMonth();
    // "HP" + "yy" of today.
    static QString goodsCodePrefix();

    // The one rule under every number above: prefix + (largest sequence + 1), padded with zeros to
    // digits and written in full past them; prefix + 0…01 when there is none.
    //
    // A stored value belongs to the sequence when it starts with the prefix (letter case counts) and
    // the rest is digits only, either exactly `digits` long or longer without a leading zero (the
    // form this routine writes past 9999 or 99999). The largest is the numerically largest of those,
    // so JH071110000 follows JH07119999 although it sorts lower as text; values of any other form
    // (typed by hand, say) are passed over. Throws DbError on a database error or a refused name.
    static QString nextInSequence(db::Database &db, const QString &table, const QString &column,
                                  const QString &prefix, int digits);
};

} // namespace zivo
