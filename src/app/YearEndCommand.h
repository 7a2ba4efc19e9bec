#pragma once

#include <QStringList>

namespace zivo {
class Home;
}

namespace zivo::app {

// zivo yearend [--date D] --yes: backs the database up into the home's BACKUP folder, then carries
// every item's stock at D (default today) over into its opening quantity and removes the
// stock-moving documents dated up to D. Each step is told on standard error as it is done.
// Exit status 0 when carried over, 1 when the backup or the carry-over failed (nothing changed),
// 2 for a refused command line (bad date, no --yes).
int yearEndCommand(const Home &home, const QStringList &args);

} // namespace zivo::app
