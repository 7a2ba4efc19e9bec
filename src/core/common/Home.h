#pragma once

#include "database/DatabaseUrl.h"

#include <QString>

namespace zivo {

// The ZiVo home folder: everything that lives beside the program (the database in data/, report
// layouts in Report/, pictures in Images/, backups in BACKUP/ and the three INI files).
class Home
{
public:
    Home() = default;
    explicit Home(const QString &root);

    // --home DIR, else $ZIVO_HOME, else the user's application data folder.
    static QString resolveRoot(const QString &optionHome);

    // The home of this process, set once at start-up (tests set their own).
    static const Home &current();
    static void setCurrent(const Home &home);

    QString root() const { return m_root; }
    QString dataDir() const;
    QString reportDir() const;
    QString imagesDir() const;
    QString backupDir() const;
    QString serverConfigPath() const;    // ServerConfig.ini
    QString baoBiaoConfigPath() const;   // BaoBiaoConfig.Ini
    QString configIniPath() const;       // config.Ini
    QString defaultDatabasePath() const; // data/ZiVoMD.db

    // Creates the home and its folders, and draws any missing picture.
    bool ensureFolders(QString *error = nullptr) const;

    // The database of this home: ServerConfig.ini [Database] Url, else the SQLite file in data/.
    // A database chosen for this run only (--database) comes first.
    db::DatabaseUrl databaseUrl() const;
    void setDatabaseUrl(const db::DatabaseUrl &url) const;
    // Uses url for this run; it is written to ServerConfig.ini by rememberDatabaseUrl() once it
    // has been opened, so an address that fails never replaces the one that works.
    void useDatabaseUrl(const db::DatabaseUrl &url) { m_chosenUrl = url.toString(); }
    void rememberDatabaseUrl() const;

    // The administrator's password of a new installation: ServerConfig.ini [Install] InitialPassword.
    QString initialPassword() const;

    // ServerConfig.ini values (section, key); a missing file or key reads as empty.
    QString serverValue(const QString &section, const QString &key) const;
    void setServerValue(const QString &section, const QString &key, const QString &value) const;

private:
    QString m_root;
    QString m_chosenUrl;
};

} // namespace zivo
