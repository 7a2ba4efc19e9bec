#pragma once

#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::test {

// Makes every delete of a row from the table fail, on either engine: a step that empties or thins
// the table then fails halfway through its work.
inline void refuseDeletes(db::Database &db, const QString &table)
{
    if (db.url().isSqlite()) {
        db.exec(u"CREATE TRIGGER refuse_delete_"_s + table + u" BEFORE DELETE ON "_s + table +
                u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        return;
    }
    db.exec(u"CREATE OR REPLACE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"_s);
    db.exec(u"CREATE TRIGGER refuse_delete_"_s + table + u" BEFORE DELETE ON "_s + table +
            u" FOR EACH ROW EXECUTE FUNCTION refuse_delete()"_s);
}

} // namespace zivo::test
