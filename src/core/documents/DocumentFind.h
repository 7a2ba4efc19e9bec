#pragma once

#include "DocumentTypes.h"
#include "core/gridtools/GridQuery.h"
#include "database/DatabaseUrl.h"

#include <QDate>
#include <QString>

namespace zivo::documents {

// What a document list holds: the newest documents, the documents of one state, of a date range
// or whose column contains a text. The entry window's browse list and its find dialog both keep
// one, so after a search "前单" and "后单" walk the documents found.
struct FindRequest {
    // The numbers are the kinds the find dialog records for its last query.
    enum class Kind {
        Newest = 0,     // the 30 newest numbers, as the entry window lists them
        Audited = 1,    // "已审核": zt "Y", void or not
        NotAudited = 2, // "未审核": zt "N" and zf "N"
        Void = 3,       // "已作废": zf "Y"
        All = 4,        // "全部"
        Dates = 10,     // "按时间段": from <= rq <= to
        Text = 11,      // "查询条件": the column contains the text
    };

    Kind kind = Kind::Newest;
    QDate from, to;
    QString field; // a column of the find grid
    QString text;  // trimmed before it is searched for

    static FindRequest ofKind(Kind kind);
    static FindRequest dates(const QDate &from, const QDate &to);
    static FindRequest search(const QString &field, const QString &text);
    bool operator==(const FindRequest &) const = default;
};

// The find queries of one document type: header rows of its header table, with the columns of its
// find dialog's grid, newest number first (the department returns list "全部" in table order).
// Table and column names come only from the type table; every value is bound.
class DocumentFind
{
public:
    // "刷  新 &R" without a column chosen.
    static constexpr auto chooseCondition = u"请选择条件";
    // The stocktaking sheet's list shows its audit flag in words.
    static constexpr auto auditedText = u"已审核";
    static constexpr auto notAuditedText = u"未审核";

    DocumentFind(const DocumentType &type, db::Engine engine);

    const DocumentType &type() const { return m_type; }

    // The grid's columns in grid order: the number column always among them.
    QList<gridtools::GridColumn> columns() const;

    // The rows the request selects. A text search names a column of the grid; a field that is not
    // one, or a text too long to search for (FilterCondition::textRefusal), throws db::DbError with
    // the message to show, so neither a column name nor a piece of SQL ever comes from what was typed.
    gridtools::GridQuery query(const FindRequest &request) const;

    // "查找" + caption name + "(共" + count + "笔)".
    static QString caption(const DocumentType &type, int count);

private:
    const DocumentType &m_type;
    db::Engine m_engine;
};

} // namespace zivo::documents
