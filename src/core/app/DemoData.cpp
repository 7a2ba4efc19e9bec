/*
 * Drives and summarises a demo fill. DemoData::fill checks the scale and hands over to
 * demo::Filler. Filler::run refuses a database that already holds data, writes the code tables,
 * employees, partners and goods through one Writer, and then writes the documents through per-type
 * batches, reporting progress percentages on the way. DemoSummary answers row counts by table
 * name.
 */
#include "DemoData.h"

#include "DemoFiller.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::app {

using documents::DocumentType;
using documents::DocumentTypes;

qint64 DemoSummary::rows(const QString &table) const
{
    // Names match without regard to letter case; when a table is listed twice, only the first
    // entry counts.
    for (const TableRows &t : tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return t.rows;
    return 0;
}

qint64 DemoSummary::documentLines() const
{
    qint64 n = 0;
    for (const DocumentType &type : DocumentTypes::all())
        n += rows(type.lineTable);
    return n;
}

qint64 DemoSummary::totalRows() const
{
    qint64 n = 0;
    for (const TableRows &t : tables)
        n += t.rows;
    return n;
}

namespace demo {

DemoSummary Filler::run()
{
    refuseFilledDatabase();
    // The Writer lives in this frame, so m_w points at it only while run lasts. The summary lists
    // the writer's tables first, then the header and line totals of every type in m_types.
    Writer writer(m_db);
    m_w = &writer;
    report(0, u"基础资料"_s);
    codeTables();
    employees();
    report(3, u"客户/厂商资料"_s);
    partners();
    report(6, u"货品资料"_s);
    goods();
    writer.finish();
    // The documents are stored as their windows save them, a batch at a time.
    documents();
    m_db.afterBulkChanges();
    report(100, u"完成"_s);
    DemoSummary summary = writer.summary();
    for (const auto &s : m_types) {
        summary.tables.append({s->type->headerTable, s->headers});
        summary.tables.append({s->type->lineTable, s->lines});
    }
    return summary;
}

void Filler::report(int percent, const QString &step)
{
    if (m_progress)
        m_progress(percent, step);
}

void Filler::refuseFilledDatabase()
{
    // Rows in any of these tables, or in any document header table, refuse the fill before
    // anything is written.
    QStringList tables{u"wwl_main"_s,  u"wwl_gys_main"_s, u"wwl_ck"_s,        u"wwl_leibie"_s,
                       u"wwl_bm"_s,    u"wwl_yuangong"_s, u"wwl_dw"_s,        u"wahuokuanfk"_s,
                       u"wasonghuo"_s, u"waShuiBie"_s,    u"wabibiehehuilv"_s};
    for (const DocumentType &t : DocumentTypes::all())
        tables.append(t.headerTable);
    for (const QString &table : tables)
        if (m_db.scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong() > 0)
            throw db::DbError(u"数据库中已有数据（%1），演示数据只能填入新建的数据库"_s.arg(table));
}

} // namespace demo

DemoSummary DemoData::fill(db::Database &db, int scale, const Progress &progress, int goods)
{
    // A scale of 0 or below is refused before any query reaches the database.
    if (scale < 1)
        throw db::DbError(u"演示数据的规模必须是正整数"_s);
    return demo::Filler(db, scale, progress, goods).run();
}

} // namespace zivo::app
