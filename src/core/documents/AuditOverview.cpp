#include "AuditOverview.h"

#include "DocumentStore.h"
#include "core/common/Rights.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace zivo::documents {

using gridtools::ColumnKind;
using gridtools::GridColumn;

namespace {

// The listed types, in the order the overview has always listed them.
constexpr const char16_t *listedKeys[] = {u"lld",   u"tld", u"jhd",   u"thd",    u"xsd",
                                          u"xsthd", u"jcd", u"hairu", u"jiechu", u"cfd"};

// The state condition of a list on the header alias h, with its values.
QString stateCondition(AuditOverview::List list, QVariantList &values)
{
    switch (list) {
    case AuditOverview::List::NotAudited:
        values << u"N"_s << u"Y"_s;
        return u"h.zt = ? AND (h.zf IS NULL OR h.zf <> ?)"_s;
    case AuditOverview::List::Audited:
        values << u"Y"_s;
        return u"h.zt = ?"_s;
    case AuditOverview::List::Void:
        values << u"Y"_s;
        return u"h.zf = ?"_s;
    }
    return {};
}

} // namespace

QList<const DocumentType *> AuditOverview::types()
{
    QList<const DocumentType *> list;
    for (const char16_t *key : listedKeys) {
        if (const DocumentType *type = DocumentTypes::find(QStringView(key)))
            list << type;
    }
    return list;
}

QString AuditOverview::stateColumn(List list)
{
    return list == List::Void ? u"zf"_s : u"zt"_s;
}

gridtools::GridQuery AuditOverview::query(List list, const QDate &from, const QDate &to)
{
    gridtools::GridQuery query;
    QStringList members;
    for (const DocumentType *type : types()) {
        const QString key = type->keyColumn;
        // One row per document: a document is listed when it has a line, and its business type is
        // the one its lines carry.
        QString member = u"SELECT h."_s + key + u" AS jhbh, (SELECT MIN(l.jhd_name) FROM "_s +
                         type->lineTable + u" l WHERE l."_s + key + u" = h."_s + key +
                         u") AS jhd_name, h.Zdr AS zdr, h.Jbr AS jbr, h.rq AS rq, h.ck AS ck, h.zt AS zt, "
                         u"h.zf AS zf, h.bz AS bz, CAST(? AS VARCHAR(16)) AS "_s +
                         QString::fromUtf16(typeColumn) + u" FROM "_s + type->headerTable +
                         u" h WHERE EXISTS (SELECT 1 FROM "_s + type->lineTable + u" l WHERE l."_s + key +
                         u" = h."_s + key + u") AND h.rq >= ? AND h.rq <= ? AND "_s;
        query.values << type->key << from << to;
        member += stateCondition(list, query.values);
        members << member;
    }
    query.from = u"("_s + members.join(u" UNION ALL "_s) + u") q"_s;
    // Numbers are unique within a type, so date, number and type order every row.
    query.orderBy = u"rq DESC, jhbh DESC, "_s + QString::fromUtf16(typeColumn);

    GridColumn date{u"rq"_s, u"制单日期"_s};
    date.kind = ColumnKind::Date;
    query.columns = {{u"jhbh"_s, u"单号"_s},
                     {u"jhd_name"_s, u"业务类型"_s},
                     {stateColumn(list), u"状态"_s},
                     {u"zdr"_s, u"制单人"_s},
                     {u"jbr"_s, u"经办人"_s},
                     date,
                     {u"ck"_s, u"仓库"_s},
                     {u"bz"_s, u"备注"_s},
                     {QString::fromUtf16(typeColumn), u"单据类型"_s}};
    return query;
}

QStringList AuditOverview::setAudited(db::Database &db, const QList<Entry> &entries, bool audited)
{
    QStringList refused;
    // Rights are read once per type for the whole request, as an entry window reads them once.
    QHash<QString, Rights::Operations> rights;
    const auto refuse = [&refused](const QString &number, const QString &text) {
        // The store's refusals name the document already.
        refused << (text.contains(number) ? text : number + u"："_s + text);
    };
    for (const Entry &entry : entries) {
        const DocumentType *type = DocumentTypes::find(entry.typeKey);
        if (!type || !types().contains(type)) {
            refuse(entry.number, u"没有您要"_s + (audited ? u"审核"_s : u"反审核"_s) + u"的记录"_s);
            continue;
        }
        if (!rights.contains(type->key))
            rights.insert(type->key, Rights::operations(db, type->functionCode));
        if (!Rights::notRefused(rights.value(type->key).audit)) {
            refuse(entry.number, QString::fromUtf16(Rights::operationRefusal));
            continue;
        }
        DocumentStore store(db, *type);
        const DocumentStore::Result result = store.setAudited(entry.number, audited);
        if (result.status == DocumentStore::Result::Status::Refused)
            refuse(entry.number, result.refusal.text);
        else if (!result.ok())
            refuse(entry.number, result.message);
    }
    return refused;
}

} // namespace zivo::documents
