#pragma once

#include "Home.h"
#include "database/Database.h"

#include <memory>

namespace zivo {

enum class CreateMode { CreateIfMissing, OpenExisting };

// Opens the database of a home. A home without a database gets a new one, created and seeded; an
// older ZiVo database is upgraded. A damaged or foreign file is refused and never written to.
// Returns nullptr and a plain explanation in *error on failure.
std::unique_ptr<db::Database> openHomeDatabase(const Home &home, CreateMode mode, QString *error);

// Creates the schema and the rows of a new installation in an empty database.
void initializeDatabase(db::Database &db, const Home &home);

} // namespace zivo
