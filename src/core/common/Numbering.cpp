#include "Numbering.h"

#include "Clock.h"
#include "LoginContext.h"
#include "SqlIdentifier.h"
#include "database/Database.h"

#include <QDebug>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// The sequence a stored value carries, or nothing when the value is not one of this routine's.
std::optional<qlonglong> sequenceOf(const QString &value, const QString &prefix, int digits)
{
    if (!value.startsWith(prefix))
        return std::nullopt;
    const QStringView rest = QStringView(value).mid(prefix.size());
    // 18 digits still fit a qlonglong; nothing this program writes comes near.
    if (rest.size() < digits || rest.size() > 18)
        return std::nullopt;
    if (rest.size() > digits && rest.front() == u'0')
        return std::nullopt;
    for (const QChar c : rest) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return rest.toLongLong();
}

QString orEmptyOnError(const char *routine, const std::function<QString()> &work)
{
    try {
        return work();
    } catch (const db::DbError &e) {
        qWarning("%s: %s", routine, qUtf8Printable(e.message()));
        return {};
    }
}

} // namespace

QString Numbering::nextInSequence(db::Database &db, const QString &table, const QString &column,
                                  const QString &prefix, int digits)
{
    if (!isSqlIdentifier(table) || !isSqlIdentifier(column))
        throw db::DbError(u"编号：表名或列名不合法 "_s + table + u"."_s + column);
    db.lockSequence(table.toLower() + u"."_s + column.toLower() + u":"_s + prefix);
    // Longest first, then by text: among values of equal length that share the prefix, text order is
    // numeric order, and a longer sequence (written in full, no leading zero) is always larger. So the
    // first row that belongs to the sequence holds the largest; rows of other forms are skipped.
    QSqlQuery q =
        db.query(u"SELECT "_s + column + u" FROM "_s + table + u" WHERE "_s + column +
                     u" LIKE ? ESCAPE '\\' ORDER BY LENGTH("_s + column + u") DESC, "_s + column + u" DESC"_s,
                 {db::likeStartsWith(prefix)});
    qlonglong largest = 0;
    while (q.next()) {
        if (const std::optional<qlonglong> n = sequenceOf(q.value(0).toString(), prefix, digits)) {
            largest = *n;
            break;
        }
    }
    return prefix + QString::number(largest + 1).rightJustified(digits, u'0');
}

QString Numbering::nextDocumentNumber(db::Database &db, const QString &table, const QString &numberColumn,
                                      const QString &prefix)
{
    return orEmptyOnError("Numbering::nextDocumentNumber", [&] {
        return nextInSequence(db, table, numberColumn, prefix + loginYearMonth(), documentDigits);
    });
}

QString Numbering::nextPartnerCode(db::Database &db)
{
    return nextDocumentNumber(db, u"wwl_gys_main"_s, u"bm"_s, u"GG"_s);
}

QString Numbering::nextIdentity(db::Database &db, const QString &table, const QString &identityColumn)
{
    return orEmptyOnError("Numbering::nextIdentity", [&]() -> QString {
        if (!acceptSqlIdentifiers("Numbering::nextIdentity", {table, identityColumn}))
            return {};
        db.lockSequence(table.toLower() + u"."_s + identityColumn.toLower());
        const QString largest =
            db::valueText(db.scalar(u"SELECT MAX("_s + identityColumn + u") FROM "_s + table));
        if (largest.isEmpty() || largest.compare(u"null", Qt::CaseInsensitive) == 0)
            return u"1000"_s;
        bool ok = false;
        const qlonglong n = largest.toLongLong(&ok);
        if (!ok) {
            qWarning("Numbering::nextIdentity: %s.%s holds \"%s\", not a whole number", qUtf8Printable(table),
                     qUtf8Printable(identityColumn), qUtf8Printable(largest));
            return {};
        }
        return QString::number(n + 1);
    });
}

QString Numbering::nextGoodsCode(db::Database &db)
{
    return orEmptyOnError("Numbering::nextGoodsCode", [&] {
        return nextInSequence(db, u"wwl_main"_s, u"bm"_s, goodsCodePrefix(), goodsCodeDigits);
    });
}

QString Numbering::loginYearMonth()
{
    QDate date = QDate::fromString(LoginContext::current().loginDate, u"yyyy-MM-dd");
    if (!date.isValid())
        date = Clock::today();
    return date.toString(u"yyMM");
}

QString Numbering::goodsCodePrefix()
{
    return u"HP"_s + Clock::today().toString(u"yy");
}

} // namespace zivo
