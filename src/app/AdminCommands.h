#pragma once

#include <QStringList>

namespace zivo {
class Home;
}

namespace zivo::app {

// zivo backup [--output FILE]: writes a checked backup and prints its file.
int backupCommand(const Home &home, const QStringList &args);
// zivo restore FILE --yes: replaces the data by the backup's, after keeping a backup of it.
int restoreCommand(const Home &home, const QStringList &args);

} // namespace zivo::app
