#pragma once

#include <QStringList>

namespace zivo {
class Home;
}

namespace zivo::app {

// zivo report CODE [filters] [--format F] [--output FILE] [--user CODE], and zivo report --list.
// Exit status 0 when written, 1 when the database or the file failed, 2 for a refused command line
// (unknown code, bad date, a filter the report lacks or needs).
int reportCommand(const Home &home, const QStringList &args);

} // namespace zivo::app
