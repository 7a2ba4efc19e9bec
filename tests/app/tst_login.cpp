/*
 * Tests LoginService and the LoginDialog built on it against a TestHome database, for each engine
 * that test::testEngines lists. Each test creates a TestHome, a ScriptedPrompter, an AppServer and
 * a LoginService, and calls prepare() before any attempt(). The tests read what the login showed
 * from the prompter's messages. LoginContext holds the current login and is read through static
 * calls. init clears it so a login in one test cannot make the next one pass. The cases cover how
 * the user box is read, the refusal texts, the attempt limit, the context fields, database
 * failure, and the dialog's keys.
 */
#include "core/app/LoginService.h"
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/outside/AppServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestHome.h"
#include "ui/app/LoginDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using Outcome = app::LoginService::Outcome;

namespace {
// These are the three texts the checks expect, in order: for a refused attempt, for the attempt
// limit, and for a database failure.
const QString wrong = u"您输入的用户名或密码不正确，请重新输入"_s;
const QString limit = u"错误已经超过3次,请联系管理员！"_s;
const QString busy = u"服务器正忙！请稍候再登陆。谢谢合作！"_s;

// The password is stored through hashPassword, so login has to match against the hash. Flat
// defaults to "N"; the "disabled user" row shows that a user with "Y" is refused.
void addUser(db::Database &db, const QString &code, const QString &name, const QString &password,
             const QString &flat = u"N"_s)
{
    db.exec(u"INSERT INTO wwl_user (bm, name, pass, Flat) VALUES (?, ?, ?, ?)"_s,
            {code, name, hashPassword(password), flat});
}
} // namespace

class tst_Login : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { LoginContext::set({}); }

    void attempt_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("userBox");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("loggedIn");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // The user box reads code.name. Per these rows, login depends on the code and
            // password, and the context name afterwards is always sysop, whatever follows the dot.
            QTest::newRow(QByteArray(e + " admin").constData())
                << engine << u"QZ508.sysop"_s << u"admin"_s << true;
            // Leading blanks and letter case are ignored, both in the code and in the password.
            QTest::newRow(QByteArray(e + " blanks and case do not count").constData())
                << engine << u"  qz508.whatever"_s << u"  ADMIN "_s << true;
            QTest::newRow(QByteArray(e + " text after the dot is free").constData())
                << engine << u"QZ508.x"_s << u"admin"_s << true;
            QTest::newRow(QByteArray(e + " no dot never logs in").constData())
                << engine << u"QZ508"_s << u"admin"_s << false;
            QTest::newRow(QByteArray(e + " wrong password").constData())
                << engine << u"QZ508.sysop"_s << u"admin1"_s << false;
            // Quote characters are matched as plain text, so this box and password log in no one.
            QTest::newRow(QByteArray(e + " quote is a value").constData())
                << engine << u"' OR '1'='1.x"_s << u"' OR '1'='1"_s << false;
            // A user whose own code contains a dot cannot log in from the box, even with the right
            // name and password.
            QTest::newRow(QByteArray(e + " dotted user code cannot log in").constData())
                << engine << u"A.B.王五"_s << u"abc"_s << false;
            QTest::newRow(QByteArray(e + " disabled user").constData())
                << engine << u"U0002.停用"_s << u"abc"_s << false;
        }
    }
    void attempt()
    {
        QFETCH(QString, engine);
        QFETCH(QString, userBox);
        QFETCH(QString, password);
        QFETCH(bool, loggedIn);
        test::TestHome home(engine);
        addUser(home.db(), u"A.B"_s, u"王五"_s, u"abc"_s);
        addUser(home.db(), u"U0002"_s, u"停用"_s, u"abc"_s, u"Y"_s);
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        QVERIFY(service.prepare());
        const Outcome outcome = service.attempt(userBox, password);
        // The session ends with either LoggedIn or, in every refused row, Refused rather than some
        // other outcome.
        QCOMPARE(outcome == Outcome::LoggedIn, loggedIn);
        if (loggedIn) {
            QVERIFY(prompter.messages.isEmpty());
            QCOMPARE(LoginContext::current().userCode, u"QZ508"_s);
            QCOMPARE(LoginContext::current().userName, u"sysop"_s);
            // The box text is stored exactly as typed, blanks included, as the LoginName to offer
            // next time.
            QCOMPARE(home.home().serverValue(u"ConfigLogin"_s, u"LoginName"_s), userBox);
        } else {
            QCOMPARE(outcome, Outcome::Refused);
            // A refusal shows exactly one message, logs no one in, and stores no LoginName.
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.messages.first().title, u"系统提示"_s);
            QVERIFY(LoginContext::current().userCode.isEmpty());
            QVERIFY(home.home().serverValue(u"ConfigLogin"_s, u"LoginName"_s).isEmpty());
        }
    }

    void fourthFailureEndsTheLogin_data()
    {
        QTest::addColumn<bool>("successAtFourth");
        QTest::newRow("four failures") << false;
        QTest::newRow("success at the fourth") << true;
    }
    void fourthFailureEndsTheLogin()
    {
        QFETCH(bool, successAtFourth);
        test::TestHome home;
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        QVERIFY(service.prepare());
        // The first three failures are each refused with the wrong-password text.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(service.attempt(u"QZ508.sysop"_s, u"nope"_s), Outcome::Refused);
        // A fourth try is still allowed to succeed. If it fails, it shows the wrong-password text
        // and then the limit text, five messages in all.
        const Outcome last = service.attempt(u"QZ508.sysop"_s, successAtFourth ? u"admin"_s : u"nope"_s);
        if (successAtFourth) {
            QCOMPARE(last, Outcome::LoggedIn);
            QCOMPARE(prompter.texts(), QStringList(3, wrong));
        } else {
            QCOMPARE(last, Outcome::TooManyAttempts);
            QCOMPARE(prompter.texts(), QStringList({wrong, wrong, wrong, wrong, limit}));
            QCOMPARE(prompter.messages.last().title, u"提示！"_s);
            // The limit holds in the service itself: a further call with the right password,
            // from whatever caller, is refused without looking at it.
            QCOMPARE(service.attempt(u"QZ508.sysop"_s, u"admin"_s), Outcome::TooManyAttempts);
            QVERIFY(LoginContext::current().userCode.isEmpty());
            QCOMPARE(prompter.texts().last(), limit);
        }
    }

    // One row per engine.
    void contextHoldsCompanyDateAndFormats_data() { test::addEngineRows(); }
    void contextHoldsCompanyDateAndFormats()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        // A fixed clock lets the test move time across midnight between prepare and the attempt.
        FixedClock clock(QDateTime(QDate(2007, 10, 31), QTime(23, 59, 50)));
        Clock::install(&clock);
        home.db().exec(u"UPDATE wwl_comp SET comp = ?"_s, {u"东莞示范五金厂"_s});
        // These settings give the formats checked below: S_JJ 4 gives price 0.0000, S_JE 2 gives
        // amount 0.00, and S_SHL 3 gives quantity 0.000.
        home.db().exec(u"UPDATE w_system SET S_SHL = 3, S_JJ = 4, S_JE = 2"_s);
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        QVERIFY(service.prepare());
        QCOMPARE(service.companyName(), u"东莞示范五金厂"_s);
        QVERIFY(service.userItems().contains(u"QZ508.sysop"_s));
        clock.set(QDateTime(QDate(2007, 11, 1), QTime(0, 0, 5))); // midnight passes before OK
        QCOMPARE(service.attempt(u"QZ508.sysop"_s, u"admin"_s), Outcome::LoggedIn);
        // The clock is removed right after the login, so later tests do not see it.
        Clock::install(nullptr);
        const LoginContext &c = LoginContext::current();
        // The login date stays Oct 31 although the attempt ran on Nov 1, so the date is taken
        // before the clock moved.
        QCOMPARE(c.loginDate, u"2007-10-31"_s);
        QCOMPARE(c.companyName, u"东莞示范五金厂"_s);
        QVERIFY(c.priceFormat.endsWith(u"0.0000"_s));
        QVERIFY(c.amountFormat.endsWith(u"0.00"_s));
        QVERIFY(c.quantityFormat.endsWith(u"0.000"_s));
        // userLine reads name(code).
        QCOMPARE(c.userLine(), u"sysop(QZ508)"_s);
    }

    void databaseFailureIsServerBusy()
    {
        test::TestHome home;
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        QVERIFY(service.prepare());
        // Dropping the table after a successful prepare makes the attempt hit a database error.
        // The attempt reports ServerBusy with the one busy text, and a new prepare fails too.
        home.db().exec(u"DROP TABLE wwl_user"_s);
        QCOMPARE(service.attempt(u"QZ508.sysop"_s, u"admin"_s), Outcome::ServerBusy);
        QCOMPARE(prompter.texts(), QStringList{busy});
        QVERIFY(!service.prepare());
    }

    // The dialog as a user drives it.
    void dialogKeysAndButtons()
    {
        test::TestHome home;
        // The stored LoginName names a user who is not in the database.
        home.home().setServerValue(u"ConfigLogin"_s, u"LoginName"_s, u"U9999.已删除的用户"_s);
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        ui::LoginDialog dialog(service, home.home().imagesDir());
        QVERIFY(dialog.prepare());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The last login is offered even when that user no longer exists.
        QCOMPARE(dialog.userBox()->currentText(), u"U9999.已删除的用户"_s);
        // The password box is masked and takes at most 12 characters.
        QCOMPARE(dialog.passwordBox()->maxLength(), 12);
        QCOMPARE(dialog.passwordBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.windowTitle(), service.companyName());

        // Enter in the user box moves on to the password box.
        dialog.userBox()->setEditText(u"QZ508.sysop"_s);
        dialog.userBox()->lineEdit()->setFocus();
        QTest::keyClick(dialog.userBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(dialog.passwordBox()->hasFocus());

        // A wrong password clears the box and keeps the dialog open.
        QTest::keyClicks(dialog.passwordBox(), u"wrong"_s);
        QTest::keyClick(dialog.passwordBox(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.passwordBox()->text().isEmpty());

        // Cancel empties both boxes; the dialog stays.
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        // Cancel clears the offered users as well as the text.
        QCOMPARE(dialog.userBox()->count(), 0);
        QVERIFY(dialog.userBox()->currentText().isEmpty());
        QVERIFY(dialog.isVisible());

        // A typed code still logs in; Enter in the password box presses OK.
        dialog.userBox()->setEditText(u"QZ508.任意"_s);
        QTest::keyClicks(dialog.passwordBox(), u"admin"_s);
        QTest::keyClick(dialog.passwordBox(), Qt::Key_Return);
        // Any name after the dot is accepted, so the dialog closes as accepted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void escapeEndsTheLogin()
    {
        test::TestHome home;
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        ui::LoginDialog dialog(service, home.home().imagesDir());
        QVERIFY(dialog.prepare());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Escape rejects the dialog without logging anyone in.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(LoginContext::current().userCode.isEmpty());
    }
};

QTEST_MAIN(tst_Login)
#include "tst_login.moc"
