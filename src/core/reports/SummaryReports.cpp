#include "ReportFamilies.h"
#include "core/common/LookupNames.h"
#include "core/documents/DocumentTypes.h"
#include "database/Dialect.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zivo::reports {

namespace {

using documents::DocumentType;
using documents::DocumentTypes;
using documents::PartyKind;
using F = FormatKind;
using Party = PartyFilter::Kind;

// The header a and its lines b of one type.
QString linesOf(const DocumentType &type)
{
    return type.headerTable + u" a JOIN "_s + type.lineTable + u" b ON b."_s + type.keyColumn + u" = a."_s +
           type.keyColumn;
}

// ---------------------------------------------------------------------------------------------
// The local statistics: the lines of a main type (and of its returning type) totalled per item
// and party, per party or per item, or listed line by line.

enum class Rows { ItemParty, Party, Item, Line };

struct SummaryMember {
    QString windowClass;
    QString caption;
    QString code;
    Rows rows = Rows::ItemParty;
    QString mainKey;
    QString returnKey;  // empty: the main lines alone, without returns and net
    QString mainWord;   // "进货": "进货数量", "进货金额"; empty: "数量", "金额"
    QString returnWord; // "退货"
    QString partyLabel; // the name box's label; empty: the one of the main type's party
};

bool byDepartment(const DocumentType &type)
{
    return type.party == PartyKind::Department;
}

QString partyColumnOf(const DocumentType &type)
{
    return byDepartment(type) ? u"bm_bh"_s : u"gy_bh"_s;
}

// The party's titles in the result: its name and its code.
std::pair<QString, QString> partyTitles(const DocumentType &type)
{
    switch (type.party) {
    case PartyKind::Customer:
        return {u"客户名称"_s, u"客户编号"_s};
    case PartyKind::Processor:
        return {u"供应厂商"_s, u"厂商编号"_s};
    case PartyKind::Department:
        return {u"部门名称"_s, u"部门编号"_s};
    default:
        return {u"供应商名称"_s, u"供应商编号"_s};
    }
}

QString partyLabelOf(const DocumentType &type)
{
    switch (type.party) {
    case PartyKind::Customer:
        return u"客户名称"_s;
    case PartyKind::Processor:
        return u"供应厂商"_s;
    case PartyKind::Department:
        return u"部门名称"_s;
    default:
        return u"厂商名称"_s;
    }
}

// The limits every part of a local statistic shares: documents flagged exactly "N" (a null flag is
// no "N"), the period, and the picked party. An empty name box means every party; a name without
// a picked code matches none.
QString localLimits(const PartyFilter &party, const ReportValues &values, QVariantList &bound)
{
    QString where = u" WHERE a.zf = ? AND a.rq >= ? AND a.rq <= ?"_s;
    bound << u"N"_s << values.from << values.to;
    if (values.partyName.trimmed().isEmpty())
        return where;
    where += u" AND a."_s + party.column + u" = ?"_s;
    const QString code = values.partyCode.trimmed();
    if (party.kind == Party::Department) {
        // A department is known by its identity, a number: anything else names no department.
        bool isNumber = false;
        const int identity = code.toInt(&isNumber);
        bound << (isNumber ? QVariant(identity) : QVariant(-1));
        if (!isNumber)
            where += u" AND 1 = 0"_s;
    } else {
        bound << code;
    }
    return where;
}

// The grouping columns of a total, as the grouped statement selects them and names them.
QStringList groupItems(Rows rows, const QString &partyColumn)
{
    switch (rows) {
    case Rows::ItemParty:
        return {u"b.bm"_s, u"a."_s + partyColumn};
    case Rows::Party:
        return {u"a."_s + partyColumn};
    case Rows::Item:
        return {u"b.bm"_s};
    case Rows::Line:
        break;
    }
    return {};
}

QStringList groupNames(Rows rows)
{
    switch (rows) {
    case Rows::ItemParty:
        return {u"bm"_s, u"MBhao"_s};
    case Rows::Party:
        return {u"MBhao"_s};
    case Rows::Item:
        return {u"bm"_s};
    case Rows::Line:
        break;
    }
    return {};
}

// One side's totals: quantity and quantity × line price per group, as prefix + "Shl" and "je".
QString totals(const DocumentType &type, Rows rows, const QString &prefix, const PartyFilter &party,
               const ReportValues &values, QVariantList &bound)
{
    const QStringList items = groupItems(rows, party.column);
    const QStringList names = groupNames(rows);
    QStringList select;
    for (qsizetype i = 0; i < items.size(); ++i)
        select << items.at(i) + u" AS "_s + names.at(i);
    select << u"SUM(b.shl) AS "_s + prefix + u"Shl"_s << u"SUM(b.jj * b.shl) AS "_s + prefix + u"je"_s;
    return u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + linesOf(type) +
           localLimits(party, values, bound) + u" GROUP BY "_s + items.join(u", "_s);
}

// The party's name: a partner's mc by its code, a department's name by its identity.
QString partyNameJoin(const DocumentType &type, const QString &on)
{
    return byDepartment(type) ? u" LEFT JOIN wwl_bm z4 ON z4.bmid = "_s + on
                              : u" LEFT JOIN wwl_gys_main z4 ON z4.bm = "_s + on;
}

QString partyNameColumn(const DocumentType &type)
{
    return byDepartment(type) ? u"z4.bm"_s : u"z4.mc"_s;
}

QList<ReportColumn> itemColumns()
{
    return {
        {u"bm"_s, u"货品编码"_s, F::Text, u"z1.bm"_s},     {u"bm2"_s, u"特性代码"_s, F::Text, u"z5.bm2"_s},
        {u"mcxh"_s, u"货品名称"_s, F::Text, u"z5.mcxh"_s}, {u"dw"_s, u"单位"_s, F::Text, u"z5.dw"_s},
        {u"gg"_s, u"货品规格"_s, F::Text, u"z5.gg"_s},
    };
}

QList<ReportColumn> itemPlaceColumns()
{
    return {
        {u"hpck"_s, u"货品存放仓"_s, F::Text, u"z5.ck"_s},
        {u"hplb"_s, u"货品类别"_s, F::Text, u"z5.leibie"_s},
        {u"hpabc"_s, u"ABC类"_s, F::Text, u"z5.lb"_s},
    };
}

// The figure columns: the main type's, and with returns the returns and the net, which counts a side
// without lines as 0 and goes below 0 when more came back than went out.
QList<ReportColumn> figureColumns(const SummaryMember &m)
{
    QList<ReportColumn> c{
        {u"JNShl"_s, m.mainWord + u"数量"_s, F::Quantity, u"z1.JNShl"_s},
        {u"JNje"_s, m.mainWord + u"金额"_s, F::Money, u"z1.JNje"_s},
    };
    if (m.returnKey.isEmpty())
        return c;
    c << ReportColumn{u"TNShl"_s, m.returnWord + u"数量"_s, F::Quantity, u"z3.TNShl"_s}
      << ReportColumn{u"TNje"_s, m.returnWord + u"金额"_s, F::Money, u"z3.TNje"_s}
      << ReportColumn{u"HJShl"_s, u"合计数量"_s, F::Quantity,
                      u"COALESCE(z1.JNShl, 0) - COALESCE(z3.TNShl, 0)"_s}
      << ReportColumn{u"HJJe"_s, u"合计金额"_s, F::Money, u"COALESCE(z1.JNje, 0) - COALESCE(z3.TNje, 0)"_s};
    return c;
}

QList<ReportColumn> summaryColumns(const SummaryMember &m, const DocumentType &mainType)
{
    const auto [nameTitle, codeTitle] = partyTitles(mainType);
    const ReportColumn name{u"MName"_s, nameTitle, F::Text, partyNameColumn(mainType)};
    QList<ReportColumn> c;
    switch (m.rows) {
    case Rows::ItemParty:
        c << name << itemColumns() << figureColumns(m) << itemPlaceColumns();
        break;
    case Rows::Party:
        c << ReportColumn{u"MBhao"_s, codeTitle, F::Text, u"z1.MBhao"_s} << name << figureColumns(m);
        break;
    case Rows::Item:
        c << itemColumns() << figureColumns(m) << itemPlaceColumns();
        break;
    case Rows::Line:
        c << name << ReportColumn{u"jhbh"_s, u"进货单号"_s, F::Text, u"a.jhbh"_s}
          << ReportColumn{u"rq"_s, u"进货日期"_s, F::Date, u"a.rq"_s}
          << ReportColumn{u"yqdh"_s, u"原始单号"_s, F::Text, u"a.yqdh"_s}
          << ReportColumn{u"bm"_s, u"货品编码"_s, F::Text, u"b.bm"_s}
          << ReportColumn{u"bm2"_s, u"特性代码"_s, F::Text, u"z5.bm2"_s}
          << ReportColumn{u"mcxh"_s, u"货品名称"_s, F::Text, u"z5.mcxh"_s}
          << ReportColumn{u"dw"_s, u"单位"_s, F::Text, u"z5.dw"_s}
          << ReportColumn{u"gg"_s, u"货品规格"_s, F::Text, u"z5.gg"_s}
          << ReportColumn{u"shl"_s, u"数量"_s, F::Quantity, u"b.shl"_s}
          << ReportColumn{u"jj"_s, u"单价"_s, F::Price, u"b.jj"_s}
          << ReportColumn{u"HJJe"_s, u"合计金额"_s, F::Money, u"COALESCE(b.shl, 0) * COALESCE(b.jj, 0)"_s}
          << itemPlaceColumns();
        break;
    }
    return c;
}

// The statement of a local statistic: the main type's totals (z1) are the rows, so a pair, party
// or item with returns alone is no row; the returns (z3) join them on the same grouping, the
// party's name (z4) and the catalogue row (z5) as far as there still are such rows.
ReportStatement summaryStatement(const SummaryMember &m, const QList<ReportColumn> &columns,
                                 const PartyFilter &party, const ReportValues &values, db::Engine engine)
{
    const DocumentType &mainType = documentType(m.mainKey);
    ReportStatement statement;
    QStringList items;
    for (const ReportColumn &column : columns)
        items << column.expression + u" AS "_s + column.field;

    if (m.rows == Rows::Line) {
        const QString rowId = db::Dialect::create(engine)->rowIdentity();
        items << u"a.gy_bh AS MBhao"_s << u"b.DNo AS DNo"_s
              << u"CAST(b."_s + rowId + u" AS TEXT) AS lineid"_s;
        statement.select = u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + linesOf(mainType) +
                           partyNameJoin(mainType, u"a.gy_bh"_s) +
                           u" LEFT JOIN wwl_main z5 ON z5.bm = b.bm"_s +
                           localLimits(party, values, statement.values);
        statement.orderBy = u"MBhao, rq, jhbh, DNo, lineid"_s;
        statement.key = u"lineid"_s;
        return statement;
    }

    const QStringList keys = groupNames(m.rows);
    for (const QString &key : keys)
        if (!std::any_of(columns.begin(), columns.end(),
                         [&](const ReportColumn &c) { return c.field == key; }))
            items << u"z1."_s + key + u" AS "_s + key;
    QString from =
        u" FROM ("_s + totals(mainType, m.rows, u"JN"_s, party, values, statement.values) + u") z1"_s;
    if (m.rows != Rows::Item)
        from += partyNameJoin(mainType, u"z1.MBhao"_s);
    if (m.rows != Rows::Party)
        from += u" LEFT JOIN wwl_main z5 ON z5.bm = z1.bm"_s;
    if (!m.returnKey.isEmpty()) {
        QStringList on;
        for (const QString &key : keys)
            on << u"z3."_s + key + u" = z1."_s + key;
        from += u" LEFT JOIN ("_s +
                totals(documentType(m.returnKey), m.rows, u"TN"_s, party, values, statement.values) +
                u") z3 ON "_s + on.join(u" AND "_s);
    }
    statement.select = u"SELECT "_s + items.join(u", "_s) + from;
    switch (m.rows) {
    case Rows::ItemParty:
        statement.orderBy = u"MName, MBhao, bm"_s;
        statement.key = u"MBhao, bm"_s;
        break;
    case Rows::Party:
        statement.orderBy = statement.key = u"MBhao"_s;
        break;
    default:
        statement.orderBy = statement.key = u"bm"_s;
        break;
    }
    return statement;
}

// What every statistics window shares: the whole month at first, no void box, the datasets and
// preview entry of the statistics.
ReportDefinition statisticsWindow(const QString &windowClass, const QString &caption, const QString &code)
{
    ReportDefinition r;
    r.code = code;
    r.caption = caption;
    r.windowClass = windowClass;
    r.period = PeriodDefault::WholeMonth;
    r.voidToggle = false;
    r.previewCaption = u"&A 打印预览(有预览) "_s;
    r.previewNeedsPriceRights = true;
    r.gridDataset = u"明细表信息"_s;
    r.companyDataset = u"公司信息"_s;
    return r;
}

// "记录数:" under the first column, the row count under the second, sums under the figures.
void footerOver(ReportDefinition &r)
{
    r.countTextField = r.columns.value(0).field;
    r.rowCountField = r.columns.value(1).field;
    for (const ReportColumn &column : r.columns)
        if (column.format == F::Quantity || column.format == F::Money ||
            (column.format == F::Price && column.field == u"jj"_s))
            r.sumFields << column.field;
}

ReportDefinition summary(const SummaryMember &m)
{
    const DocumentType &mainType = documentType(m.mainKey);
    if (!m.returnKey.isEmpty() && partyColumnOf(documentType(m.returnKey)) != partyColumnOf(mainType))
        throw std::logic_error("main and returning types with different parties: " + m.code.toStdString());
    ReportDefinition r = statisticsWindow(m.windowClass, m.caption, m.code);
    r.party.kind = byDepartment(mainType) ? Party::Department : Party::Partner;
    r.party.label = m.partyLabel.isEmpty() ? partyLabelOf(mainType) : m.partyLabel;
    r.party.pickKey =
        byDepartment(mainType) ? lookupnames::GetBuMen.toString() : lookupnames::GetGYSName.toString();
    r.party.column = partyColumnOf(mainType);
    r.columns = summaryColumns(m, mainType);
    footerOver(r);
    const PartyFilter party = r.party;
    const QList<ReportColumn> columns = r.columns;
    r.statement = [m, columns, party](const ReportValues &values, db::Engine engine) {
        return summaryStatement(m, columns, party, values, engine);
    };
    return r;
}

QList<SummaryMember> summaryMembers()
{
    const auto member = [](const QString &windowClass, const QString &caption, const QString &code, Rows rows,
                           const QString &mainType, const QString &returns) {
        SummaryMember m;
        m.windowClass = windowClass;
        m.caption = caption;
        m.code = code;
        m.rows = rows;
        m.mainKey = mainType;
        m.returnKey = returns;
        static const QHash<QString, QString> words{
            {u"jhd"_s, u"进货"_s}, {u"thd"_s, u"退货"_s}, {u"xsd"_s, u"销售"_s},   {u"xsthd"_s, u"退回"_s},
            {u"lld"_s, u"领料"_s}, {u"tld"_s, u"退料"_s}, {u"chuku"_s, u"出库"_s}, {u"ruku"_s, u"入库"_s},
        };
        m.mainWord = words.value(mainType);
        m.returnWord = words.value(returns);
        return m;
    };
    using R = Rows;
    QList<SummaryMember> list{
        member(u"Twms_jhd"_s, u"供应商供货统计表"_s, u"7002"_s, R::ItemParty, u"jhd"_s, u"thd"_s),
        member(u"Twms_xtd"_s, u"商品销售统计表"_s, u"7032"_s, R::ItemParty, u"xsd"_s, u"xsthd"_s),
        member(u"Twms_ltd"_s, u"物料领用统计表"_s, u"7062"_s, R::ItemParty, u"lld"_s, u"tld"_s),
        member(u"Tw_chuku_ruku_tjb"_s, u"出库\\入库单统计表"_s, u"7052"_s, R::ItemParty, u"chuku"_s,
               u"ruku"_s),
        member(u"Twgys_hzbiao"_s, u"供应商供货汇总表"_s, u"7004"_s, R::Party, u"jhd"_s, u"thd"_s),
        member(u"Twhzb_xtd"_s, u"客户销售汇总表"_s, u"7034"_s, R::Party, u"xsd"_s, u"xsthd"_s),
        member(u"Twbm_hzb"_s, u"部门领用汇总表"_s, u"7064"_s, R::Party, u"lld"_s, u"tld"_s),
        member(u"Twchpru_hzb"_s, u"部门入库汇总表"_s, u"7086"_s, R::Party, u"jcd"_s, {}),
        member(u"Tw_jcd_hzb"_s, u"产品入库统计表"_s, u"7081"_s, R::ItemParty, u"jcd"_s, {}),
        member(u"Tw_jcd_hzb1"_s, u"产品入库汇总表"_s, u"7082"_s, R::Item, u"jcd"_s, {}),
        member(u"Tw_lld_tld_hzb"_s, u"物料领用汇总表"_s, u"7063"_s, R::Item, u"lld"_s, u"tld"_s),
        member(u"Tw_xsd_xsthd_hzb"_s, u"商品销售汇总表"_s, u"7033"_s, R::Item, u"xsd"_s, u"xsthd"_s),
        member(u"Tw_jhd_thd_hpchz"_s, u"货品采购汇总表"_s, u"7005"_s, R::Item, u"jhd"_s, u"thd"_s),
        member(u"Tw_jhd_thd_hzb"_s, u"供应商供货明细表"_s, u"7003"_s, R::Line, u"jhd"_s, {}),
    };
    return list;
}

// ---------------------------------------------------------------------------------------------
// The product and loan statistics. They leave out the documents flagged "Y" (a null flag is no
// "Y" either, as the comparison with null never holds), print the grid alone and export to "file1".

// One part of a flow: the lines of one type, its quantity (or amount) going into one of the
// flow's fields and 0 into the others.
struct FlowPart {
    QString typeKey;
    QStringList expressions; // one per field of the flow, over a and b
};

// The lines of several types as one list: the keys, then the fields, each part within the limits.
QString flowOf(const QStringList &keys, const QStringList &fields, const QList<FlowPart> &parts,
               const std::function<QString(QVariantList &bound)> &limits, QVariantList &bound)
{
    QStringList selects;
    for (const FlowPart &part : parts) {
        QStringList items = keys;
        for (qsizetype i = 0; i < fields.size(); ++i)
            items << part.expressions.at(i) + u" AS "_s + fields.at(i);
        selects << u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + linesOf(documentType(part.typeKey)) +
                       limits(bound);
    }
    return selects.join(u" UNION ALL "_s);
}

QString notVoided(QVariantList &bound)
{
    bound << u"Y"_s;
    return u" WHERE a.zf <> ?"_s;
}

std::function<QString(QVariantList &)> inPeriod(const ReportValues &values)
{
    return [values](QVariantList &bound) {
        const QString where = notVoided(bound) + u" AND a.rq >= ? AND a.rq <= ?"_s;
        bound << values.from << values.to;
        return where;
    };
}

std::function<QString(QVariantList &)> upTo(const QDate &cutOff)
{
    return [cutOff](QVariantList &bound) {
        const QString where = notVoided(bound) + u" AND a.rq <= ?"_s;
        bound << cutOff;
        return where;
    };
}

// Production in, sales out and sales returned, per item.
QString productFlow(const std::function<QString(QVariantList &)> &limits, QVariantList &bound)
{
    const QString q = u"COALESCE(b.shl, 0)"_s;
    return flowOf(
        {u"b.bm AS bm"_s}, {u"jcd"_s, u"xsd"_s, u"xsthd"_s},
        {{u"jcd"_s, {q, u"0"_s, u"0"_s}}, {u"xsd"_s, {u"0"_s, q, u"0"_s}}, {u"xsthd"_s, {u"0"_s, u"0"_s, q}}},
        limits, bound);
}

ReportDefinition remoteWindow(const QString &windowClass, const QString &caption, const QString &code)
{
    ReportDefinition r = statisticsWindow(windowClass, caption, code);
    r.reportEnginePrint = false;
    r.exportFile = u"file1"_s;
    return r;
}

// The finished products ("制成品") per model and unit: the catalogue's items with their movements
// up to the cut-off (the stock) or within the period (the month's movements).
ReportStatement modelStatement(const ReportValues &values, bool stock)
{
    ReportStatement statement;
    const QString flow = productFlow(stock ? upTo(values.cutOff) : inPeriod(values), statement.values);
    QStringList items{u"w.mcxh AS mcxh"_s, u"w.dw AS dw"_s};
    const QString jcd = u"SUM(COALESCE(m.jcd, 0))"_s, xsd = u"SUM(COALESCE(m.xsd, 0))"_s,
                  xsthd = u"SUM(COALESCE(m.xsthd, 0))"_s;
    if (stock) {
        const QString opening = u"SUM(COALESCE(w.startnu, 0))"_s;
        items << opening + u" AS startnushl"_s;
        items << jcd + u" AS jcdshl"_s << xsd + u" AS xsdshl"_s << xsthd + u" AS xsthdshl"_s;
        items << opening + u" + "_s + jcd + u" + "_s + xsthd + u" - "_s + xsd + u" AS kushl"_s;
    } else {
        items << jcd + u" AS jcdshl"_s << xsd + u" AS xsdshl"_s << xsthd + u" AS xsthdshl"_s;
        items << jcd + u" + "_s + xsthd + u" - "_s + xsd + u" AS hj_shl"_s;
    }
    statement.select = u"SELECT "_s + items.join(u", "_s) +
                       u" FROM wwl_main w LEFT JOIN (SELECT u.bm, SUM(u.jcd) AS jcd, SUM(u.xsd) AS xsd, "_s
                       u"SUM(u.xsthd) AS xsthd FROM ("_s +
                       flow + u") u GROUP BY u.bm) m ON m.bm = w.bm WHERE w.hpsx = ? GROUP BY w.mcxh, w.dw"_s;
    statement.values << u"制成品"_s;
    if (!stock && values.has(options::movedOnly))
        statement.select += u" HAVING "_s + jcd + u" <> 0 OR "_s + xsd + u" <> 0 OR "_s + xsthd + u" <> 0"_s;
    statement.orderBy = u"mcxh, dw"_s;
    statement.key = u"mcxh, dw"_s;
    return statement;
}

QList<ReportColumn> modelColumns()
{
    return {
        {u"mcxh"_s, u"货品型号"_s, F::Text, {}},
        {u"dw"_s, u"单位"_s, F::Text, {}},
    };
}

ReportDefinition stockPerModel()
{
    ReportDefinition r = remoteWindow(u"Tw_chp_hz"_s, u"产品统计表(按货品型号)"_s, u"7083"_s);
    r.hasPeriod = false;
    r.hasCutOff = true;
    r.columns = modelColumns();
    r.columns << ReportColumn{u"startnushl"_s, u"期初数量"_s, F::Quantity, {}}
              << ReportColumn{u"jcdshl"_s, u"交仓数量"_s, F::Quantity, {}}
              << ReportColumn{u"xsdshl"_s, u"销售数量"_s, F::Quantity, {}}
              << ReportColumn{u"xsthdshl"_s, u"退货数量"_s, F::Quantity, {}}
              << ReportColumn{u"kushl"_s, u"现有库存"_s, F::Quantity, {}};
    footerOver(r);
    r.statement = [](const ReportValues &values, db::Engine) { return modelStatement(values, true); };
    return r;
}

ReportDefinition monthPerModel()
{
    ReportDefinition r = remoteWindow(u"Tw_chp_tj"_s, u"产品统计表(按货品型号+月份)"_s, u"7084"_s);
    r.options = {{QString::fromUtf16(options::movedOnly), u"只要本月有动过的货品"_s}};
    r.columns = modelColumns();
    r.columns << ReportColumn{u"jcdshl"_s, u"交仓数量"_s, F::Quantity, {}}
              << ReportColumn{u"xsdshl"_s, u"销售数量"_s, F::Quantity, {}}
              << ReportColumn{u"xsthdshl"_s, u"退货数量"_s, F::Quantity, {}}
              << ReportColumn{u"hj_shl"_s, u"合计数量"_s, F::Quantity, {}};
    footerOver(r);
    r.statement = [](const ReportValues &values, db::Engine) { return modelStatement(values, false); };
    return r;
}

// Every item produced, sold or returned by customers in the period.
ReportDefinition productPerItem()
{
    ReportDefinition r = remoteWindow(u"Tw_xtj_hzb"_s, u"产品销\\退\\交统计表(按货品编码)"_s, u"7085"_s);
    r.columns = {
        {u"bm"_s, u"货品编码"_s, F::Text, {}},           {u"mcxh"_s, u"货品名称"_s, F::Text, {}},
        {u"gg"_s, u"货品规格"_s, F::Text, {}},           {u"dw"_s, u"单位"_s, F::Text, {}},
        {u"jcdshl"_s, u"交仓数量"_s, F::Quantity, {}},   {u"xsdshl"_s, u"销售数量"_s, F::Quantity, {}},
        {u"xsthdshl"_s, u"退货数量"_s, F::Quantity, {}}, {u"hjshl"_s, u"合计数量"_s, F::Quantity, {}},
    };
    footerOver(r);
    r.statement = [](const ReportValues &values, db::Engine) {
        ReportStatement statement;
        const QString flow = productFlow(inPeriod(values), statement.values);
        statement.select =
            u"SELECT u.bm AS bm, w.mcxh AS mcxh, w.gg AS gg, w.dw AS dw, SUM(u.jcd) AS jcdshl, "_s
            u"SUM(u.xsd) AS xsdshl, SUM(u.xsthd) AS xsthdshl, SUM(u.jcd) + SUM(u.xsthd) - SUM(u.xsd) AS hjshl "_s
            u"FROM ("_s +
            flow + u") u LEFT JOIN wwl_main w ON w.bm = u.bm GROUP BY u.bm, w.mcxh, w.gg, w.dw"_s;
        statement.orderBy = statement.key = u"bm"_s;
        return statement;
    };
    return r;
}

// Loans out and back per department, quantities and amounts (the lines' je).
ReportDefinition loansPerDepartment()
{
    ReportDefinition r = remoteWindow(u"Twhzb_churu"_s, u"借出\\还入单汇总表"_s, u"7102"_s);
    r.columns = {
        {u"bm_bh"_s, u"部门编号"_s, F::Text, {}},    {u"bmName"_s, u"部门名称"_s, F::Text, {}},
        {u"ashl"_s, u"借出数量"_s, F::Quantity, {}}, {u"aje"_s, u"借出金额"_s, F::Money, {}},
        {u"bshl"_s, u"还入数量"_s, F::Quantity, {}}, {u"bje"_s, u"还入金额"_s, F::Money, {}},
        {u"hshl"_s, u"合计数量"_s, F::Quantity, {}}, {u"hje"_s, u"合计金额"_s, F::Money, {}},
    };
    footerOver(r);
    r.statement = [](const ReportValues &values, db::Engine) {
        ReportStatement statement;
        const QString q = u"COALESCE(b.shl, 0)"_s, je = u"COALESCE(b.je, 0)"_s;
        const QString flow =
            flowOf({u"a.bm_bh AS bm_bh"_s}, {u"ashl"_s, u"aje"_s, u"bshl"_s, u"bje"_s},
                   {{u"jiechu"_s, {q, je, u"0"_s, u"0"_s}}, {u"hairu"_s, {u"0"_s, u"0"_s, q, je}}},
                   inPeriod(values), statement.values);
        statement.select =
            u"SELECT u.bm_bh AS bm_bh, z4.bm AS bmName, SUM(u.ashl) AS ashl, SUM(u.aje) AS aje, "_s
            u"SUM(u.bshl) AS bshl, SUM(u.bje) AS bje, SUM(u.ashl) - SUM(u.bshl) AS hshl, "_s
            u"SUM(u.aje) - SUM(u.bje) AS hje FROM ("_s +
            flow + u") u LEFT JOIN wwl_bm z4 ON z4.bmid = u.bm_bh GROUP BY u.bm_bh, z4.bm"_s;
        statement.orderBy = statement.key = u"bm_bh"_s;
        return statement;
    };
    return r;
}

// Defective goods per department name and item; a typed department name limits them to it.
ReportDefinition defectsPerDepartment()
{
    ReportDefinition r = remoteWindow(u"Tw_cfd_hzb"_s, u"次\\废品统计表"_s, u"7151"_s);
    r.party.kind = Party::DepartmentName;
    r.party.label = u"部门名称"_s;
    r.party.column = u"bm_name"_s;
    r.columns = {
        {u"bmName"_s, u"部门名称"_s, F::Text, {}}, {u"bm"_s, u"货品编码"_s, F::Text, {}},
        {u"mcxh"_s, u"货品名称"_s, F::Text, {}},   {u"gg"_s, u"货品规格"_s, F::Text, {}},
        {u"dw"_s, u"单位"_s, F::Text, {}},         {u"cfdshl"_s, u"数量"_s, F::Quantity, {}},
    };
    footerOver(r);
    r.statement = [](const ReportValues &values, db::Engine) {
        ReportStatement statement;
        QString where = inPeriod(values)(statement.values);
        if (!values.partyName.isEmpty()) {
            where += u" AND a.bm_name = ?"_s;
            statement.values << values.partyName;
        }
        statement.select =
            u"SELECT a.bm_name AS bmName, b.bm AS bm, w.mcxh AS mcxh, w.gg AS gg, w.dw AS dw, "_s
            u"SUM(COALESCE(b.shl, 0)) AS cfdshl FROM "_s +
            linesOf(documentType(u"cfd"_s)) + u" LEFT JOIN wwl_main w ON w.bm = b.bm"_s + where +
            u" GROUP BY a.bm_name, b.bm, w.mcxh, w.gg, w.dw"_s;
        statement.orderBy = statement.key = u"bmName, bm"_s;
        return statement;
    };
    return r;
}

} // namespace

std::vector<ReportDefinition> summaryReports()
{
    std::vector<ReportDefinition> reports;
    for (const SummaryMember &member : summaryMembers())
        reports.push_back(summary(member));
    reports.push_back(stockPerModel());
    reports.push_back(monthPerModel());
    reports.push_back(productPerItem());
    reports.push_back(loansPerDepartment());
    reports.push_back(defectsPerDepartment());
    return reports;
}

} // namespace zivo::reports
