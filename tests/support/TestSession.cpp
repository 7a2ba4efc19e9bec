/*
 * Helpers for tests that need a session: naming per-engine data rows, installing a login context,
 * and writing one rights row into wwl_user1. grant deletes before it inserts, so repeated calls
 * for the same user and function leave a single row.
 */
#include "TestSession.h"

#include "core/common/LoginContext.h"

using namespace Qt::StringLiterals;

namespace zivo::test {

QByteArray rowName(const QString &engine, const char *what)
{
    // For example, engine "sqlite" and what "reads" give "sqlite reads".
    return engine.toUtf8() + ' ' + what;
}

void logInAs(const QString &code, const QString &name, const QString &loginDate, const QString &companyName,
             const QString &workstationAddress, const QString &workstationName)
{
    LoginContext context;
    context.userCode = code;
    context.userName = name;
    context.loginDate = loginDate;
    context.companyName = companyName;
    context.workstationAddress = workstationAddress;
    context.workstationName = workstationName;
    LoginContext::set(context);
}

void grant(db::Database &db, const QString &user, const QString &function, const QStringList &flags)
{
    static const QStringList columns{u"DSP"_s, u"ADP"_s, u"EDP"_s, u"ZFP"_s, u"DLP"_s,
                                     u"SHP"_s, u"PRP"_s, u"JJ"_s,  u"JE"_s,  u"EXE"_s};
    // More flags than columns would read past the column list, so the test program stops instead.
    if (flags.size() > columns.size())
        qFatal("grant: %d flags, the rights row has %d", int(flags.size()), int(columns.size()));
    QString names = u"bm, F_ID"_s;
    QString marks = u"?, ?"_s;
    QVariantList values{user, function};
    for (qsizetype i = 0; i < flags.size(); ++i) {
        names += u", "_s + columns.at(i);
        marks += u", ?"_s;
        // A null QString becomes a null QVariant, which binds as SQL NULL.
        values.append(flags.at(i).isNull() ? QVariant() : QVariant(flags.at(i)));
    }
    db.exec(u"DELETE FROM wwl_user1 WHERE bm = ? AND F_ID = ?"_s, {user, function});
    // For example, flags {"Y","N"} give "bm, F_ID, DSP, ADP" with four placeholders.
    db.exec(u"INSERT INTO wwl_user1 ("_s + names + u") VALUES ("_s + marks + u")"_s, values);
}

} // namespace zivo::test
