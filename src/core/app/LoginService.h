#pragma once

#include "core/common/Home.h"
#include "database/Database.h"

#include <QStringList>

namespace zivo::outside {
class AppServer;
}

namespace zivo::app {

// What the login dialog does, without its widgets: reads the company and the user list, checks
// attempts against wwl_user, counts them, and fills the login context on success.
class LoginService
{
public:
    enum class Outcome {
        LoggedIn,
        Refused,        // wrong code or password; the user may try again
        ServerBusy,     // database failure; the login has failed
        TooManyAttempts // the fourth failed attempt; the login has failed
    };

    static constexpr int maxAttempts = 4;
    static constexpr auto version = u"5.86";

    LoginService(db::Database &db, outside::AppServer &server, const Home &home);

    // Reads the company name and the user list. False (after the "server busy" message) when the
    // database fails; the login has then failed.
    bool prepare();
    QString companyName() const { return m_company; }
    QString loginDate() const { return m_loginDate; }
    QStringList userItems() const { return m_users; }
    QString storedLoginName() const;
    QString versionLabel() const;
    QString initialPasswordLabel() const;

    // One press of OK. Shows the messages of a refusal through the Prompter.
    Outcome attempt(const QString &userBoxText, const QString &password);
    int attempts() const { return m_attempts; }

    // "取  消 &C": rolls back any open server transaction. False when the server call fails (the
    // dialog then keeps its boxes).
    bool cancel(QString *error);

    // A headless command works as the user of that code: the login context is filled as a login
    // fills it, without a password (whoever runs the command can open the database already). False,
    // with the reason, for an unknown or disabled user or a database failure.
    static bool actAs(db::Database &db, const QString &userCode, QString *error);

    // The user code of a user box text: the text before its first "."; empty without a ".".
    static QString userCodeOf(const QString &boxText);

private:
    Outcome failed(Outcome outcome);

    db::Database &m_db;
    outside::AppServer &m_server;
    Home m_home;
    QString m_company;
    QString m_loginDate;
    QStringList m_users;
    int m_attempts = 0;
};

} // namespace zivo::app
