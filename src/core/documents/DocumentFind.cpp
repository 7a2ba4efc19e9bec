/*
 * Builds the grid query of a type's find window over its header table. The columns come from the
 * type's find settings. Each request kind adds its own source, condition and bound values, with
 * the newest number first by default. Each FindRequest factory fills only the fields its kind
 * reads.
 */
#include "DocumentFind.h"

#include "DocumentStore.h"
#include "core/gridtools/FilterCondition.h"
#include "database/DbError.h"
#include "database/Dialect.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

using gridtools::ColumnKind;
using gridtools::GridColumn;
using gridtools::GridQuery;

// This suits kinds that need no dates or text: Newest, Audited, NotAudited, Void and All.
FindRequest FindRequest::ofKind(Kind kind)
{
    FindRequest r;
    r.kind = kind;
    return r;
}

FindRequest FindRequest::dates(const QDate &from, const QDate &to)
{
    FindRequest r;
    r.kind = Kind::Dates;
    r.from = from;
    r.to = to;
    return r;
}

FindRequest FindRequest::search(const QString &field, const QString &text)
{
    FindRequest r;
    r.kind = Kind::Text;
    r.field = field;
    r.text = text;
    return r;
}

DocumentFind::DocumentFind(const DocumentType &type, db::Engine engine) : m_type(type), m_engine(engine) {}

QList<GridColumn> DocumentFind::columns() const
{
    QList<GridColumn> columns;
    for (const FindColumn &c : m_type.find.columns) {
        GridColumn column{c.field, c.title};
        // The field name matches case-insensitively, so "RQ" is shown as a date too.
        if (c.field.compare(u"rq"_s, Qt::CaseInsensitive) == 0)
            column.kind = ColumnKind::Date;
        // The sheet list says the audit flag in words; other values show as they are stored.
        if (m_type.isSheet() && c.field.compare(u"zt"_s, Qt::CaseInsensitive) == 0)
            column.expression = u"CASE WHEN zt = 'Y' THEN '"_s + QString::fromUtf16(auditedText) +
                                u"' WHEN zt = 'N' THEN '"_s + QString::fromUtf16(notAuditedText) +
                                u"' ELSE zt END"_s;
        columns << column;
    }
    return columns;
}

GridQuery DocumentFind::query(const FindRequest &request) const
{
    using Kind = FindRequest::Kind;
    GridQuery query;
    query.columns = columns();
    // This is the default source, which only Newest replaces.
    query.from = m_type.headerTable;
    // The numbers are unique, so the pages of a large result keep their rows.
    query.orderBy = m_type.keyColumn + u" DESC"_s;

    switch (request.kind) {
    case Kind::Newest:
        // The inner query takes the browseLimit highest numbers, and the outer order then pages
        // them newest first.
        query.from = u"(SELECT * FROM "_s + m_type.headerTable + u" ORDER BY "_s + m_type.keyColumn +
                     u" DESC LIMIT ?) q"_s;
        query.values = {DocumentStore::browseLimit};
        break;
    case Kind::Audited:
        query.where = u"zt = ?"_s;
        query.values = {u"Y"_s};
        break;
    case Kind::NotAudited:
        // A row whose zf is null is not matched, since comparing null with a bound value is never
        // true.
        query.where = u"zt = ? AND zf = ?"_s;
        query.values = {u"N"_s, u"N"_s};
        break;
    case Kind::Void:
        query.where = u"zf = ?"_s;
        query.values = {u"Y"_s};
        break;
    case Kind::All:
        // Table order: the order the rows were stored in, which the row identity keeps, so the
        // pages stay stable on both engines.
        if (!m_type.find.orderAll)
            query.orderBy = db::Dialect::create(m_engine)->rowIdentity();
        break;
    case Kind::Dates:
        // rq holds the date alone, so the end date counts whole.
        query.where = u"rq >= ? AND rq <= ?"_s;
        query.values = {request.from, request.to};
        break;
    case Kind::Text: {
        // The trimmed text is both the one checked and the one searched. An unacceptable text
        // throws its refusal as DbError.
        const QString text = request.text.trimmed();
        if (const QString refusal = gridtools::FilterCondition::textRefusal(text); !refusal.isEmpty())
            throw db::DbError(refusal);
        const auto condition = gridtools::FilterCondition::searchSql(
            query.columns, request.field, gridtools::FilterCondition::Contains, text, m_engine);
        // When searchSql gives no condition for the field, the request fails with the
        // chooseCondition text.
        if (!condition)
            throw db::DbError(QString::fromUtf16(chooseCondition));
        query.where = condition->sql;
        query.values = condition->values;
        break;
    }
    }
    return query;
}

QString DocumentFind::caption(const DocumentType &type, int count)
{
    // For example, a captionName of X and a count of 12 give "查找X(共12笔)".
    return u"查找"_s + type.find.captionName + u"(共"_s + QString::number(count) + u"笔)"_s;
}

} // namespace zivo::documents
