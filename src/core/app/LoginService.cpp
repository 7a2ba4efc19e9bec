/*
 * Runs the login dialog's checks against wwl_user and, on success, publishes a LoginContext
 * holding the user, date, company, workstation and display formats. prepare is called first: it
 * fixes the login date and reads the company and the "code.name" user items. Every attempt adds
 * one to m_attempts whatever its outcome, and failed turns the fourth failure into
 * TooManyAttempts. actAs fills the same context for a headless command, without a password or any
 * counting.
 */
#include "LoginService.h"

#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/common/Prompter.h"
#include "core/outside/AppServer.h"

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {
const QString busyText = u"服务器正忙！请稍候再登陆。谢谢合作！"_s;
const QString wrongText = u"您输入的用户名或密码不正确，请重新输入"_s;
const QString disabledText = u"该用户已经停用，不能登陆，请联系管理员。"_s;
const QString limitText = u"错误已经超过3次,请联系管理员！"_s;
} // namespace

LoginService::LoginService(db::Database &db, outside::AppServer &server, const Home &home)
    : m_db(db), m_server(server), m_home(home)
{}

bool LoginService::prepare()
{
    // The date is taken once here, and attempt copies this value into the context, not a fresh
    // one.
    m_loginDate = Clock::todayText();
    try {
        m_company = db::valueText(m_db.scalar(u"SELECT comp FROM wwl_comp"_s));
        m_users.clear();
        QSqlQuery q = m_db.query(u"SELECT bm, name FROM wwl_user"_s);
        while (q.next())
            m_users.append(q.value(0).toString() + u"."_s + q.value(1).toString());
        return true;
    } catch (const db::DbError &) {
        Prompter::instance().message(u"提示"_s, busyText, PromptIcon::Information);
        return false;
    }
}

QString LoginService::storedLoginName() const
{
    return m_home.serverValue(u"ConfigLogin"_s, u"LoginName"_s);
}

QString LoginService::versionLabel() const
{
    return u"V"_s + QString::fromUtf16(version) + u" 单机版"_s;
}

QString LoginService::initialPasswordLabel() const
{
    return u"初始密码为："_s + m_home.initialPassword();
}

QString LoginService::userCodeOf(const QString &boxText)
{
    // For example, " A01 . 王伟 " trims to "A01 . 王伟", the dot is found at 4, and the result is
    // "A01", while "王伟" alone gives an empty code.
    const QString text = boxText.trimmed();
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? QString() : text.left(dot).trimmed();
}

LoginService::Outcome LoginService::failed(Outcome outcome)
{
    // This runs after attempt has already counted, so with maxAttempts at 4 the fourth failure
    // shows its own message, then the limit message, and returns TooManyAttempts.
    if (m_attempts >= maxAttempts) {
        Prompter::instance().message(u"提示！"_s, limitText, PromptIcon::Information);
        return Outcome::TooManyAttempts;
    }
    return outcome;
}

LoginService::Outcome LoginService::attempt(const QString &userBoxText, const QString &password)
{
    // Once the limit is reached no password is looked at again, whoever calls.
    if (m_attempts >= maxAttempts) {
        Prompter::instance().message(u"提示！"_s, limitText, PromptIcon::Information);
        return Outcome::TooManyAttempts;
    }
    // The attempt is counted before the lookup, so a success, a refusal and a database failure
    // each use one up.
    ++m_attempts;
    const QString code = userCodeOf(userBoxText);
    try {
        // Letter case of the code never counted; several rows can only differ in case.
        QSqlQuery q =
            m_db.query(u"SELECT bm, name, pass, Flat FROM wwl_user WHERE upper(bm) = upper(?)"_s, {code});
        bool matched = false;
        bool disabled = false;
        LoginContext context;
        // An empty code reads no row and ends in the wrong-password message. A disabled row with
        // the right password only sets disabled, so a later enabled row can still log in, and the
        // 停用 message appears only when no enabled row matched.
        while (!code.isEmpty() && q.next()) {
            if (!verifyPassword(password, q.value(2).toString()))
                continue;
            if (q.value(3).toString() == u"Y"_s) {
                disabled = true;
                continue;
            }
            matched = true;
            context.userCode = q.value(0).toString();
            context.userName = q.value(1).toString();
            break;
        }
        if (!matched) {
            Prompter::instance().message(u"系统提示"_s, disabled ? disabledText : wrongText,
                                         PromptIcon::Information);
            return failed(Outcome::Refused);
        }
        // The display formats come from the server; a failure there leaves them empty.
        m_server.SetPriceMoneyNumber(context.priceFormat, context.amountFormat, context.quantityFormat);
        context.loginDate = m_loginDate;
        context.companyName = m_company;
        context.workstationAddress = workstationAddress();
        context.workstationName = workstationName();
        // The box text is stored as typed, including ".name", and storedLoginName reads it back
        // the next time.
        m_home.setServerValue(u"ConfigLogin"_s, u"LoginName"_s, userBoxText);
        LoginContext::set(context);
        return Outcome::LoggedIn;
    } catch (const db::DbError &) {
        Prompter::instance().message(u"提示"_s, busyText, PromptIcon::Information);
        // This call only shows the limit message on the fourth attempt: its result is dropped, and
        // the outcome is worked out again from m_attempts.
        failed(Outcome::ServerBusy);
        return m_attempts >= maxAttempts ? Outcome::TooManyAttempts : Outcome::ServerBusy;
    }
}

bool LoginService::actAs(db::Database &db, const QString &userCode, QString *error)
{
    try {
        const QList<QVariantList> rows =
            db.rows(u"SELECT bm, name, Flat FROM wwl_user WHERE upper(bm) = upper(?)"_s, {userCode});
        // Only the first matching row is used, so if that row is disabled the user is refused even
        // when another row, differing only in case, is enabled.
        if (rows.isEmpty()) {
            *error = u"没有这个用户：%1"_s.arg(userCode);
            return false;
        }
        const QVariantList &user = rows.first();
        if (user.at(2).toString() == u"Y"_s) {
            *error = u"用户 %1 已停用"_s.arg(userCode);
            return false;
        }
        // The company name and the display formats stay as a default LoginContext has them.
        LoginContext context;
        context.userCode = user.at(0).toString();
        context.userName = user.at(1).toString();
        context.loginDate = Clock::todayText();
        context.workstationAddress = workstationAddress();
        context.workstationName = workstationName();
        LoginContext::set(context);
        return true;
    } catch (const db::DbError &e) {
        *error = e.message();
        return false;
    }
}

bool LoginService::cancel(QString *error)
{
    try {
        int code = 3;
        m_server.AppBCRMRP2(code);
        return true;
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace zivo::app
