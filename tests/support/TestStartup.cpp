#include <QCoreApplication>
#include <QStandardPaths>

namespace {

// Test programs keep to the test-mode standard paths (~/.qttest/...), so a test that falls back to
// the user's data folder, or anything that saves settings, never touches a real home. Runs as the
// application object is made, before any test reads a path.
void useTestPaths()
{
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTestPaths)
