#pragma once

#include "database/Database.h"

#include <QStringList>

namespace zivo::app {

// Everything that makes a database unsound, in plain words: the schema's own check (version,
// tables, columns, engine integrity) and the rows the program relies on. Empty when sound.
QStringList checkDatabase(db::Database &db);

} // namespace zivo::app
