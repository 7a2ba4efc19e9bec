#include "PdfProbe.h"
#include "ReportFixtures.h"
#include "core/outside/ReportEngine.h"
#include "core/outside/ReportRenderer.h"
#include "ui/outside/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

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

std::unique_ptr<QStandardItemModel> header()
{
    return zivo::test::makeTable({u"jhbh"_s, u"rq"_s, u"gy_bh"_s, u"HJje"_s},
                                 {u"单号"_s, u"日期"_s, u"供应商编码"_s, u"合计金额"_s},
                                 {{u"JH24050007"_s, QDate(2024, 5, 1), u"G001"_s, 99.5}});
}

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

std::unique_ptr<QStandardItemModel> company()
{
    return zivo::test::makeTable({u"id"_s, u"comp"_s}, {u"编号"_s, u"公司名称"_s}, {{1, u"示例工厂"_s}});
}

QStringList fieldsOf(const ReportLayout &layout)
{
    QStringList fields;
    for (const ReportColumn &c : layout.columns)
        fields << c.field;
    return fields;
}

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
    void init();
    void automaticDocumentLayout();
    void automaticTableChoice_data();
    void automaticTableChoice();
    void automaticLayoutTurnsWideTablesLandscape();
    void automaticLayoutShowsTitledColumns();
    void layoutFor_data();
    void layoutFor();
    void renderToPdf();
    void printToConfiguredPdf();
    void printToUnwritablePdf();
    void printWithoutPrinter();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReportEngine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// A document window titles the columns it shows and carries its ids and flags untitled, for
// designed layouts: the automatic layout shows the titled ones.
void TestReportEngine::automaticLayoutShowsTitledColumns()
{
    auto top = zivo::test::makeTable({u"jhbh"_s, u"ckid"_s, u"zt"_s}, {u"单据编号"_s, u"ckid"_s, QString()},
                         {{u"JH1"_s, 1000, u"Y"_s}});
    auto main = zivo::test::makeTable({u"bm"_s, u"jhd_name"_s, u"shl"_s}, {u"货品编码"_s, u"jhd_name"_s, u"数量"_s},
                          {{u"G1"_s, u"采购进货单"_s, 2}});
    const ReportDatasets datasets{{u"TOP"_s, top.get()}, {u"Main"_s, main.get()}};
    const ReportLayout layout = ReportEngine::automaticLayout(datasets, u"采购进货单"_s);
    QCOMPARE(fieldsOf(layout), (QStringList{u"bm"_s, u"shl"_s}));
    QCOMPARE(layout.headerFields.size(), 1);
    QCOMPARE(layout.headerFields.at(0).label, u"单据编号"_s);
}

void TestReportEngine::automaticDocumentLayout()
{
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
    QCOMPARE(fieldsOf(layout), zivo::outside::findDataset(datasets, table)->fields());
}

void TestReportEngine::automaticLayoutTurnsWideTablesLandscape()
{
    auto narrow = lines(2);
    const ReportLayout portrait = ReportEngine::automaticLayout({{u"TOP"_s, narrow.get()}}, u"x"_s);
    QCOMPARE(portrait.page.orientation, QPageLayout::Portrait);

    QStringList fields;
    QList<QVariantList> rows{{}};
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
    QTest::addColumn<QStringList>("files"); // layout files present: "priced", "plain" (…01), "damaged"
    QTest::addColumn<bool>("withPrices");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("reportsError");

    const QStringList all = {u"bm"_s, u"jj"_s, u"je"_s};
    const QStringList plain = {u"bm"_s};
    const QStringList autoAll = {u"xh"_s, u"bm"_s, u"mc"_s, u"shl"_s, u"jj"_s, u"je"_s, u"sl"_s};
    const QStringList autoPlain = {u"xh"_s, u"bm"_s, u"mc"_s, u"shl"_s, u"sl"_s};

    QTest::newRow("no file, prices") << QStringList() << true << u"采购进货单"_s << autoAll << false;
    QTest::newRow("no file, no prices") << QStringList() << false << u"采购进货单"_s << autoPlain << false;
    QTest::newRow("file, prices") << QStringList{u"priced"_s} << true << u"有价格"_s << all << false;
    QTest::newRow("file without prices missing")
        << QStringList{u"priced"_s} << false << u"有价格"_s << plain << false;
    QTest::newRow("file without prices")
        << QStringList{u"priced"_s, u"plain"_s} << false << u"无价格"_s << all << false;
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
        damaged.write("{\"format\": \"zivo-report-layout\", \"title\": ");
    }

    auto main = lines(2);
    QString error;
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
    const ReportLayout layout = ReportEngine::automaticLayout(datasetsFor(probe.get()), u"采购进货单"_s);
    int rows = 0;
    int pages = 0;
    std::unique_ptr<QStandardItemModel> main;
    const QString path = m_dir->filePath(u"out/4003.pdf"_s);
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
    if (zivo::outside::ReportRenderer::fontFamily().contains(u"CJK"_s)) {
        const QStringList fonts = pdf.fontNames();
        QVERIFY2(!fonts.isEmpty() && fonts.first().contains(u"CJK"_s), qPrintable(fonts.join(u' ')));
    }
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
    QVERIFY(!ReportPrinter::print(titled(u"直接打印"_s), {{u"Main"_s, main.get()}}, PrintTarget{path, false},
                                  &error));
    QVERIFY2(error.contains(u"direct.pdf"_s), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestReportEngine::printWithoutPrinter()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this computer has printers");
    auto main = lines(3);
    QString error;
    bool cancelled = true;
    QVERIFY(!ReportPrinter::print(titled(u"直接打印"_s), {{u"Main"_s, main.get()}}, PrintTarget{}, &error,
                                  &cancelled));
    QVERIFY(!error.isEmpty());
    QVERIFY(!cancelled);
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
