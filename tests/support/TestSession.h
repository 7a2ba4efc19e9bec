#pragma once

#include "database/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zivo::test {

// A data row's name for one engine: "<engine> <what>".
QByteArray rowName(const QString &engine, const char *what);

// Makes the user the logged-in one, as a successful login does. Only the given fields are set; the
// display formats stay empty.
void logInAs(const QString &code, const QString &name = QStringLiteral("张三"),
             const QString &loginDate = QStringLiteral("2007-11-05"), const QString &companyName = {},
             const QString &workstationAddress = {}, const QString &workstationName = {});

// Stores the user's rights row for one function, replacing any row the user had for it. The flags
// fill the columns DSP ADP EDP ZFP DLP SHP PRP JJ JE EXE in that order; a null flag is stored as
// NULL, and the columns past the end of the list keep their default ("N").
void grant(db::Database &db, const QString &user, const QString &function, const QStringList &flags);

} // namespace zivo::test
