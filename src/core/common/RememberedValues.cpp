/*
 * Reads and writes a window's three remembered values in the home's report INI file, with one
 * group per function code, and passes server settings through to the home. Each call opens its own
 * QSettings, so nothing is cached between calls.
 */
#include "RememberedValues.h"

#include "Home.h"

#include <QDebug>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {
const QString comNameKey = u"ComName"_s;
const QString comName2Key = u"ComName2"_s;
const QString comName3Key = u"ComName3"_s;
} // namespace

// A missing file, group or key yields an empty string for that value, because toString() of an
// invalid QVariant is empty.
RememberedValues RememberedValues::read(const QString &functionCode)
{
    QSettings ini(Home::current().baoBiaoConfigPath(), QSettings::IniFormat);
    ini.beginGroup(functionCode);
    return {ini.value(comNameKey).toString(), ini.value(comName2Key).toString(),
            ini.value(comName3Key).toString()};
}

void RememberedValues::write(const QString &comName, const QString &comName2, const QString &comName3,
                             const QString &functionCode)
{
    QSettings ini(Home::current().baoBiaoConfigPath(), QSettings::IniFormat);
    ini.beginGroup(functionCode);
    // Most saves remember what is remembered already. The file is then left alone: rewriting it
    // takes its lock, and several programs saving at once would queue for it.
    if (ini.value(comNameKey).toString() == comName && ini.value(comName2Key).toString() == comName2 &&
        ini.value(comName3Key).toString() == comName3)
        return;
    ini.setValue(comNameKey, comName);
    ini.setValue(comName2Key, comName2);
    ini.setValue(comName3Key, comName3);
    ini.endGroup();
    // sync() forces the write now, so status() can report whether it reached the file. A failure
    // is only logged and the caller is not told.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        qWarning("RememberedValues: %s not written", qUtf8Printable(ini.fileName()));
}

// Delegates to the home; no server setting is kept here.
QString RememberedValues::serverValue(const QString &section, const QString &key)
{
    return Home::current().serverValue(section, key);
}

void RememberedValues::setServerValue(const QString &value, const QString &section, const QString &key)
{
    // This method takes the value first, but the home takes it last.
    Home::current().setServerValue(section, key, value);
}

} // namespace zivo
