/*
 * Checks the report engine from its layout decisions to printed pages: how the automatic layout
 * picks datasets, columns, orientation and font, how layoutFor chooses between stored layout
 * files, and what renderToPdf and ReportPrinter::print write. Fixture helpers build item-model
 * tables; wideTable takes the first columns of a 33-column list whose values are generated from
 * the row number, so each row's document number is unique. Printed PDFs are read back through
 * PdfProbe, whose page texts come from pdftotext. The tests find rows, bands, page numbers and
 * sums by searching those page texts for values formatted by wideValue.
 */
#include "PdfProbe.h"
#include "ReportFixtures.h"
#include "core/outside/ReportEngine.h"
#include "core/outside/ReportRenderer.h"
#include "ui/outside/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using zivo::outside::LayoutOptions;
using zivo::outside::ReportColumn;
using zivo::outside::ReportDatasets;
using zivo::outside::ReportEngine;
using zivo::outside::ReportLayout;
using zivo::test::PdfProbe;
using zivo::ui::PrintTarget;
using zivo::ui::ReportPrinter;

namespace {

// One header row with a text, a date and a double value, used as the document's "TOP" dataset.
std::unique_ptr<QStandardItemModel> header()
{
    return zivo::test::makeTable({u"jhbh"_s, u"rq"_s, u"gy_bh"_s, u"HJje"_s},
                                 {u"单号"_s, u"日期"_s, u"供应商编码"_s, u"合计金额"_s},
                                 {{u"JH24050007"_s, QDate(2024, 5, 1), u"G001"_s, 99.5}});
}

// Row r holds xh r+1, bm "A" plus r padded to four digits, a name, shl r+0.5, jj 2.25, je their
// product and sl 0.13; for r = 2 that is 3, "A0002", 2.5, 2.25, 5.625 and 0.13.
std::unique_ptr<QStandardItemModel> lines(int rows)
{
    QList<QVariantList> data;
    for (int r = 0; r < rows; ++r)
        data.append({r + 1, u"A%1"_s.arg(r, 4, 10, QLatin1Char('0')), u"螺丝钉 M%1"_s.arg(r), r + 0.5, 2.25,
                     (r + 0.5) * 2.25, 0.13});
    return zivo::test::makeTable(
        {u"xh"_s, u"bm"_s, u"mc"_s, u"shl"_s, u"jj"_s, u"je"_s, u"sl"_s},
        {u"序号"_s, u"货品编码"_s, u"货品名称"_s, u"数量"_s, u"单价"_s, u"金额"_s, u"税率"_s}, data);
}

// A one-row record; the automatic layout is expected to print its "comp" field as the company.
std::unique_ptr<QStandardItemModel> company()
{
    return zivo::test::makeTable({u"id"_s, u"comp"_s}, {u"编号"_s, u"公司名称"_s}, {{1, u"示例工厂"_s}});
}

// The columns of a wide detail report, as the document detail reports print them: codes, dates,
// quantities and amounts, names and remarks.
struct WideColumn {
    // The field name a layout refers to; title becomes the column's header text.
    QString field;
    QString title;
    // Produces the cell of row r, so any row can be generated without storing the table.
    std::function<QVariant(int)> value;
};

QString padded(int n, int digits)
{
    // Zero-pads to the given width: padded(7, 4) gives "0007".
    return u"%1"_s.arg(n, digits, 10, QLatin1Char('0'));
}

const QList<WideColumn> &wideColumns()
{
    // Built once on first use; wideTable takes a prefix of this order, so the first columns of a
    // narrower table are always the same ones.
    static const QList<WideColumn> columns = {
        {u"djbh"_s, u"单据编号"_s, [](int r) { return QVariant(u"JH2412"_s + padded(r, 4)); }},
        {u"rq"_s, u"日期"_s, [](int r) { return QVariant(QDate(2024, 12, 1).addDays(r % 28)); }},
        {u"gys_bm"_s, u"供应商编码"_s, [](int r) { return QVariant(u"G"_s + padded(r % 50, 3)); }},
        {u"gys_mc"_s, u"供应商名称"_s, [](int) { return QVariant(u"苏州精工五金有限公司"_s); }},
        {u"bm"_s, u"货品编码"_s, [](int r) { return QVariant(u"A"_s + padded(r, 5)); }},
        {u"mc"_s, u"货品名称"_s, [](int r) { return QVariant(u"内六角螺钉 M%1"_s.arg(r % 20 + 3)); }},
        {u"gg"_s, u"规格型号"_s, [](int r) { return QVariant(u"M8×%1mm"_s.arg((r % 5 + 1) * 10)); }},
        {u"dw"_s, u"单位"_s, [](int) { return QVariant(u"个"_s); }},
        {u"shl"_s, u"数量"_s, [](int r) { return QVariant(r + 0.5); }},
        {u"jj"_s, u"单价"_s, [](int) { return QVariant(2.25); }},
        {u"je"_s, u"金额"_s, [](int r) { return QVariant((r + 0.5) * 2.25); }},
        {u"sl"_s, u"税率"_s, [](int) { return QVariant(0.13); }},
        {u"hsje"_s, u"含税金额"_s, [](int r) { return QVariant((r + 0.5) * 2.25 * 1.13); }},
        {u"ck"_s, u"仓库"_s, [](int) { return QVariant(u"原料一号仓库"_s); }},
        {u"bmmc"_s, u"部门"_s, [](int) { return QVariant(u"生产部"_s); }},
        {u"jsr"_s, u"经手人"_s, [](int) { return QVariant(u"张三"_s); }},
        {u"zdr"_s, u"制单人"_s, [](int) { return QVariant(u"李四"_s); }},
        {u"shr"_s, u"审核人"_s, [](int) { return QVariant(u"王五"_s); }},
        {u"shrq"_s, u"审核日期"_s, [](int r) { return QVariant(QDate(2025, 1, 2).addDays(r % 30)); }},
        {u"ph"_s, u"批号"_s, [](int r) { return QVariant(u"PH2412"_s + padded(r, 4)); }},
        {u"ddh"_s, u"订单号"_s, [](int r) { return QVariant(u"DD2411"_s + padded(r, 4)); }},
        {u"fph"_s, u"发票号"_s, [](int r) { return QVariant(u"FP"_s + padded(r + 12345, 8)); }},
        {u"htbh"_s, u"合同编号"_s, [](int r) { return QVariant(u"HT-2024-"_s + padded(r % 100, 3)); }},
        {u"ydh"_s, u"运单号"_s, [](int r) { return QVariant(u"SF"_s + padded(r + 4567000, 10)); }},
        {u"js"_s, u"件数"_s, [](int r) { return QVariant(r % 7 + 1); }},
        {u"mz"_s, u"毛重"_s, [](int r) { return QVariant((r % 9 + 1) * 1.5); }},
        {u"jz"_s, u"净重"_s, [](int r) { return QVariant((r % 9 + 1) * 1.25); }},
        {u"cd"_s, u"产地"_s, [](int) { return QVariant(u"江苏苏州"_s); }},
        {u"ys"_s, u"颜色"_s, [](int) { return QVariant(u"银白"_s); }},
        {u"dengji"_s, u"等级"_s, [](int) { return QVariant(u"一等品"_s); }},
        {u"bzfs"_s, u"包装"_s, [](int) { return QVariant(u"纸箱"_s); }},
        {u"yt"_s, u"用途"_s, [](int r) { return QVariant(u"装配线%1号工位"_s.arg(r % 9 + 1)); }},
        {u"bz"_s, u"备注"_s,
         [](int r) {
             // Only rows 0, 3, 6 and so on get a remark; the others hold an empty value.
             return r % 3 ? QVariant() : QVariant(u"到货时外包装有轻微破损，已与供应商确认并记录"_s);
         }},
    };
    return columns;
}

// The first `columns` columns of the wide report, `rows` rows; after a void flag ("N" or "Y") when
// voidFlag is set, as the detail reports put it first.
std::unique_ptr<QStandardItemModel> wideTable(int rows, int columns, bool voidFlag = false)
{
    // columns may not exceed 33, the length of wideColumns, since at() is used for every index.
    QStringList fields;
    QStringList titles;
    if (voidFlag) {
        fields << u"zf"_s;
        titles << u"作废"_s;
    }
    for (int c = 0; c < columns; ++c) {
        fields << wideColumns().at(c).field;
        titles << wideColumns().at(c).title;
    }
    QList<QVariantList> data;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        if (voidFlag)
            row << (r % 10 == 9 ? u"Y"_s : u"N"_s);
        for (int c = 0; c < columns; ++c)
            row << wideColumns().at(c).value(r);
        data << row;
    }
    return zivo::test::makeTable(fields, titles, data);
}

// A value of the wide report as printed: dates as yyyy-MM-dd, fractions with two decimals.
QString wideValue(const QStandardItemModel *table, int row, const QString &field)
{
    // Finds the column whose horizontal header data under Qt::UserRole is the field, then formats
    // the cell as it should print: shl of row 3 is 3.5 and gives "3.50", a date gives yyyy-MM-dd,
    // and an int such as js gives "3" unchanged.
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->headerData(c, Qt::Horizontal, Qt::UserRole).toString() != field)
            continue;
        const QVariant value = table->index(row, c).data();
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(u"yyyy-MM-dd"_s);
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'f', 2);
        return value.toString();
    }
    // A field not in the table is a fault in the test itself, so the run stops.
    qFatal("no such fixture column");
}

// Pages of a PDF written from the automatic layout of a report window's datasets.
struct PrintedReport {
    ReportLayout layout;
    QStringList pages;
};

// Renders the automatic layout of the table as "TOP" plus the company record; on a render failure
// the pages stay empty, which the callers check first. A page count differing from the renderer's
// is only warned about, so the page checks that follow still run and show where.
PrintedReport printAutomatic(QStandardItemModel *table, QStandardItemModel *company, const QString &path)
{
    PrintedReport printed;
    const ReportDatasets datasets{{u"TOP"_s, table}, {u"OtherDanJuNameComp"_s, company}};
    printed.layout = ReportEngine::automaticLayout(datasets, u"采购进货明细表"_s);
    QString error;
    int pages = 0;
    if (!ReportEngine::renderToPdf(printed.layout, datasets, path, &error, &pages)) {
        qWarning("%s", qPrintable(error));
        return printed;
    }
    printed.pages = PdfProbe::pageTexts(path);
    if (printed.pages.size() != pages)
        qWarning("pdftotext read %d pages of %d", int(printed.pages.size()), pages);
    return printed;
}

// The text without its spaces: pdftotext drops or doubles the narrow spaces of small print.
QString compact(QString text)
{
    // Removes every whitespace character, so titles and page numbers compare whole however
    // pdftotext spaced them.
    return text.remove(QRegularExpression(u"\\s"_s));
}

QString pageNumber(int page, int pages)
{
    // pageNumber(2, 5) gives "第2页共5页", matched against compacted text.
    return u"第%1页共%2页"_s.arg(page).arg(pages);
}

// The pages on which a text stands.
QList<int> pagesWith(const QStringList &pages, const QString &text)
{
    QList<int> found;
    for (int p = 0; p < pages.size(); ++p)
        if (pages.at(p).contains(text))
            found << p;
    return found;
}

QStringList fieldsOf(const ReportLayout &layout)
{
    QStringList fields;
    for (const ReportColumn &c : layout.columns)
        fields << c.field;
    return fields;
}

// A fixed three-column layout over "Main": a code, a unit price and a summed amount, so that a
// layout from a file is easy to tell from the automatic one.
ReportLayout titled(const QString &title)
{
    ReportLayout l;
    l.title = title;
    l.tableDataset = u"Main"_s;
    l.columns = {ReportColumn{u"bm"_s, u"货品编码"_s, 30, Qt::AlignLeft, -1, {}, false},
                 ReportColumn{u"jj"_s, u"单价"_s, 20, Qt::AlignRight, 2, {}, false},
                 ReportColumn{u"je"_s, u"金额"_s, 20, Qt::AlignRight, 2, {}, true}};
    return l;
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The copy without prices leaves out every column that shows a price or an amount, the deposit
    // and the average price included; quantities stay.
    void priceColumnsAreKnown_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("price");
        QTest::newRow("unit price") << u"jj"_s << u"单价"_s << true;
        QTest::newRow("amount by title") << u"qjjine"_s << u"初期结存|金额"_s << true;
        QTest::newRow("deposit") << u"DinJin"_s << u"预交订金"_s << true;
        QTest::newRow("average price") << u"price"_s << u"平均价"_s << true;
        QTest::newRow("quantity") << u"shl"_s << u"进货数量"_s << false;
        QTest::newRow("number") << u"jhbh"_s << u"进货单号"_s << false;
    }
    void priceColumnsAreKnown()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(bool, price);
        QCOMPARE(zivo::outside::ReportEngine::isPriceField(field, title), price);
    }

    void init();
    void automaticDocumentLayout();
    void automaticTableChoice_data();
    void automaticTableChoice();
    void automaticLayoutTurnsWideTablesLandscape();
    void automaticLayoutShowsTitledColumns();
    void layoutFor_data();
    void layoutFor();
    void renderToPdf();
    void wideReportPrintsValuesWhole();
    void tableThatFitsPrintsInOneBand_data();
    void tableThatFitsPrintsInOneBand();
    void wideReportPrintsInColumnBands_data();
    void wideReportPrintsInColumnBands();
    void printToConfiguredPdf();
    void printToUnwritablePdf();
    void printWithoutPrinter();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReportEngine::init()
{
    // A new directory for each test function, so layout files written by one layoutFor row never
    // leak into the next.
    m_dir = std::make_unique<QTemporaryDir>();
}

// A document window titles the columns it shows and carries its ids and flags untitled, for
// designed layouts: the automatic layout shows the titled ones.
void TestReportEngine::automaticLayoutShowsTitledColumns()
{
    // ckid and jhd_name have their field name as title and zt has none; the automatic layout is
    // expected to leave all three out, keeping only bm and shl as columns and jhbh as the single
    // header field.
    auto top = zivo::test::makeTable({u"jhbh"_s, u"ckid"_s, u"zt"_s}, {u"单据编号"_s, u"ckid"_s, QString()},
                                     {{u"JH1"_s, 1000, u"Y"_s}});
    auto main =
        zivo::test::makeTable({u"bm"_s, u"jhd_name"_s, u"shl"_s}, {u"货品编码"_s, u"jhd_name"_s, u"数量"_s},
                              {{u"G1"_s, u"采购进货单"_s, 2}});
    const ReportDatasets datasets{{u"TOP"_s, top.get()}, {u"Main"_s, main.get()}};
    const ReportLayout layout = ReportEngine::automaticLayout(datasets, u"采购进货单"_s);
    QCOMPARE(fieldsOf(layout), (QStringList{u"bm"_s, u"shl"_s}));
    QCOMPARE(layout.headerFields.size(), 1);
    QCOMPARE(layout.headerFields.at(0).label, u"单据编号"_s);
}

void TestReportEngine::automaticDocumentLayout()
{
    // With a header, a line table and a company record, the header fields come from TOP with their
    // titles as labels and "[field]" values, the table is Main with every field in order, and the
    // company is referred to as "[dataset.field]".
    auto top = header();
    auto main = lines(5);
    auto comp = company();
    const ReportDatasets datasets{
        {u"TOP"_s, top.get()}, {u"Main"_s, main.get()}, {u"OtherDanJuNameComp"_s, comp.get()}};
    const ReportLayout layout = ReportEngine::automaticLayout(datasets, u"采购进货单"_s);

    QCOMPARE(layout.title, u"采购进货单"_s);
    QCOMPARE(layout.company, u"[OtherDanJuNameComp.comp]"_s);
    QCOMPARE(layout.headerDataset, u"TOP"_s);
    QCOMPARE(layout.headerFields.size(), 4);
    QCOMPARE(layout.headerFields.at(0).label, u"单号"_s);
    QCOMPARE(layout.headerFields.at(0).value, u"[jhbh]"_s);
    QCOMPARE(layout.tableDataset, u"Main"_s);
    QCOMPARE(fieldsOf(layout), zivo::outside::ReportDataset({u"Main"_s, main.get()}).fields());

    struct Expect {
        QString field;
        QString title;
        Qt::AlignmentFlag alignment;
        bool sum;
    };
    // Numbers align right and text left; only the quantity and the amount are summed, not the
    // serial number, the unit price or the tax rate.
    const QList<Expect> expected = {
        {u"xh"_s, u"序号"_s, Qt::AlignRight, false},    {u"bm"_s, u"货品编码"_s, Qt::AlignLeft, false},
        {u"mc"_s, u"货品名称"_s, Qt::AlignLeft, false}, {u"shl"_s, u"数量"_s, Qt::AlignRight, true},
        {u"jj"_s, u"单价"_s, Qt::AlignRight, false},    {u"je"_s, u"金额"_s, Qt::AlignRight, true},
        {u"sl"_s, u"税率"_s, Qt::AlignRight, false},
    };
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ReportColumn &c = layout.columns.at(i);
        QCOMPARE(c.title, expected.at(i).title);
        QCOMPARE(c.alignment, expected.at(i).alignment);
        QCOMPARE(c.sum, expected.at(i).sum);
        QVERIFY(c.width > 0);
    }
    // Codes are texts: they stay as printed, unlike the fractional quantities.
    QCOMPARE(layout.columns.at(1).decimals, -1);
    QCOMPARE(layout.columns.at(3).decimals, 2);
}

void TestReportEngine::automaticTableChoice_data()
{
    // names gives the datasets in order, table the one expected as the table, headerFields the
    // header count, and company the expected company reference.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("headerFields");
    QTest::addColumn<QString>("company");

    QTest::newRow("document") << QStringList{u"TOP"_s, u"Main"_s, u"OtherDanJuName"_s,
                                             u"OtherDanJuNameComp"_s}
                              << u"Main"_s << 4 << u"[OtherDanJuNameComp.comp]"_s;
    QTest::newRow("report window") << QStringList{u"OtherDanJuNameComp"_s, u"TOP"_s} << u"TOP"_s << 0
                                   << u"[OtherDanJuNameComp.comp]"_s;
    QTest::newRow("statistics") << QStringList{u"公司信息"_s, u"明细表信息"_s} << u"明细表信息"_s << 0
                                << u"[公司信息.comp]"_s;
    QTest::newRow("partner list") << QStringList{u"供应商资料"_s, u"公司信息"_s} << u"供应商资料"_s << 0
                                  << u"[公司信息.comp]"_s;
    QTest::newRow("company only") << QStringList{u"公司信息"_s} << u"公司信息"_s << 0 << u"[公司信息.comp]"_s;
}

void TestReportEngine::automaticTableChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QString, table);
    QFETCH(int, headerFields);
    QFETCH(QString, company);

    std::vector<std::unique_ptr<QStandardItemModel>> models;
    ReportDatasets datasets;
    for (const QString &name : names) {
        // Names looking like records get the one-row company table, TOP gets the header only
        // beside a Main, and every other name gets three line rows; in "report window" TOP
        // therefore holds lines and becomes the table.
        const bool record = name.contains(u"Comp"_s) || name == u"公司信息" || name == u"OtherDanJuName";
        models.push_back(record                                        ? ::company()
                         : name == u"TOP" && names.contains(u"Main"_s) ? header()
                                                                       : lines(3));
        datasets.append({name, models.back().get()});
    }
    const ReportLayout layout = ReportEngine::automaticLayout(datasets, u"报表"_s);
    QCOMPARE(layout.tableDataset, table);
    QCOMPARE(layout.headerFields.size(), headerFields);
    QCOMPARE(layout.company, company);
    // Whichever dataset is chosen as the table, all its fields become columns.
    QCOMPARE(fieldsOf(layout), zivo::outside::findDataset(datasets, table)->fields());
}

void TestReportEngine::automaticLayoutTurnsWideTablesLandscape()
{
    auto narrow = lines(2);
    // Seven short fields fit upright.
    const ReportLayout portrait = ReportEngine::automaticLayout({{u"TOP"_s, narrow.get()}}, u"x"_s);
    QCOMPARE(portrait.page.orientation, QPageLayout::Portrait);

    QStringList fields;
    QList<QVariantList> rows{{}};
    // Fourteen columns, each holding a long text in a single row, are expected to force landscape.
    for (int c = 0; c < 14; ++c) {
        fields << u"f%1"_s.arg(c);
        rows[0] << u"一个相当长的数值说明文字"_s;
    }
    auto wide = zivo::test::makeTable(fields, fields, rows);
    const ReportLayout landscape = ReportEngine::automaticLayout({{u"TOP"_s, wide.get()}}, u"x"_s);
    QCOMPARE(landscape.page.orientation, QPageLayout::Landscape);
}

void TestReportEngine::layoutFor_data()
{
    // "priced" writes 4003.rls from titled with bm, jj and je; "plain" writes 400301.rls, the copy
    // without prices; "damaged" writes a truncated 4003.rls.
    QTest::addColumn<QStringList>("files"); // layout files present: "priced", "plain" (…01), "damaged"
    QTest::addColumn<bool>("withPrices");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("reportsError");

    const QStringList all = {u"bm"_s, u"jj"_s, u"je"_s};
    const QStringList plain = {u"bm"_s};
    const QStringList autoAll = {u"xh"_s, u"bm"_s, u"mc"_s, u"shl"_s, u"jj"_s, u"je"_s, u"sl"_s};
    const QStringList autoPlain = {u"xh"_s, u"bm"_s, u"mc"_s, u"shl"_s, u"sl"_s};

    // Without a file, the automatic layout is used, and without prices it also loses jj and je.
    QTest::newRow("no file, prices") << QStringList() << true << u"采购进货单"_s << autoAll << false;
    QTest::newRow("no file, no prices") << QStringList() << false << u"采购进货单"_s << autoPlain << false;
    QTest::newRow("file, prices") << QStringList{u"priced"_s} << true << u"有价格"_s << all << false;
    // With only the priced file, the copy without prices is that file with its price columns
    // removed, leaving bm.
    QTest::newRow("file without prices missing")
        << QStringList{u"priced"_s} << false << u"有价格"_s << plain << false;
    QTest::newRow("file without prices")
        << QStringList{u"priced"_s, u"plain"_s} << false << u"无价格"_s << all << false;
    // A damaged file falls back to the automatic layout and reports an error naming the file.
    QTest::newRow("damaged") << QStringList{u"damaged"_s} << true << u"采购进货单"_s << autoAll << true;
}

void TestReportEngine::layoutFor()
{
    QFETCH(QStringList, files);
    QFETCH(bool, withPrices);
    QFETCH(QString, title);
    QFETCH(QStringList, fields);
    QFETCH(bool, reportsError);

    const QString dir = m_dir->filePath(u"Report"_s);
    if (files.contains(u"priced"_s))
        QVERIFY(titled(u"有价格"_s).save(ReportEngine::layoutPath(dir, u"4003"_s)));
    // The copy without prices may still hold price columns: it is printed as it was designed.
    if (files.contains(u"plain"_s))
        QVERIFY(titled(u"无价格"_s).save(dir + u"/400301.rls"_s));
    if (files.contains(u"damaged"_s)) {
        QDir().mkpath(dir);
        QFile damaged(dir + u"/4003.rls"_s);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The JSON ends after the "title" key, so the file cannot be parsed.
        damaged.write("{\"format\": \"zivo-report-layout\", \"title\": ");
    }

    auto main = lines(2);
    QString error;
    // The options give the title used when no file applies and whether prices are wanted.
    const ReportLayout layout = ReportEngine::layoutFor(dir, u"4003"_s, {{u"Main"_s, main.get()}},
                                                        LayoutOptions{u"采购进货单"_s, withPrices}, &error);
    QCOMPARE(layout.title, title);
    QCOMPARE(fieldsOf(layout), fields);
    QCOMPARE(!error.isEmpty(), reportsError);
    if (reportsError)
        QVERIFY2(error.contains(u"4003.rls"_s), qPrintable(error));
}

void TestReportEngine::renderToPdf()
{
    // Rows enough for well over two pages, found by the renderer's own pagination.
    auto top = header();
    auto comp = company();
    const auto datasetsFor = [&](QStandardItemModel *main) {
        return ReportDatasets{
            {u"TOP"_s, top.get()}, {u"Main"_s, main}, {u"OtherDanJuNameComp"_s, comp.get()}};
    };
    auto probe = lines(1);
    // The layout comes from a one-row probe and stays fixed, so only the row count changes the
    // page count.
    const ReportLayout layout = ReportEngine::automaticLayout(datasetsFor(probe.get()), u"采购进货单"_s);
    int rows = 0;
    int pages = 0;
    std::unique_ptr<QStandardItemModel> main;
    const QString path = m_dir->filePath(u"out/4003.pdf"_s);
    // Grows the table by ten rows from 20 until the renderer reports at least three pages; the
    // file must then hold exactly three, so ten more rows may not jump two pages.
    for (rows = 20; pages < 3; rows += 10) {
        main = lines(rows);
        QString error;
        QVERIFY2(ReportEngine::renderToPdf(layout, datasetsFor(main.get()), path, &error, &pages),
                 qPrintable(error));
    }

    const PdfProbe pdf(path);
    QVERIFY(pdf.isPdf());
    QCOMPARE(pdf.pageCount(), 3);

    // The Chinese texts are in the file as text a reader can copy, in a font that has them.
    const QSet<QChar> chars = pdf.mappedCharacters();
    for (const QChar c : u"采购进货单示例工厂螺丝钉合计共"_s)
        QVERIFY2(chars.contains(c), qPrintable(QString(c)));
    // The font name is checked only when the renderer's family contains "CJK"; the first embedded
    // font must then carry it.
    if (zivo::outside::ReportRenderer::fontFamily().contains(u"CJK"_s)) {
        const QStringList fonts = pdf.fontNames();
        QVERIFY2(!fonts.isEmpty() && fonts.first().contains(u"CJK"_s), qPrintable(fonts.join(u' ')));
    }
}

// Every code, date and number of a 33-column detail report prints whole, as one word a reader can
// find in the PDF, and so does each column's title, on two lines at most.
void TestReportEngine::wideReportPrintsValuesWhole()
{
    constexpr int rows = 40;
    auto main = wideTable(rows, 33);
    auto comp = company();
    const PrintedReport printed = printAutomatic(main.get(), comp.get(), m_dir->filePath(u"wide.pdf"_s));
    QVERIFY2(!printed.pages.isEmpty(), "the report prints and pdftotext (poppler-utils) reads it");
    QCOMPARE(printed.layout.columns.size(), 33);
    // Fitting 33 columns may shrink the font, but never below 7 points.
    QVERIFY(printed.layout.fontSize >= 7);

    const QString all = printed.pages.join(u'\n');
    // Each listed value must appear as one contiguous string in the raw page text, so a code, date
    // or amount wrapped across lines fails here.
    for (int r = 0; r < rows; ++r) {
        for (const QString &field : {u"djbh"_s, u"rq"_s, u"gys_bm"_s, u"bm"_s, u"mc"_s, u"je"_s, u"hsje"_s,
                                     u"shrq"_s, u"ph"_s, u"ddh"_s, u"fph"_s, u"htbh"_s, u"ydh"_s}) {
            const QString value = wideValue(main.get(), r, field);
            QVERIFY2(all.contains(value), qPrintable(field + u": "_s + value));
        }
    }
    const QString text = compact(all);
    for (const QString &title : {u"单据编号"_s, u"供应商名称"_s, u"审核日期"_s, u"合同编号"_s}) {
        bool twoLines = false;
        // A title passes when it appears whole or when both parts of some split are found; "单据编号"
        // split at 2 needs "单据" and "编号".
        for (int at = 1; at < title.size(); ++at)
            twoLines = twoLines || (text.contains(title.left(at)) && text.contains(title.mid(at)));
        QVERIFY2(text.contains(title) || twoLines, qPrintable(title));
    }
}

void TestReportEngine::tableThatFitsPrintsInOneBand_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<bool>("smallerFont");

    // Seven columns fit upright at the body font, eleven need landscape, and nineteen also need a
    // smaller font.
    QTest::newRow("narrow, portrait") << 7 << QPageLayout::Portrait << false;
    QTest::newRow("landscape") << 11 << QPageLayout::Landscape << false;
    QTest::newRow("landscape at a smaller font") << 19 << QPageLayout::Landscape << true;
}

// A table the page holds, at the body font or a smaller one, prints on one band, widened towards
// the paper's width: every row once, in order, with its codes and dates whole.
void TestReportEngine::tableThatFitsPrintsInOneBand()
{
    QFETCH(int, columns);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(bool, smallerFont);

    constexpr int rows = 60;
    auto main = wideTable(rows, columns);
    auto comp = company();
    const PrintedReport printed = printAutomatic(main.get(), comp.get(), m_dir->filePath(u"fits.pdf"_s));
    QVERIFY2(!printed.pages.isEmpty(), "the report prints and pdftotext (poppler-utils) reads it");
    QCOMPARE(printed.layout.page.orientation, orientation);
    // The body font is the one a default-constructed layout has.
    const double bodyFont = ReportLayout().fontSize;
    if (smallerFont)
        QVERIFY2(printed.layout.fontSize < bodyFont && printed.layout.fontSize >= 7,
                 qPrintable(QString::number(printed.layout.fontSize)));
    else
        QCOMPARE(printed.layout.fontSize, bodyFont);
    double width = 0;
    for (const ReportColumn &c : printed.layout.columns)
        width += c.width;
    const double paper = orientation == QPageLayout::Portrait ? 180 : 267;
    // The columns must be widened towards the paper width without exceeding it: in portrait the
    // sum lies above 144 and at most 180.
    QVERIFY2(width <= paper && width > paper * 0.8, qPrintable(QString::number(width)));

    const int pages = int(printed.pages.size());
    int page = 0;
    for (int r = 0; r < rows; ++r) {
        const QString key = wideValue(main.get(), r, u"djbh"_s);
        // Each document number prints exactly once, so no row is repeated across pages.
        QCOMPARE(pagesWith(printed.pages, key).size(), 1);
        // The page index only moves forward, so a row found on an earlier page than its
        // predecessor counts as out of order.
        while (page < pages && !printed.pages.at(page).contains(key))
            ++page;
        QVERIFY2(page < pages, qPrintable(u"row %1 missing or out of order"_s.arg(r)));
        QVERIFY(printed.pages.at(page).contains(wideValue(main.get(), r, u"rq"_s)));
    }
    for (int p = 0; p < pages; ++p)
        QVERIFY(compact(printed.pages.at(p)).contains(pageNumber(p + 1, pages)));
}

void TestReportEngine::wideReportPrintsInColumnBands_data()
{
    QTest::addColumn<bool>("voidFlag");
    QTest::newRow("document number first") << false;
    QTest::newRow("after a void flag") << true;
}

// A report too wide for the page at the smallest font prints in column bands: all pages of the
// first band, then those of the next, broken at the same rows, each repeating the document number
// (and a void flag before it); page numbers run over all of them and each band's sums close its own
// last page.
void TestReportEngine::wideReportPrintsInColumnBands()
{
    QFETCH(bool, voidFlag);
    constexpr int rows = 150;
    auto main = wideTable(rows, 33, voidFlag);
    auto comp = company();
    const PrintedReport printed = printAutomatic(main.get(), comp.get(), m_dir->filePath(u"bands.pdf"_s));
    QVERIFY2(!printed.pages.isEmpty(), "the report prints and pdftotext (poppler-utils) reads it");
    // The font shrinks no further than 7 points: what still does not fit goes to a further band.
    QCOMPARE(printed.layout.fontSize, 7.0);
    const QStringList &texts = printed.pages;
    const int pages = int(texts.size());

    const auto key = [&](int r) { return wideValue(main.get(), r, u"djbh"_s); };
    // A band begins on the page that shows the first row.
    const QList<int> bandStarts = pagesWith(texts, key(0));
    QVERIFY2(bandStarts.size() >= 2, qPrintable(u"%1 band(s)"_s.arg(bandStarts.size())));
    QCOMPARE(bandStarts.first(), 0);
    // The first band's rows span at least two pages, so a second start at page 1 would mean a band
    // of one page.
    QVERIFY2(bandStarts.at(1) >= 2, "the rows take more than a page a band");
    const auto bandOf = [&](int page) {
        // upper_bound finds the first band start after the page; with starts {0, 4, 8}, page 5
        // gives index 2, so band 1.
        return int(std::upper_bound(bandStarts.begin(), bandStarts.end(), page) - bandStarts.begin()) - 1;
    };
    const auto bandEnd = [&](int band) {
        // Returns the band's exclusive end page, the next band's start or the total page count.
        return band + 1 < bandStarts.size() ? bandStarts.at(band + 1) : pages;
    };

    for (int p = 0; p < pages; ++p) {
        const QString text = compact(texts.at(p));
        QVERIFY2(text.contains(pageNumber(p + 1, pages)), qPrintable(u"page %1"_s.arg(p + 1)));
        QVERIFY(text.contains(u"采购进货明细表"_s));
        QVERIFY(text.contains(u"示例工厂"_s));
        // Each band repeats the void flag's title exactly when the table has one.
        QCOMPARE(text.contains(u"作废"_s), voidFlag);
    }

    // Every band shows every row once, in order, under its document number.
    for (int band = 0; band < bandStarts.size(); ++band) {
        int page = bandStarts.at(band);
        for (int r = 0; r < rows; ++r) {
            // Scans forward within the band only, so every band must hold every row in order on
            // its own pages.
            while (page < bandEnd(band) && !texts.at(page).contains(key(r)))
                ++page;
            QVERIFY2(page < bandEnd(band), qPrintable(u"band %1 lacks row %2"_s.arg(band + 1).arg(r)));
            QCOMPARE(texts.at(page).count(key(r)), 1);
        }
    }

    // The bands break their pages at the same rows, so that they can be laid side by side.
    const int perBand = bandStarts.at(1);
    // Total pages equal the first band's page count times the band count, so all bands have the
    // same length.
    QCOMPARE(pages, perBand * int(bandStarts.size()));
    for (int band = 1; band < bandStarts.size(); ++band)
        for (int page = 0; page < perBand; ++page)
            for (int r = 0; r < rows; ++r)
                QCOMPARE(texts.at(bandStarts.at(band) + page).contains(key(r)),
                         texts.at(page).contains(key(r)));

    // The other columns print in one band each: the dates in the first, the purposes in a later one.
    const auto bandsWith = [&](const QString &text) {
        QSet<int> bands;
        for (int p : pagesWith(texts, text))
            bands << bandOf(p);
        return bands;
    };
    // Dates print only in the first band; the purpose column prints in exactly one band, a later
    // one.
    QCOMPARE(bandsWith(wideValue(main.get(), 0, u"rq"_s)), QSet<int>{0});
    const QSet<int> purposeBands = bandsWith(wideValue(main.get(), 0, u"yt"_s));
    QCOMPARE(purposeBands.size(), 1);
    QVERIFY(*purposeBands.begin() > 0);

    // Sums close the last page of the band that holds their column.
    for (const QString &field : {u"shl"_s, u"jz"_s}) {
        // Sums the values as printed with two decimals; for shl the 150 rows give 11175 plus 75
        // halves, "11250.00".
        double sum = 0;
        for (int r = 0; r < rows; ++r)
            sum += wideValue(main.get(), r, field).toDouble();
        const QList<int> found = pagesWith(texts, QString::number(sum, 'f', 2));
        QCOMPARE(found.size(), 1);
        // The single page holding the sum is its band's last page.
        QCOMPARE(found.first(), bandEnd(bandOf(found.first())) - 1);
        QVERIFY(texts.at(found.first()).contains(u"合计"_s));
    }
    // "合计" may appear only on a band's last page.
    for (int p = 0; p < pages; ++p)
        if (p != bandEnd(bandOf(p)) - 1)
            QVERIFY2(!texts.at(p).contains(u"合计"_s), qPrintable(u"page %1"_s.arg(p + 1)));
}

void TestReportEngine::printToConfiguredPdf()
{
    auto main = lines(3);
    const QString path = m_dir->filePath(u"print/direct.pdf"_s);
    QString error;
    // The print dialog is for printers; the configured file needs none.
    QVERIFY2(ReportPrinter::print(titled(u"直接打印"_s), {{u"Main"_s, main.get()}}, PrintTarget{path, true},
                                  &error),
             qPrintable(error));
    const PdfProbe pdf(path);
    QVERIFY(pdf.isPdf());
    // Three rows fit on one page, and the title's first character must be mapped as copyable text.
    QCOMPARE(pdf.pageCount(), 1);
    QVERIFY(pdf.mappedCharacters().contains(u'直'));
}

void TestReportEngine::printToUnwritablePdf()
{
    const QString blocker = m_dir->filePath(u"plain-file"_s);
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    auto main = lines(3);
    const QString path = blocker + u"/direct.pdf"_s;
    QString error;
    // Printing below a plain file fails, names the target file in the error and creates nothing.
    QVERIFY(!ReportPrinter::print(titled(u"直接打印"_s), {{u"Main"_s, main.get()}}, PrintTarget{path, false},
                                  &error));
    QVERIFY2(error.contains(u"direct.pdf"_s), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestReportEngine::printWithoutPrinter()
{
    // Only meaningful without printers, since with one a dialog or real job could follow.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this computer has printers");
    auto main = lines(3);
    QString error;
    // Starts true so the test sees print set it false: a missing printer is reported as an error,
    // not a cancellation.
    bool cancelled = true;
    QVERIFY(!ReportPrinter::print(titled(u"直接打印"_s), {{u"Main"_s, main.get()}}, PrintTarget{}, &error,
                                  &cancelled));
    QVERIFY(!error.isEmpty());
    QVERIFY(!cancelled);
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
