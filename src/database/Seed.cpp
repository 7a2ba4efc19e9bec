/*
 * Fills a new database with its first rows and adds later functions to an older one. isSeeded
 * treats the administrator's user row as the mark of a seeded database, and both writers check it
 * first. seedNewInstallation writes the administrator, the function tree with full administrator
 * rights, a blank company row and the settings row in one transaction. addMissingFunctions inserts
 * only what wwl_dj lacks.
 */
#include "Seed.h"

#include "FunctionList.h"

using namespace Qt::StringLiterals;

namespace zivo::db {

void seedNewInstallation(Database &db, const SeedValues &values)
{
    const QString admin = QString::fromUtf16(adminCode);
    // The seeded check runs inside the transaction, so two copies seeding at once cannot both find
    // the database empty.
    Transaction t(db);
    if (isSeeded(db)) {
        t.commit(); // an enclosing transaction goes on
        return;
    }

    db.exec(u"INSERT INTO wwl_user (bm, name, pass, bumen, ST_time, Flat) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {admin, QString::fromUtf16(adminName), values.adminPasswordHash, u"管理部"_s, values.createdOn,
             u"N"_s});

    // S_ID "F" hides a group or function in the rights tree and "T" shows it.
    for (const FunctionGroup &group : functionGroups())
        db.exec(u"INSERT INTO Wwl_dj_leibie (Y_ID, Y_Name, S_ID) VALUES (?, ?, ?)"_s,
                {group.id, group.name, group.hidden ? u"F"_s : u"T"_s});
    for (const FunctionEntry &entry : functionEntries()) {
        db.exec(u"INSERT INTO wwl_dj (F_ID, DJ_Name, Y_ID, S_ID) VALUES (?, ?, ?, ?)"_s,
                {entry.code, entry.name, entry.groupId, entry.hidden ? u"F"_s : u"T"_s});
        db.exec(u"INSERT INTO wwl_user1 (bm, F_ID, DSP, ADP, EDP, DLP, PRP, SHP, ZFP, JJ, JE, EXE, WGB) "
                "VALUES (?, ?, 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y')"_s,
                {admin, entry.code});
    }

    db.exec(u"INSERT INTO wwl_comp (comp, lxr, lxadd, lxtel, lxfax, lx_email) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {values.companyName, QString(), QString(), QString(), QString(), QString()});
    // Shows quantities, unit prices and amounts with 2 decimals each.
    db.exec(u"INSERT INTO w_system (S_SHL, S_JJ, S_JE) VALUES (?, ?, ?)"_s, {2, 2, 2});
    t.commit();
}

void addMissingFunctions(Database &db)
{
    // A database that is not seeded yet gets the whole list when it is.
    if (!isSeeded(db))
        return;
    const QString admin = QString::fromUtf16(adminCode);
    for (const FunctionEntry &entry : functionEntries()) {
        // Functions are matched by code alone, so running this again adds nothing and never
        // renames an existing entry.
        if (db.scalar(u"SELECT COUNT(*) FROM wwl_dj WHERE F_ID = ?"_s, {entry.code}).toInt() > 0)
            continue;
        db.exec(u"INSERT INTO wwl_dj (F_ID, DJ_Name, Y_ID, S_ID) VALUES (?, ?, ?, ?)"_s,
                {entry.code, entry.name, entry.groupId, entry.hidden ? u"F"_s : u"T"_s});
        db.exec(u"INSERT INTO wwl_user1 (bm, F_ID, DSP, ADP, EDP, DLP, PRP, SHP, ZFP, JJ, JE, EXE, WGB) "
                "VALUES (?, ?, 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y')"_s,
                {admin, entry.code});
    }
}

bool isSeeded(Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM wwl_user WHERE bm = ?"_s, {QString::fromUtf16(adminCode)})
               .toInt() > 0;
}

} // namespace zivo::db
