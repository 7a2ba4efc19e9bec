#include "ReportFixture.h"
#include "core/reports/ReportDefinitions.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/MainMenu.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace zivo;
using reports::ReportDefinition;
using reports::ReportDefinitions;
using reports::ReportRun;
using reports::ReportValues;
using test::rowName;
namespace fixture = test::reports;

namespace {

// How a statistic's rows are made.
enum class Shape { ItemParty, Party, Item, Line };

// The local statistics: code, window class, shape, the main type, the returning type the
// fixture fills, and whether the report shows returns and net.
struct Local {
    const char *code;
    const char *windowClass;
    Shape shape;
    const char *mainType;
    const char *returns;
    bool showsReturns;
};

const QList<Local> &locals()
{
    static const QList<Local> list{
        {"7002", "Twms_jhd", Shape::ItemParty, "jhd", "thd", true},
        {"7032", "Twms_xtd", Shape::ItemParty, "xsd", "xsthd", true},
        {"7062", "Twms_ltd", Shape::ItemParty, "lld", "tld", true},
        {"7052", "Tw_chuku_ruku_tjb", Shape::ItemParty, "chuku", "ruku", true},
        {"7004", "Twgys_hzbiao", Shape::Party, "jhd", "thd", true},
        {"7034", "Twhzb_xtd", Shape::Party, "xsd", "xsthd", true},
        {"7064", "Twbm_hzb", Shape::Party, "lld", "tld", true},
        {"7086", "Twchpru_hzb", Shape::Party, "jcd", "", false},
        {"7081", "Tw_jcd_hzb", Shape::ItemParty, "jcd", "", false},
        {"7082", "Tw_jcd_hzb1", Shape::Item, "jcd", "", false},
        {"7063", "Tw_lld_tld_hzb", Shape::Item, "lld", "tld", true},
        {"7033", "Tw_xsd_xsthd_hzb", Shape::Item, "xsd", "xsthd", true},
        {"7005", "Tw_jhd_thd_hpchz", Shape::Item, "jhd", "thd", true},
        // The supplier detail lists receipt lines; the returns filled beside them stay out.
        {"7003", "Tw_jhd_thd_hzb", Shape::Line, "jhd", "thd", false},
    };
    return list;
}

// The product and loan statistics: code and window class.
const QList<std::pair<const char *, const char *>> &remotes()
{
    static const QList<std::pair<const char *, const char *>> list{
        {"7083", "Tw_chp_hz"},   {"7084", "Tw_chp_tj"},  {"7085", "Tw_xtj_hzb"},
        {"7102", "Twhzb_churu"}, {"7151", "Tw_cfd_hzb"},
    };
    return list;
}

const ReportDefinition &reportOf(const QString &code)
{
    const ReportDefinition *report = ReportDefinitions::findByCode(code);
    if (!report)
        qFatal("no report %s", qPrintable(code));
    return *report;
}

bool isDepartment(const QString &typeKey)
{
    return documents::DocumentTypes::find(typeKey)->party == documents::PartyKind::Department;
}

// The names the fixture's parties are known by.
void addParties(db::Database &db)
{
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc) VALUES (?, ?), (?, ?)"_s,
            {fixture::partnerCode1, fixture::partnerName1, fixture::partnerCode2, u"其他"_s});
    db.exec(u"INSERT INTO wwl_bm (bmid, bm) VALUES (?, ?), (?, ?)"_s,
            {fixture::department1, fixture::departmentName1, fixture::department2, u"仓务部"_s});
}

// The local fixture, for parties P1 and P2 of the main type:
//   main     I1 05-10 P1: HP001 2 at 3, HP002 1 at 5      I2 05-12 P1 voided: HP001 10
//            I3 05-15 P1 flag null: HP001 7                I4 05-31 P1: HP002 1 at 5
//            I5 06-01 P2: HP001 100 (after)                I6 04-30 P2: HP002 100 (before)
//   returns  R1 05-11 P1: HP001 5 at 3                     R2 05-13 P2: HP001 4 at 2
//            R3 05-14 P1 voided: HP002 1 at 5             R4 05-16 P1 flag null: HP002 1 at 5
//            R5 05-20 P1: HP009 2 at 1 (never in the main type)
//   another type beside them (purchases beside the sales, sales beside the purchases) with HPN.
void fillLocal(db::Database &db, const QString &mainType, const QString &returns)
{
    db::Transaction t(db);
    fixture::addGoods(db);
    addParties(db);
    using fixture::addDocument;
    addDocument(db, mainType, u"I1"_s, {2024, 5, 10}, u"N"_s, 1, {{u"HP001"_s, 2, 3}, {u"HP002"_s, 1, 5}});
    addDocument(db, mainType, u"I2"_s, {2024, 5, 12}, u"Y"_s, 1, {{u"HP001"_s, 10, 3}});
    addDocument(db, mainType, u"I3"_s, {2024, 5, 15}, QVariant(), 1, {{u"HP001"_s, 7, 3}});
    addDocument(db, mainType, u"I4"_s, fixture::periodTo, u"N"_s, 1, {{u"HP002"_s, 1, 5}});
    addDocument(db, mainType, u"I5"_s, {2024, 6, 1}, u"N"_s, 2, {{u"HP001"_s, 100, 1}});
    addDocument(db, mainType, u"I6"_s, {2024, 4, 30}, u"N"_s, 2, {{u"HP002"_s, 100, 1}});
    if (!returns.isEmpty()) {
        addDocument(db, returns, u"R1"_s, {2024, 5, 11}, u"N"_s, 1, {{u"HP001"_s, 5, 3}});
        addDocument(db, returns, u"R2"_s, {2024, 5, 13}, u"N"_s, 2, {{u"HP001"_s, 4, 2}});
        addDocument(db, returns, u"R3"_s, {2024, 5, 14}, u"Y"_s, 1, {{u"HP002"_s, 1, 5}});
        addDocument(db, returns, u"R4"_s, {2024, 5, 16}, QVariant(), 1, {{u"HP002"_s, 1, 5}});
        addDocument(db, returns, u"R5"_s, {2024, 5, 20}, u"N"_s, 1, {{u"HP009"_s, 2, 1}});
    }
    const QString other = mainType == u"jhd"_s || returns == u"jhd"_s ? u"xsd"_s : u"jhd"_s;
    addDocument(db, other, u"O1"_s, {2024, 5, 10}, u"N"_s, 1, {{u"HPN"_s, 50, 1}});
    t.commit();
}

QString text(const QVariant &value)
{
    if (value.isNull())
        return u"-"_s;
    bool isNumber = false;
    const double number = value.toString().toDouble(&isNumber);
    return isNumber ? QString::number(number) : value.toString();
}

// The rows as texts of the named fields the report has, in its column order, joined by "|".
QStringList render(const ReportDefinition &report, const QList<QVariantList> &rows, const QStringList &fields)
{
    QList<int> at;
    const QList<reports::ReportColumn> columns = report.columnsFor(0);
    for (int i = 0; i < columns.size(); ++i)
        if (fields.isEmpty() || fields.contains(columns.at(i).field))
            at << i;
    QStringList result;
    for (const QVariantList &row : rows) {
        QStringList cells;
        for (int i : at)
            cells << text(row.value(i));
        result << cells.join(u'|');
    }
    return result;
}

const QStringList figureFields{u"MBhao"_s, u"MName"_s, u"bm"_s,    u"jhbh"_s, u"JNShl"_s, u"JNje"_s,
                               u"TNShl"_s, u"TNje"_s,  u"HJShl"_s, u"HJJe"_s, u"shl"_s,   u"jj"_s};

// Who a run is limited to.
enum class Pick { Nobody, First, Second, TypedOnly };

// The rows the local fixture gives, as render() shows them.
QStringList expectedLocal(const Local &m, Pick pick)
{
    const bool department = isDepartment(QString::fromLatin1(m.mainType));
    const QString name = department ? fixture::departmentName1 : fixture::partnerName1;
    const QString code = department ? QString::number(fixture::department1) : fixture::partnerCode1;
    // P2 has no main lines in the period and a typed name without a pick names nobody.
    if (pick == Pick::Second || pick == Pick::TypedOnly)
        return {};
    const auto row = [&](const QStringList &head, const QStringList &mainLines, const QStringList &returned,
                         const QStringList &net) {
        return (head + mainLines + (m.showsReturns ? returned + net : QStringList())).join(u'|');
    };
    switch (m.shape) {
    case Shape::ItemParty:
        return {row({name, u"HP001"_s}, {u"2"_s, u"6"_s}, {u"5"_s, u"15"_s}, {u"-3"_s, u"-9"_s}),
                row({name, u"HP002"_s}, {u"2"_s, u"10"_s}, {u"-"_s, u"-"_s}, {u"2"_s, u"10"_s})};
    case Shape::Party:
        return {row({code, name}, {u"4"_s, u"16"_s}, {u"7"_s, u"17"_s}, {u"-3"_s, u"-1"_s})};
    case Shape::Item:
        // P2's return of HP001 counts only while no party is picked.
        if (pick == Pick::First)
            return {row({u"HP001"_s}, {u"2"_s, u"6"_s}, {u"5"_s, u"15"_s}, {u"-3"_s, u"-9"_s}),
                    row({u"HP002"_s}, {u"2"_s, u"10"_s}, {u"-"_s, u"-"_s}, {u"2"_s, u"10"_s})};
        return {row({u"HP001"_s}, {u"2"_s, u"6"_s}, {u"9"_s, u"23"_s}, {u"-7"_s, u"-17"_s}),
                row({u"HP002"_s}, {u"2"_s, u"10"_s}, {u"-"_s, u"-"_s}, {u"2"_s, u"10"_s})};
    case Shape::Line:
        return {(QStringList{name, u"I1"_s, u"HP001"_s, u"2"_s, u"3"_s, u"6"_s}).join(u'|'),
                (QStringList{name, u"I1"_s, u"HP002"_s, u"1"_s, u"5"_s, u"5"_s}).join(u'|'),
                (QStringList{name, u"I4"_s, u"HP002"_s, u"1"_s, u"5"_s, u"5"_s}).join(u'|')};
    }
    return {};
}

ReportValues inMay(const ReportDefinition &report)
{
    ReportValues values = report.defaults({2024, 5, 20});
    values.from = fixture::periodFrom;
    values.to = fixture::periodTo;
    return values;
}

// The product fixture: four goods, three of them finished products of two models.
//   PA1, PA2: M100 PCS, opening 10 and 5; PB: M200 PCS, opening 0; PC: M300 KG, raw material, 50
//   jcd     J1 05-05: PA1 20   J2 05-25: PA1 7   J3 04-10: PB 4   J4 05-06 voided: PA2 100
//   xsd     X1 05-10: PA2 8, PC 1                 xsthd T1 05-12: PA1 3
//   jiechu  L1 05-03 dept 1: PA1 6, je 60         L2 05-04 dept 2: PA1 2, je 20
//   hairu   H1 05-08 dept 1: PA1 4, je 44         H2 05-09 dept 1 voided: PA1 1, je 9
//   cfd     C1 05-07 dept 1: PA1 2, PA2 1         C2 05-17 dept 2: PA1 5   C3 05-18 dept 1 voided: PA1 9
void fillProducts(db::Database &db, bool withParties = true)
{
    db::Transaction t(db);
    if (withParties)
        addParties(db);
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, DW, hpsx, startnu) VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?), "_s
            u"(?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"_s,
            {u"PA1"_s, u"M100"_s, u"PCS"_s, u"制成品"_s, 10, u"PA2"_s, u"M100"_s, u"PCS"_s, u"制成品"_s, 5,
             u"PB"_s,  u"M200"_s, u"PCS"_s, u"制成品"_s, 0,  u"PC"_s,  u"M300"_s, u"KG"_s,  u"原材料"_s, 50});
    using fixture::addDocument;
    addDocument(db, u"jcd"_s, u"J1"_s, {2024, 5, 5}, u"N"_s, 1, {{u"PA1"_s, 20}});
    addDocument(db, u"jcd"_s, u"J2"_s, {2024, 5, 25}, u"N"_s, 1, {{u"PA1"_s, 7}});
    addDocument(db, u"jcd"_s, u"J3"_s, {2024, 4, 10}, u"N"_s, 1, {{u"PB"_s, 4}});
    addDocument(db, u"jcd"_s, u"J4"_s, {2024, 5, 6}, u"Y"_s, 1, {{u"PA2"_s, 100}});
    addDocument(db, u"xsd"_s, u"X1"_s, {2024, 5, 10}, u"N"_s, 1, {{u"PA2"_s, 8}, {u"PC"_s, 1}});
    addDocument(db, u"xsthd"_s, u"T1"_s, {2024, 5, 12}, u"N"_s, 1, {{u"PA1"_s, 3}});
    addDocument(db, u"jiechu"_s, u"L1"_s, {2024, 5, 3}, u"N"_s, 1, {{u"PA1"_s, 6}});
    addDocument(db, u"jiechu"_s, u"L2"_s, {2024, 5, 4}, u"N"_s, 2, {{u"PA1"_s, 2}});
    addDocument(db, u"hairu"_s, u"H1"_s, {2024, 5, 8}, u"N"_s, 1, {{u"PA1"_s, 4}});
    addDocument(db, u"hairu"_s, u"H2"_s, {2024, 5, 9}, u"Y"_s, 1, {{u"PA1"_s, 1}});
    // The loans' amounts are the lines' own je, not quantity × price.
    for (const auto &[table, number, amount] :
         {std::tuple{u"wwl_jiechu_main"_s, u"L1"_s, 60}, std::tuple{u"wwl_jiechu_main"_s, u"L2"_s, 20},
          std::tuple{u"wwl_hairu_main"_s, u"H1"_s, 44}, std::tuple{u"wwl_hairu_main"_s, u"H2"_s, 9}})
        db.exec(u"UPDATE "_s + table + u" SET je = ? WHERE jhbh = ?"_s, {amount, number});
    addDocument(db, u"cfd"_s, u"C1"_s, {2024, 5, 7}, u"N"_s, 1, {{u"PA1"_s, 2}, {u"PA2"_s, 1}});
    addDocument(db, u"cfd"_s, u"C2"_s, {2024, 5, 17}, u"N"_s, 2, {{u"PA1"_s, 5}});
    addDocument(db, u"cfd"_s, u"C3"_s, {2024, 5, 18}, u"Y"_s, 1, {{u"PA1"_s, 9}});
    t.commit();
}

} // namespace

class tst_SummaryReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each statistic is a report of its own window class, opened by its menu entry; the product and
    // loan statistics' entries stay hidden, print the grid alone and export to "file1".
    void everyStatisticHasItsWindowAndEntry_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("remote");
        for (const Local &m : locals())
            QTest::newRow(m.code) << QString::fromLatin1(m.code) << QString::fromLatin1(m.windowClass)
                                  << false;
        for (const auto &[code, windowClass] : remotes())
            QTest::newRow(code) << QString::fromLatin1(code) << QString::fromLatin1(windowClass) << true;
    }
    void everyStatisticHasItsWindowAndEntry()
    {
        QFETCH(QString, code);
        QFETCH(QString, windowClass);
        QFETCH(bool, remote);
        const ReportDefinition &report = reportOf(code);
        QCOMPARE(report.windowClass, windowClass);
        QCOMPARE(ReportDefinitions::findByClass(windowClass), &report);
        QList<const ui::MenuEntry *> entries;
        for (const ui::MenuEntry &entry : ui::mainMenuEntries())
            if (entry.codeText() == code)
                entries << &entry;
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->target, windowClass);
        QCOMPARE(entries.first()->hidden(), remote);

        QVERIFY(!report.voidToggle);
        QVERIFY(report.voidField.isEmpty());
        QCOMPARE(report.period, reports::PeriodDefault::WholeMonth);
        QCOMPARE(report.reportEnginePrint, !remote);
        QCOMPARE(report.exportName(), remote ? u"file1"_s : report.caption);
        QCOMPARE(report.gridDataset, u"明细表信息"_s);
        QCOMPARE(report.companyDataset, u"公司信息"_s);
        QCOMPARE(report.previewCaption, u"&A 打印预览(有预览) "_s);
        // The footer counts and sums every quantity and amount.
        QCOMPARE(report.countTextField, report.columns.first().field);
        QVERIFY(!report.sumFields.isEmpty());
        for (const reports::ReportColumn &column : report.columns)
            if (column.format == reports::FormatKind::Quantity || column.format == reports::FormatKind::Money)
                QVERIFY2(report.sumFields.contains(column.field), qPrintable(column.field));
    }

    // The supplier statistics, column by column.
    void supplierStatisticsColumns()
    {
        const ReportDefinition &report = reportOf(u"7002"_s);
        QCOMPARE(report.windowTitle(), u"供应商供货统计表(ID.7002)"_s);
        QStringList shown;
        for (const reports::ReportColumn &column : report.columns)
            shown << column.title + u" "_s + column.field;
        QCOMPARE(shown, (QStringList{u"供应商名称 MName"_s, u"货品编码 bm"_s, u"特性代码 bm2"_s,
                                     u"货品名称 mcxh"_s, u"单位 dw"_s, u"货品规格 gg"_s, u"进货数量 JNShl"_s,
                                     u"进货金额 JNje"_s, u"退货数量 TNShl"_s, u"退货金额 TNje"_s,
                                     u"合计数量 HJShl"_s, u"合计金额 HJJe"_s, u"货品存放仓 hpck"_s,
                                     u"货品类别 hplb"_s, u"ABC类 hpabc"_s}));
        QCOMPARE(report.sumFields,
                 (QStringList{u"JNShl"_s, u"JNje"_s, u"TNShl"_s, u"TNje"_s, u"HJShl"_s, u"HJJe"_s}));
        QCOMPARE(report.party.kind, reports::PartyFilter::Kind::Partner);
        QCOMPARE(report.party.column, u"gy_bh"_s);
    }

    // Every local statistic over the fixture: only the lines of documents flagged exactly "N" in
    // the period count; rows are what the main type holds, so a party or item with returns alone is none;
    // the net is the main lines less returns, below 0 where more came back; a picked party limits the main
    // lines and returns alike; another type's documents never count.
    void totalsTheMainLinesAndReturns_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("member");
        for (const QString &e : test::testEngines())
            for (int i = 0; i < locals().size(); ++i)
                QTest::newRow(rowName(e, locals().at(i).code)) << e << i;
    }
    void totalsTheMainLinesAndReturns()
    {
        QFETCH(QString, engine);
        QFETCH(int, member);
        const Local &m = locals().at(member);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillLocal(db, QString::fromLatin1(m.mainType), QString::fromLatin1(m.returns));
        const ReportDefinition &report = reportOf(QString::fromLatin1(m.code));
        const bool department = isDepartment(QString::fromLatin1(m.mainType));
        QCOMPARE(report.party.kind,
                 department ? reports::PartyFilter::Kind::Department : reports::PartyFilter::Kind::Partner);

        // Each pick's rows, named after the pick, so a difference shows which run gave it.
        QStringList got, expected;
        const auto add = [&](const QString &name, const ReportValues &values, Pick pick) {
            got << name + u": "_s +
                       render(report, ReportRun::rows(db, report, values), figureFields).join(u"; "_s);
            expected << name + u": "_s + expectedLocal(m, pick).join(u"; "_s);
        };
        ReportValues values = inMay(report);
        add(u"nobody"_s, values, Pick::Nobody);
        // The box "清除已作废数据" is not there: a run made as if it were unticked counts the same.
        values.clearVoided = false;
        add(u"nobody, voided wanted"_s, values, Pick::Nobody);

        values = inMay(report);
        values.partyName = department ? fixture::departmentName1 : fixture::partnerName1;
        values.partyCode = department ? QString::number(fixture::department1) : fixture::partnerCode1;
        add(u"first"_s, values, Pick::First);
        values.partyName = u"其他"_s;
        values.partyCode = department ? QString::number(fixture::department2) : fixture::partnerCode2;
        add(u"second"_s, values, Pick::Second);
        values.partyName = department ? fixture::departmentName1 : fixture::partnerName1;
        values.partyCode.clear();
        add(u"typed"_s, values, Pick::TypedOnly);
        QCOMPARE(got, expected);
    }

    // The item columns come from the catalogue, beside the figures of the item summaries.
    void itemColumnsFromTheCatalogue_data() { test::addEngineRows(); }
    void itemColumnsFromTheCatalogue()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillLocal(db, u"xsd"_s, u"xsthd"_s);
        const ReportDefinition &report = reportOf(u"7033"_s);
        QCOMPARE(render(report, ReportRun::rows(db, report, inMay(report)), {u"bm"_s, u"bm2"_s, u"mcxh"_s}),
                 (QStringList{u"HP001|F001|螺丝"_s, u"HP002|F002|螺母"_s}));
    }

    // The product and loan statistics over the product fixture.
    void productAndLoanStatistics_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("movedOnly");
        QTest::addColumn<QStringList>("rows");
        for (const QString &e : test::testEngines()) {
            // Up to the cut-off 05-20: the opening quantities of the model's products, April's
            // production, not J2 after it nor the voided J4; the raw material M300 is no product.
            QTest::newRow(rowName(e, "stock per model"))
                << e << u"7083"_s << QString() << false
                << QStringList{u"M100|PCS|15|20|8|3|30"_s, u"M200|PCS|0|4|0|0|4"_s};
            // May alone: M200 did not move, and the option leaves it out.
            QTest::newRow(rowName(e, "month per model"))
                << e << u"7084"_s << QString() << false
                << QStringList{u"M100|PCS|27|8|3|22"_s, u"M200|PCS|0|0|0|0"_s};
            QTest::newRow(rowName(e, "month per model, moved only"))
                << e << u"7084"_s << QString() << true << QStringList{u"M100|PCS|27|8|3|22"_s};
            QTest::newRow(rowName(e, "per item"))
                << e << u"7085"_s << QString() << false
                << QStringList{u"PA1|M100|-|PCS|27|0|3|30"_s, u"PA2|M100|-|PCS|0|8|0|-8"_s,
                               u"PC|M300|-|KG|0|1|0|-1"_s};
            QTest::newRow(rowName(e, "loans per department"))
                << e << u"7102"_s << QString() << false
                << QStringList{u"1001|装配部|6|60|4|44|2|16"_s, u"1002|仓务部|2|20|0|0|2|20"_s};
            QTest::newRow(rowName(e, "defects per department"))
                << e << u"7151"_s << QString() << false
                << QStringList{u"仓务部|PA1|M100|-|PCS|5"_s, u"装配部|PA1|M100|-|PCS|2"_s,
                               u"装配部|PA2|M100|-|PCS|1"_s};
            QTest::newRow(rowName(e, "defects of one department"))
                << e << u"7151"_s << fixture::departmentName1 << false
                << QStringList{u"装配部|PA1|M100|-|PCS|2"_s, u"装配部|PA2|M100|-|PCS|1"_s};
            // The name is compared whole.
            QTest::newRow(rowName(e, "defects of a part of a name"))
                << e << u"7151"_s << u"装配"_s << false << QStringList{};
        }
    }
    void productAndLoanStatistics()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(bool, movedOnly);
        QFETCH(QStringList, rows);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillProducts(db);
        const ReportDefinition &report = reportOf(code);
        ReportValues values = inMay(report);
        values.cutOff = {2024, 5, 20};
        values.partyName = typed;
        if (movedOnly)
            values.options << QString::fromUtf16(reports::options::movedOnly);
        // Departments' names sort by the engine's collation: the order is not what is compared.
        QStringList got = render(report, ReportRun::rows(db, report, values), {});
        got.sort();
        rows.sort();
        QCOMPARE(got, rows);
    }

    // The stock per model has a cut-off instead of a period, the month per model the option.
    void productStatisticsFilters()
    {
        const ReportDefinition &stock = reportOf(u"7083"_s);
        QVERIFY(stock.hasCutOff);
        QVERIFY(!stock.hasPeriod);
        const ReportDefinition &month = reportOf(u"7084"_s);
        QVERIFY(month.hasPeriod);
        QCOMPARE(month.options.size(), 1);
        QCOMPARE(month.options.first().caption, u"只要本月有动过的货品"_s);
        QCOMPARE(month.options.first().key, QString::fromUtf16(reports::options::movedOnly));
        const ReportDefinition &defects = reportOf(u"7151"_s);
        QCOMPARE(defects.party.kind, reports::PartyFilter::Kind::DepartmentName);
        QVERIFY(defects.party.pickKey.isEmpty());
    }

    // The grid pages by each statistic's key: no two rows share one, also where one item went to
    // two parties, and a run written out through the grid's source holds every row.
    void keysAreUnique_data() { test::addEngineRows(); }
    void keysAreUnique()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillLocal(db, u"lld"_s, u"tld"_s);
        fillProducts(db, false);
        for (const QString &type : {u"lld"_s, u"jhd"_s, u"jcd"_s})
            fixture::addDocument(db, type, u"K2"_s, {2024, 5, 21}, u"N"_s, 2, {{u"HP001"_s, 1, 1}});
        QTemporaryDir dir;
        for (const ReportDefinition &report : ReportDefinitions::all()) {
            if (report.gridDataset != u"明细表信息"_s)
                continue;
            const ReportValues values = inMay(report);
            const reports::ReportStatement statement = report.statement(values, db.engine());
            QVERIFY(!statement.key.isEmpty());
            const QString sql = u"SELECT COUNT(*) FROM (SELECT "_s + statement.key + u" FROM ("_s +
                                statement.select + u") r GROUP BY "_s + statement.key +
                                u" HAVING COUNT(*) > 1) d"_s;
            QVERIFY2(db.rows(sql, statement.values).value(0).value(0).toInt() == 0, qPrintable(report.code));

            // The grid's way through the result, by its keys, gives every row once.
            const QString path = dir.filePath(report.windowClass + u".csv"_s);
            QString error;
            QVERIFY2(ReportRun::writeCsv(db, report, values, path, &error), qPrintable(error));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const qsizetype lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts).size();
            QCOMPARE(lines, 1 + ReportRun::rows(db, report, values).size());
        }
    }
};

QTEST_MAIN(tst_SummaryReports)
#include "tst_summaryreports.moc"
