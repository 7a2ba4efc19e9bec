#pragma once

#include "Database.h"

namespace zivo::db {

// The administrator account of every installation; it alone may design report layouts and change
// other users' documents.
inline constexpr char16_t adminCode[] = u"QZ508";
inline constexpr char16_t adminName[] = u"sysop";

struct SeedValues {
    QString adminPasswordHash; // already hashed; the clear password is never stored
    QString companyName;
    QString createdOn; // "yyyy-mm-dd"
};

// Fills a freshly created schema with what a new installation holds: the administrator with every
// right on every function, one company row, one settings row and the function list. Runs in one
// transaction; does nothing when the administrator already exists.
void seedNewInstallation(Database &db, const SeedValues &values);
// Whether the rows of a new installation are there (the administrator exists).
bool isSeeded(Database &db);
// Adds the functions of the list that an older database lacks, each with the administrator's full
// rights, as a new installation has them.
void addMissingFunctions(Database &db);

} // namespace zivo::db
