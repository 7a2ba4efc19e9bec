/*
 * Builds every path of the home from one absolute root, and reads and writes ServerConfig.ini with
 * a new QSettings on each call. The process-wide Home is a static that setCurrent() replaces. The
 * database comes from a URL chosen for this run, else from the INI, else the default SQLite file
 * in data/.
 */
#include "Home.h"

#include "DefaultPictures.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {
// Has an empty root until setCurrent() is called.
Home g_current;
const QString defaultInitialPassword = u"admin"_s;
} // namespace

// Made absolute at once, so a relative --home does not depend on later changes of the working
// directory.
Home::Home(const QString &root) : m_root(QDir(root).absolutePath()) {}

// An empty option or environment variable counts as unset.
QString Home::resolveRoot(const QString &optionHome)
{
    if (!optionHome.isEmpty())
        return optionHome;
    const QString env = qEnvironmentVariable("ZIVO_HOME");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

const Home &Home::current()
{
    return g_current;
}

void Home::setCurrent(const Home &home)
{
    g_current = home;
}

QString Home::dataDir() const
{
    return m_root + u"/data"_s;
}
QString Home::reportDir() const
{
    return m_root + u"/Report"_s;
}
QString Home::imagesDir() const
{
    return m_root + u"/Images"_s;
}
QString Home::backupDir() const
{
    return m_root + u"/BACKUP"_s;
}
QString Home::serverConfigPath() const
{
    return m_root + u"/ServerConfig.ini"_s;
}
QString Home::baoBiaoConfigPath() const
{
    return m_root + u"/BaoBiaoConfig.Ini"_s;
}
QString Home::configIniPath() const
{
    return m_root + u"/config.Ini"_s;
}
QString Home::defaultDatabasePath() const
{
    return dataDir() + u"/ZiVoMD.db"_s;
}

bool Home::ensureFolders(QString *error) const
{
    // The root comes first so the subfolders have a parent. mkpath also succeeds for a folder that
    // exists. The loop stops at the first failure, leaving the folders made before it.
    for (const QString &dir : {m_root, dataDir(), reportDir(), imagesDir(), backupDir()}) {
        if (!QDir().mkpath(dir)) {
            if (error)
                *error = u"无法创建文件夹 %1"_s.arg(dir);
            return false;
        }
    }
    // Pictures are drawn only once every folder exists.
    writeMissingPictures(imagesDir());
    return true;
}

db::DatabaseUrl Home::databaseUrl() const
{
    const QString text = m_chosenUrl.isEmpty() ? serverValue(u"Database"_s, u"Url"_s) : m_chosenUrl;
    if (!text.isEmpty()) {
        QString error;
        const db::DatabaseUrl url = db::DatabaseUrl::parse(text, &error);
        // Any parse error, for the chosen URL or the INI's, falls through to the default SQLite
        // file.
        if (error.isEmpty())
            return url;
    }
    return db::DatabaseUrl::sqlite(defaultDatabasePath());
}

void Home::setDatabaseUrl(const db::DatabaseUrl &url) const
{
    setServerValue(u"Database"_s, u"Url"_s, url.toString());
}

void Home::rememberDatabaseUrl() const
{
    // The INI is written only when the chosen URL differs from the stored one.
    if (!m_chosenUrl.isEmpty() && serverValue(u"Database"_s, u"Url"_s) != m_chosenUrl)
        setServerValue(u"Database"_s, u"Url"_s, m_chosenUrl);
}

QString Home::initialPassword() const
{
    const QString value = serverValue(u"Install"_s, u"InitialPassword"_s);
    return value.isEmpty() ? defaultInitialPassword : value;
}

QString Home::serverValue(const QString &section, const QString &key) const
{
    // The file is opened afresh on each call; a value set through QSettings is written back when
    // the object goes away.
    QSettings ini(serverConfigPath(), QSettings::IniFormat);
    return ini.value(section + u"/"_s + key).toString();
}

void Home::setServerValue(const QString &section, const QString &key, const QString &value) const
{
    QSettings ini(serverConfigPath(), QSettings::IniFormat);
    ini.setValue(section + u"/"_s + key, value);
}

} // namespace zivo
