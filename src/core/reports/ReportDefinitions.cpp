/*
 * Builds the fixed catalogue of report definitions: twelve detail reports over one document type
 * each, the stocktaking sheet detail and the adjustment detail, followed by the stock and summary
 * reports. Each detail report lays its columns out in one common order and slots the member's
 * listed extras into fixed places. Its statement function keeps a copy of those columns and hands
 * them to lineStatement. That function joins header t, lines s and catalogue b, then appends the
 * period, void and party filters, each with its bound values. all() builds the list once, on its
 * first call; findByCode and findByClass search it in order and return pointers into that static
 * list.
 */
#include "ReportDefinitions.h"

#include "ReportFamilies.h"
#include "core/common/LookupNames.h"
#include "core/documents/DocumentTypes.h"
#include "database/Dialect.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zivo::reports {

namespace {

using documents::DocumentType;
using documents::DocumentTypes;
using F = FormatKind;
using Party = PartyFilter::Kind;

// Every report lists document lines the same way: the header t and its lines s, the goods item's
// catalogue row b when there still is one, the period on the header's date, the voided documents
// left out on request and the party on its column. The columns' expressions use t, s and b.
ReportStatement lineStatement(const DocumentType &type, const QList<ReportColumn> &columns,
                              const QString &numberField, const PartyFilter &party,
                              const ReportValues &values, db::Engine engine)
{
    // Each column is emitted as "expression AS field", e.g. "t.rq AS rq" or "s.shl * s.jj AS
    // jejs".
    ReportStatement statement;
    QStringList items;
    for (const ReportColumn &column : columns)
        items << column.expression + u" AS "_s + column.field;
    // The line's own identity tells two lines of one document apart, whatever their line numbers.
    const QString rowId = db::Dialect::create(engine)->rowIdentity();
    // DNo and lineid come after the report's columns so the order and the row key can use them;
    // the identity is cast to text.
    items << u"s.DNo AS DNo"_s << u"CAST(s."_s + rowId + u" AS TEXT) AS lineid"_s;

    // The period is inclusive at both ends. Values are appended in the same order as the "?" they
    // bind to, so any new condition must append its value at the same point it adds its "?".
    QString where = u" WHERE t.rq >= ? AND t.rq <= ?"_s;
    statement.values << values.from << values.to;
    // Only headers marked exactly "N" count: a header whose flag is null is left out as well.
    if (values.clearVoided) {
        where += u" AND t.zf = ?"_s;
        statement.values << u"N"_s;
    }

    // Trimming makes a box that holds only spaces count as empty.
    const QString name = values.partyName.trimmed();
    const QString code = values.partyCode.trimmed();
    if (party.kind != Party::None) {
        // With needsBoth, only a name together with a code filters. Otherwise any typed name
        // filters, and the column is compared with the picked code, not with the name.
        const bool filtered = party.needsBoth ? (!name.isEmpty() && !code.isEmpty()) : !name.isEmpty();
        // A name without a code, or a code without a name, stops the run: rows() returns nothing
        // and the grid gets "1 = 0".
        if (party.needsBoth && name.isEmpty() != code.isEmpty())
            statement.runs = false;
        if (filtered) {
            where += u" AND t."_s + party.column + u" = ?"_s;
            if (party.kind == Party::Department) {
                // Departments are known by their identity, a number: a code that is none (nothing
                // picked) matches no document.
                bool isNumber = false;
                // e.g. code "12" binds 12; an empty or non-numeric code binds -1 and adds "1 = 0",
                // so the count of values still matches the count of "?".
                const int identity = code.toInt(&isNumber);
                statement.values << (isNumber ? QVariant(identity) : QVariant(-1));
                if (!isNumber)
                    where += u" AND 1 = 0"_s;
            } else {
                statement.values << code;
            }
        }
    }

    // The LEFT JOIN keeps a line whose item is gone from wwl_main, with null b columns; header and
    // lines join on the type's key column.
    statement.select = u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + type.headerTable + u" t JOIN "_s +
                       type.lineTable + u" s ON s."_s + type.keyColumn + u" = t."_s + type.keyColumn +
                       u" LEFT JOIN wwl_main b ON b.bm = s.bm"_s + where;
    // The document number orders first, then DNo, then lineid, which is unique per line and so
    // makes the order total; lineid is also the row key.
    statement.orderBy = numberField + u", DNo, lineid"_s;
    statement.key = u"lineid"_s;
    return statement;
}

// The goods item's catalogue columns every report ends with.
QList<ReportColumn> catalogueColumns()
{
    // All of these are text except dtime, a date; they read from b, so they are null for a line
    // whose item is no longer catalogued.
    return {
        {u"bm2"_s, u"特性代码"_s, F::Text, u"b.bm2"_s},
        {u"tidai"_s, u"替代品"_s, F::Text, u"b.tidai"_s},
        {u"ck"_s, u"货品存放仓"_s, F::Text, u"b.ck"_s},
        {u"leibie"_s, u"货品类别"_s, F::Text, u"b.leibie"_s},
        {u"lb"_s, u"ABC类"_s, F::Text, u"b.lb"_s},
        {u"shchgsh"_s, u"生产厂商"_s, F::Text, u"b.shchgsh"_s},
        {u"user_name_bh"_s, u"创建人代码"_s, F::Text, u"b.user_name_bh"_s},
        {u"dtime"_s, u"创建时间"_s, F::Date, u"b.dtime"_s},
        {u"bz"_s, u"货品备注"_s, F::Text, u"b.bz"_s},
    };
}

// A detail report over one document type's lines.
struct DetailMember {
    QString windowClass;
    QString caption;
    QString code;
    // Looked up with documentType when the definition is built, which throws for an unknown key.
    QString typeKey;
    Party party = Party::None;
    QString partyLabel; // the name box's label
    bool needsBoth = false;
    // The titles of the document number (jhbh) and date (rq) columns.
    QString numberTitle, dateTitle;
    QString partyField, partyTitle, partyColumn; // the party's name in the result
    QString quantityTitle = u"数量"_s;
    QString warehouseTitle = u"仓库名称"_s;
    // Names the amount column in the result and in the footer's sums; supplier members use HJje.
    QString amountField = u"jejs"_s;
    QString rateColumn; // the amount is rate × price × quantity when set
    // Columns beyond the common set, with their titles where the member has its own.
    QList<std::pair<QString, QString>> extras;
    QString exportCaption = u"导出资料"_s;
};

// The member's own columns as the statement selects them: header columns from t, line columns from s.
ReportColumn extraColumn(const QString &field, const QString &title)
{
    // The only fields a member may list as extras, each with its default title and its expression
    // on t or s.
    static const QHash<QString, ReportColumn> known = {
        {u"zt"_s, {u"zt"_s, u"状态"_s, F::Text, u"t.zt"_s}},
        {u"JianDanRQ"_s, {u"JianDanRQ"_s, u"建单日期"_s, F::Stamp, u"t.JianDanRQ"_s}},
        {u"bbcnname"_s, {u"bbcnname"_s, u"币别"_s, F::Text, u"t.bbcnname"_s}},
        {u"bbru"_s, {u"bbru"_s, u"汇率"_s, F::Number, u"t.bbru"_s}},
        {u"bbchu"_s, {u"bbchu"_s, u"汇率"_s, F::Number, u"t.bbchu"_s}},
        {u"shchdanhao"_s, {u"shchdanhao"_s, u"生产单号"_s, F::Text, u"s.shchdanhao"_s}},
        {u"cshang_dh"_s, {u"cshang_dh"_s, u"厂商单号"_s, F::Text, u"t.cshang_dh"_s}},
        {u"HKPONO"_s, {u"HKPONO"_s, u"其它单号"_s, F::Text, u"t.HKPONO"_s}},
        {u"zrdh"_s, {u"zrdh"_s, u"转入单号"_s, F::Text, u"t.zrdh"_s}},
        {u"sblv"_s, {u"sblv"_s, u"税别(%)"_s, F::Number, u"t.sblv"_s}},
        {u"Falt"_s, {u"Falt"_s, u"Falt"_s, F::Text, u"t.Falt"_s}},
        {u"fkbz"_s, {u"fkbz"_s, u"付款方式"_s, F::Text, u"t.fkbz"_s}},
        {u"shbz"_s, {u"shbz"_s, u"交货方式"_s, F::Text, u"t.shbz"_s}},
        {u"DinJin"_s, {u"DinJin"_s, u"预交订金"_s, F::Money, u"t.DinJin"_s}},
    };
    const auto it = known.constFind(field);
    // An unlisted extra is raised as logic_error while the definition is built, so it surfaces at
    // the first all() call.
    if (it == known.constEnd())
        throw std::logic_error("report column without a description: " + field.toStdString());
    ReportColumn column = *it;
    // An empty title keeps the default: the sales report's cshang_dh shows "客户单号" instead of
    // "厂商单号".
    if (!title.isEmpty())
        column.title = title;
    return column;
}

ReportDefinition detail(const DetailMember &m)
{
    const DocumentType &type = documentType(m.typeKey);
    // Extras are keyed by field, so the order a member lists them in does not matter; each
    // column's position comes from the extra() calls below. A field listed twice keeps its last
    // title.
    QHash<QString, ReportColumn> extras;
    for (const auto &[field, title] : m.extras)
        extras.insert(field, extraColumn(field, title));
    // Adds the field's column only when the member listed it; an unlisted field leaves no gap.
    const auto extra = [&](const QString &field, QList<ReportColumn> &into) {
        if (const auto it = extras.constFind(field); it != extras.constEnd())
            into << *it;
    };

    // With a rate, e.g. rate 7, price 2, quantity 10, the amount is 7 × 2 × 10 = 140; without a
    // rate it is 2 × 10 = 20.
    const QString amount =
        m.rateColumn.isEmpty() ? u"s.shl * s.jj"_s : u"t."_s + m.rateColumn + u" * s.jj * s.shl"_s;
    QList<ReportColumn> c;
    // zf comes first; it is also the void field that draws a "Y" row red.
    c << ReportColumn{u"zf"_s, u"作废否"_s, F::Text, u"t.zf"_s};
    extra(u"zt"_s, c);
    // The number column is always named jhbh, whatever the type's key column is called, so the
    // footer and the order can name it the same way in every member.
    c << ReportColumn{u"jhbh"_s, m.numberTitle, F::Text, u"t."_s + type.keyColumn}
      << ReportColumn{u"rq"_s, m.dateTitle, F::Date, u"t.rq"_s};
    extra(u"JianDanRQ"_s, c);
    // partyField and partyColumn give the name shown in the result; the filter compares a
    // different column, party.column.
    c << ReportColumn{m.partyField, m.partyTitle, F::Text, u"t."_s + m.partyColumn}
      << ReportColumn{u"bm"_s, u"货品编码"_s, F::Text, u"s.bm"_s}
      << ReportColumn{u"mcxh"_s, u"货品名称"_s, F::Text, u"s.mcxh"_s}
      << ReportColumn{u"gg"_s, u"货品规格"_s, F::Text, u"s.gg"_s};
    for (const QString &field : {u"bbcnname"_s, u"bbru"_s, u"bbchu"_s})
        extra(field, c);
    c << ReportColumn{u"dw"_s, u"单位"_s, F::Text, u"s.dw"_s};
    extra(u"shchdanhao"_s, c);
    c << ReportColumn{u"shl"_s, m.quantityTitle, F::Quantity, u"s.shl"_s}
      << ReportColumn{u"jj"_s, u"单价"_s, F::Price, u"s.jj"_s}
      << ReportColumn{m.amountField, u"金额"_s, F::Money, amount}
      << ReportColumn{u"yqdh"_s, u"原始单号"_s, F::Text, u"t.yqdh"_s}
      << ReportColumn{u"TopCk"_s, m.warehouseTitle, F::Text, u"t.ck"_s};
    for (const QString &field : {u"cshang_dh"_s, u"HKPONO"_s, u"zrdh"_s, u"sblv"_s, u"Falt"_s})
        extra(field, c);
    c << ReportColumn{u"jbrName"_s, u"经办人"_s, F::Text, u"t.Jbr"_s}
      << ReportColumn{u"MzdrName"_s, u"制单人"_s, F::Text, u"t.Zdr"_s}
      << ReportColumn{u"Topbz"_s, u"备注(Top)"_s, F::Text, u"t.bz"_s}
      << ReportColumn{u"Mainbz"_s, u"备注(Main)"_s, F::Text, u"s.bz"_s};
    // The catalogue columns follow, and after them any of fkbz, shbz and DinJin that the member
    // listed.
    c << catalogueColumns();
    for (const QString &field : {u"fkbz"_s, u"shbz"_s, u"DinJin"_s})
        extra(field, c);

    ReportDefinition r;
    r.code = m.code;
    r.caption = m.caption;
    r.windowClass = m.windowClass;
    r.party.kind = m.party;
    r.party.label = m.partyLabel;
    r.party.needsBoth = m.needsBoth;
    // Departments are picked with GetBuMen and filtered on bm_bh; every other kind is picked with
    // GetGYSName and filtered on gy_bh.
    if (m.party == Party::Department) {
        r.party.pickKey = lookupnames::GetBuMen.toString();
        r.party.column = u"bm_bh"_s;
    } else {
        r.party.pickKey = lookupnames::GetGYSName.toString();
        r.party.column = u"gy_bh"_s;
    }
    r.columns = c;
    // Footer: the count label goes under jhbh and the row count under rq; sums go under quantity,
    // price and amount.
    r.countTextField = u"jhbh"_s;
    r.rowCountField = u"rq"_s;
    r.sumFields = {u"shl"_s, u"jj"_s, m.amountField};
    r.voidField = u"zf"_s;
    r.exportCaption = m.exportCaption;
    // The lambda holds copies of the columns and the party but refers to the document type by
    // reference.
    const PartyFilter party = r.party;
    r.statement = [&type, c, party](const ReportValues &values, db::Engine engine) {
        return lineStatement(type, c, u"jhbh"_s, party, values, engine);
    };
    return r;
}

DetailMember member(const QString &windowClass, const QString &caption, const QString &code,
                    const QString &typeKey)
{
    // Only identity fields are set; everything else keeps the DetailMember defaults until a role
    // lambda or the caller sets it.
    DetailMember m;
    m.windowClass = windowClass;
    m.caption = caption;
    m.code = code;
    m.typeKey = typeKey;
    return m;
}

QList<DetailMember> detailMembers()
{
    // Suppliers need name and code together, name the amount HJje and weigh it by the header's
    // bbru.
    const auto supplier = [](DetailMember m) {
        m.party = Party::Partner;
        m.partyLabel = u"厂商名称"_s;
        m.needsBoth = true;
        m.partyField = u"GysName"_s;
        m.partyTitle = u"供应商名称"_s;
        m.partyColumn = u"GysName"_s;
        m.rateColumn = u"bbru"_s;
        m.amountField = u"HJje"_s;
        return m;
    };
    // Customers filter on a typed name alone, keep the amount field jejs and weigh it by bbchu.
    const auto customer = [](DetailMember m) {
        m.party = Party::Partner;
        m.partyLabel = u"客户名称"_s;
        m.partyField = u"gy_name"_s;
        m.partyTitle = u"客户名称"_s;
        m.partyColumn = u"gy_name"_s;
        m.rateColumn = u"bbchu"_s;
        return m;
    };
    // Processors have no rate column, so their amount is quantity × price; the name is shown as
    // GysName but read from gy_name.
    const auto processor = [](DetailMember m) {
        m.party = Party::Partner;
        m.partyLabel = u"供应厂商"_s;
        m.partyField = u"GysName"_s;
        m.partyTitle = u"供应厂商"_s;
        m.partyColumn = u"gy_name"_s;
        return m;
    };
    // Departments filter by their numeric identity and show the header's bm_name.
    const auto department = [](DetailMember m) {
        m.party = Party::Department;
        m.partyLabel = u"部门名称"_s;
        m.partyField = u"bmName"_s;
        m.partyTitle = u"部门名称"_s;
        m.partyColumn = u"bm_name"_s;
        return m;
    };
    using E = QList<std::pair<QString, QString>>;
    // The role is applied first, then the member's titles; the extras list decides which extra
    // columns appear, not where.
    DetailMember jhd = supplier(member(u"Twms_jhd1"_s, u"进货单明细表"_s, u"7000"_s, u"jhd"_s));
    jhd.numberTitle = u"进货单号"_s;
    jhd.dateTitle = u"进货日期"_s;
    jhd.quantityTitle = u"进货数量"_s;
    jhd.warehouseTitle = u"进货仓库"_s;
    jhd.extras = E{{u"HKPONO"_s, {}}, {u"cshang_dh"_s, {}}, {u"bbcnname"_s, {}}, {u"bbru"_s, {}},
                   {u"shbz"_s, {}},   {u"fkbz"_s, {}},      {u"DinJin"_s, {}}};
    jhd.exportCaption = u"导出Excel"_s;

    DetailMember thd = supplier(member(u"Twms_thd"_s, u"退货单明细表"_s, u"7001"_s, u"thd"_s));
    thd.numberTitle = u"退货单号"_s;
    thd.dateTitle = u"退货日期"_s;
    thd.quantityTitle = u"退货数量"_s;
    thd.warehouseTitle = u"退货仓库"_s;
    thd.extras = E{{u"zrdh"_s, {}}, {u"sblv"_s, {}}, {u"bbcnname"_s, {}},
                   {u"bbru"_s, {}}, {u"shbz"_s, {}}, {u"fkbz"_s, {}}};

    // The sales report retitles cshang_dh as the customer's number.
    DetailMember xsd = customer(member(u"Twms_xsd"_s, u"销售单明细表"_s, u"7030"_s, u"xsd"_s));
    xsd.numberTitle = u"销售单号"_s;
    xsd.dateTitle = u"销售日期"_s;
    xsd.quantityTitle = u"销售数量"_s;
    xsd.extras =
        E{{u"JianDanRQ"_s, {}},  {u"bbcnname"_s, {}}, {u"bbchu"_s, {}}, {u"cshang_dh"_s, u"客户单号"_s},
          {u"shchdanhao"_s, {}}, {u"shbz"_s, {}},     {u"fkbz"_s, {}},  {u"DinJin"_s, {}}};

    DetailMember xsthd = customer(member(u"Twms_xsthd"_s, u"退回单明细表"_s, u"7031"_s, u"xsthd"_s));
    xsthd.numberTitle = u"退回单号"_s;
    xsthd.dateTitle = u"退回日期"_s;
    xsthd.quantityTitle = u"退回数量"_s;
    xsthd.extras = E{{u"JianDanRQ"_s, {}}, {u"bbcnname"_s, {}}, {u"bbchu"_s, {}},
                     {u"shbz"_s, {}},      {u"fkbz"_s, {}},     {u"DinJin"_s, {}}};

    DetailMember chuku = processor(member(u"Twms_chuku"_s, u"外发加工出库单明细表"_s, u"7050"_s, u"chuku"_s));
    chuku.numberTitle = u"单据编号"_s;
    chuku.dateTitle = u"日期"_s;
    chuku.extras = E{{u"JianDanRQ"_s, {}}};

    DetailMember ruku = processor(member(u"Twms_ruku"_s, u"外发加工入库单明细表"_s, u"7051"_s, u"ruku"_s));
    ruku.numberTitle = u"单据编号"_s;
    ruku.dateTitle = u"日期"_s;
    ruku.extras = E{{u"JianDanRQ"_s, {}}, {u"Falt"_s, {}}, {u"zt"_s, {}}};

    DetailMember lld = department(member(u"Twms_lld"_s, u"领料单明细表"_s, u"7060"_s, u"lld"_s));
    lld.numberTitle = u"领料单号"_s;
    lld.dateTitle = u"领料日期"_s;
    lld.quantityTitle = u"实发数量"_s;
    lld.extras = E{{u"JianDanRQ"_s, {}}};

    DetailMember tld = department(member(u"Twms_tld"_s, u"退料单明细表"_s, u"7061"_s, u"tld"_s));
    tld.numberTitle = u"退料单号"_s;
    tld.dateTitle = u"退料日期"_s;

    DetailMember jcd = department(member(u"Twms_jcd"_s, u"产品入库单明细表"_s, u"7080"_s, u"jcd"_s));
    jcd.numberTitle = u"交仓单号"_s;
    jcd.dateTitle = u"交仓日期"_s;
    jcd.extras = E{{u"shchdanhao"_s, {}}};

    DetailMember jiechu = department(member(u"Twms_jiechu"_s, u"借出单明细表"_s, u"7100"_s, u"jiechu"_s));
    jiechu.numberTitle = u"单号"_s;
    jiechu.dateTitle = u"日期"_s;
    jiechu.extras = E{{u"JianDanRQ"_s, {}}};

    DetailMember hairu = department(member(u"Twms_hairu"_s, u"还入单明细表"_s, u"7101"_s, u"hairu"_s));
    hairu.numberTitle = u"单号"_s;
    hairu.dateTitle = u"日期"_s;
    hairu.extras = E{{u"JianDanRQ"_s, {}}};

    // The escaped backslash leaves a single backslash in the caption.
    DetailMember cfd = department(member(u"Twms_cfd"_s, u"次品\\废品单明细表"_s, u"7150"_s, u"cfd"_s));
    cfd.numberTitle = u"单号"_s;
    cfd.dateTitle = u"日期"_s;

    // This order is the order these reports take at the start of all().
    return {jhd, thd, xsd, xsthd, chuku, ruku, lld, tld, jcd, jiechu, hairu, cfd};
}

// The stocktaking sheet detail: every line of the sheets of the period; the difference is book
// minus counted.
ReportDefinition sheetDetail()
{
    // Sheet lines carry book and counted quantities; the difference is computed in SQL, e.g. book
    // 10, counted 8 gives 2.
    const DocumentType &type = documentType(u"pdzy"_s);
    QList<ReportColumn> c{
        {u"zf"_s, u"作废否"_s, F::Text, u"t.zf"_s},
        {u"pddh"_s, u"盘点单号"_s, F::Text, u"t.pddh"_s},
        {u"rq"_s, u"盘点日期"_s, F::Date, u"t.rq"_s},
        {u"JSDate"_s, u"截止日期"_s, F::Date, u"t.JSDate"_s},
        {u"pdr"_s, u"盘点人"_s, F::Text, u"t.pdr"_s},
        {u"MainCk"_s, u"仓库名称"_s, F::Text, u"s.ck"_s},
        {u"bm"_s, u"货品编码"_s, F::Text, u"s.bm"_s},
        {u"mcxh"_s, u"货品名称"_s, F::Text, u"s.mcxh"_s},
        {u"gg"_s, u"货品规格"_s, F::Text, u"s.gg"_s},
        {u"dw"_s, u"单位"_s, F::Text, u"s.dw"_s},
        {u"kushl"_s, u"帐本数量"_s, F::Quantity, u"s.kushl"_s},
        {u"pdshl"_s, u"实盘数量"_s, F::Quantity, u"s.pdshl"_s},
        {u"cyshl"_s, u"差异数"_s, F::Quantity, u"s.kushl - s.pdshl"_s},
        {u"Mainpdr"_s, u"盘点人(Main)"_s, F::Text, u"s.pdr"_s},
        {u"Mainbz"_s, u"备注(Main)"_s, F::Text, u"s.bz"_s},
        {u"zt"_s, u"审核否"_s, F::Text, u"t.zt"_s},
        {u"MzdrName"_s, u"制单人"_s, F::Text, u"t.zdr"_s},
        {u"JianDanRQ"_s, u"建单日期"_s, F::Stamp, u"t.JianDanRQ"_s},
        {u"Topbz"_s, u"备注(Top)"_s, F::Text, u"t.bz"_s},
    };
    c << catalogueColumns();

    ReportDefinition r;
    r.code = u"300602"_s;
    r.caption = u"盘点单明细表"_s;
    r.windowClass = u"TwmsPanDianView"_s;
    r.columns = c;
    r.countTextField = u"pddh"_s;
    r.rowCountField = u"rq"_s;
    r.sumFields = {u"kushl"_s, u"pdshl"_s, u"cyshl"_s};
    r.voidField = u"zf"_s;
    r.previewCaption = u"&A 打印预览 "_s;
    // The columns hold no price or money, and the preview asks for no price rights.
    r.previewNeedsPriceRights = false;
    r.statement = [&type, c](const ReportValues &values, db::Engine engine) {
        // The default PartyFilter has kind None, so only the period and the void filters apply;
        // rows order by sheet number.
        return lineStatement(type, c, u"pddh"_s, {}, values, engine);
    };
    return r;
}

// The adjustment detail: the lines of the adjustment-up or the adjustment-down documents.
ReportDefinition adjustmentDetail()
{
    // The default titles are the adjustment-up ones; the second choice retitles jhbh and rq.
    QList<ReportColumn> c{
        {u"zf"_s, u"作废否"_s, F::Text, u"t.zf"_s},
        {u"zt"_s, u"审核否"_s, F::Text, u"t.zt"_s},
        {u"jhbh"_s, u"调增单号"_s, F::Text, u"t.jhbh"_s},
        {u"rq"_s, u"调增日期"_s, F::Date, u"t.rq"_s},
        {u"pddh"_s, u"盘点单号"_s, F::Text, u"t.pddh"_s},
        {u"dzyy"_s, u"调整原因"_s, F::Text, u"t.dzyy"_s},
        {u"bm"_s, u"货品编码"_s, F::Text, u"s.bm"_s},
        {u"mcxh"_s, u"货品名称"_s, F::Text, u"s.mcxh"_s},
        {u"gg"_s, u"货品规格"_s, F::Text, u"s.gg"_s},
        {u"dw"_s, u"单位"_s, F::Text, u"s.dw"_s},
        {u"shl"_s, u"数量"_s, F::Quantity, u"s.shl"_s},
        {u"MainCk"_s, u"盘点仓库"_s, F::Text, u"s.ck"_s},
        {u"Mainbz"_s, u"备注(Main)"_s, F::Text, u"s.bz"_s},
        {u"pdr"_s, u"盘点人"_s, F::Text, u"t.pdr"_s},
        {u"MzdrName"_s, u"制单人"_s, F::Text, u"t.Zdr"_s},
        {u"JianDanRQ"_s, u"建单日期"_s, F::Stamp, u"t.JianDanRQ"_s},
        {u"Topbz"_s, u"备注(Top)"_s, F::Text, u"t.bz"_s},
    };
    c << catalogueColumns();

    ReportDefinition r;
    r.code = u"300701"_s;
    r.caption = u"调增\\调减单明细表"_s;
    r.windowClass = u"Twmsdzddjd"_s;
    r.columns = c;
    // Each choice's key names the document type the run reads; the first choice, dzd, is ticked at
    // first.
    r.choices = {
        {u"调增单报表"_s, u"dzd"_s, {{u"jhbh"_s, u"调增单号"_s}, {u"rq"_s, u"调增日期"_s}}},
        {u"调减单报表"_s, u"djd"_s, {{u"jhbh"_s, u"调减单号"_s}, {u"rq"_s, u"调减日期"_s}}},
    };
    r.countTextField = u"jhbh"_s;
    r.rowCountField = u"rq"_s;
    r.sumFields = {u"shl"_s};
    r.voidField = u"zf"_s;
    r.previewCaption = u"&A 打印预览 "_s;
    r.previewNeedsPriceRights = false;
    const QList<ReportChoice> choices = r.choices;
    r.statement = [c, choices](const ReportValues &values, db::Engine engine) {
        // An out-of-range choice falls back to the first: choice 5 reads dzd, matching columnsFor,
        // which then keeps the default adjustment-up titles.
        const int choice = values.choice >= 0 && values.choice < choices.size() ? values.choice : 0;
        // The document type is looked up at each run, and an unknown key throws logic_error there.
        return lineStatement(documentType(choices.at(choice).key), c, u"jhbh"_s, {}, values, engine);
    };
    return r;
}

} // namespace

const DocumentType &documentType(const QString &key)
{
    // Throwing instead of returning null makes a definition over a bad key fail when it is built,
    // never at the point where it is used.
    const DocumentType *type = DocumentTypes::find(key);
    if (!type)
        throw std::logic_error("report over an unknown document type: " + key.toStdString());
    return *type;
}

const std::vector<ReportDefinition> &ReportDefinitions::all()
{
    // The static local is initialised once, at the first call; a logic_error thrown while building
    // propagates to that caller.
    static const std::vector<ReportDefinition> list = [] {
        std::vector<ReportDefinition> reports;
        for (const DetailMember &member : detailMembers())
            reports.push_back(detail(member));
        reports.push_back(sheetDetail());
        reports.push_back(adjustmentDetail());
        // Stock and summary definitions are moved in after the line-based reports.
        for (ReportDefinition &report : stockReports())
            reports.push_back(std::move(report));
        for (ReportDefinition &report : summaryReports())
            reports.push_back(std::move(report));
        return reports;
    }();
    return list;
}

const ReportDefinition *ReportDefinitions::findByCode(QStringView code)
{
    // A linear search in list order: the first report with that code wins, and the result is null
    // when none matches.
    for (const ReportDefinition &report : all())
        if (report.code == code)
            return &report;
    return nullptr;
}

const ReportDefinition *ReportDefinitions::findByClass(QStringView windowClass)
{
    for (const ReportDefinition &report : all())
        if (report.windowClass == windowClass)
            return &report;
    return nullptr;
}

} // namespace zivo::reports
