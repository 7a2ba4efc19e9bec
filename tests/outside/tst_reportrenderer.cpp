/*
 * Paints layouts through ReportRenderer onto a RecordingPaintDevice the size of the printable part
 * of A4, then checks the recorded text page by page. print maps a fixed header model, a fixed
 * company model and a per-case main table to the dataset names the layouts use. It paints and
 * returns the device together with the renderer's own page count; if paint fails, the returned
 * Printed has a null device. rowsPerPage measures how many rows fit on one page by printing 400
 * rows and counting the leading row codes on page one. The page-flow cases derive their expected
 * page counts from that measurement.
 */
#include "RecordingPaintDevice.h"
#include "ReportFixtures.h"
#include "core/outside/ReportRenderer.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::outside::ReportColumn;
using zivo::outside::ReportDatasets;
using zivo::outside::ReportLayout;
using zivo::outside::ReportRenderer;
using zivo::test::RecordingPaintDevice;

namespace {

// The paintable part of A4 between the default margins.
constexpr double kWidthMm = 180;
constexpr double kHeightMm = 273;

// Codes are padded to four digits, so row 7 gives R0007. A fixed width keeps one code from
// containing another, which lets a count of a code in the page text stand for its row.
QString code(int row)
{
    return u"R%1"_s.arg(row, 4, 10, QLatin1Char('0'));
}

std::unique_ptr<QStandardItemModel> lines(int rows, const QString &name = u"螺丝钉"_s)
{
    QList<QVariantList> data;
    for (int r = 0; r < rows; ++r)
        data.append({code(r), name, r + 0.5, (r + 0.5) * 2.25});
    return zivo::test::makeTable({u"bm"_s, u"mc"_s, u"shl"_s, u"je"_s},
                                 {u"货品编码"_s, u"货品名称"_s, u"数量"_s, u"金额"_s}, data);
}

// Four columns, where the name column has width 0 and quantity and amount are summed with two
// decimals. The title and header fields read from TOP, the company line from OtherDanJuNameComp,
// and the table from Main.
ReportLayout documentLayout()
{
    ReportLayout l;
    l.company = u"[OtherDanJuNameComp.comp]"_s;
    l.title = u"采购进货单 [jhbh]"_s;
    l.headerDataset = u"TOP"_s;
    l.headerFields = {{u"单号"_s, u"[jhbh]"_s}, {u"供应商"_s, u"[gys]"_s}};
    l.tableDataset = u"Main"_s;
    l.columns = {ReportColumn{u"bm"_s, u"货品编码"_s, 30, Qt::AlignLeft, -1, {}, false},
                 ReportColumn{u"mc"_s, u"货品名称"_s, 0, Qt::AlignLeft, -1, {}, false},
                 ReportColumn{u"shl"_s, u"数量"_s, 25, Qt::AlignRight, 2, {}, true},
                 ReportColumn{u"je"_s, u"金额"_s, 30, Qt::AlignRight, 2, {}, true}};
    l.summary = u"制单：[zdr]"_s;
    return l;
}

// device holds what was drawn on each page. rendererPages is the count the renderer reports, which
// the cases compare with the pages the device actually received.
struct Printed {
    std::unique_ptr<RecordingPaintDevice> device;
    int rendererPages = 0;
};

} // namespace

class TestReportRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsFlowAcrossPages_data();
    void rowsFlowAcrossPages();
    void longTextWrapsInsideItsRow();
    void missingDatasetsPrintEmpty();
    void tableWiderThanPage_data();
    void tableWiderThanPage();

private:
    Printed print(const ReportLayout &layout, QStandardItemModel *main);
    // Rows of the fixture a full page holds.
    int rowsPerPage(const QString &name = u"螺丝钉"_s);

    // Single-row datasets built once in initTestCase and shared by every print call.
    std::unique_ptr<QStandardItemModel> m_top;
    std::unique_ptr<QStandardItemModel> m_company;
};

void TestReportRenderer::initTestCase()
{
    m_top = zivo::test::makeTable({u"jhbh"_s, u"gys"_s, u"zdr"_s}, {u"单号"_s, u"供应商"_s, u"制单人"_s},
                                  {{u"JH24050007"_s, u"上海五金"_s, u"张三"_s}});
    m_company = zivo::test::makeTable({u"comp"_s}, {u"公司名称"_s}, {{u"示例工厂"_s}});
}

Printed TestReportRenderer::print(const ReportLayout &layout, QStandardItemModel *main)
{
    Printed printed;
    // A fresh device for each print, so text from an earlier print never mixes into the pages
    // being checked.
    printed.device = std::make_unique<RecordingPaintDevice>(kWidthMm, kHeightMm);
    const ReportDatasets datasets{
        {u"TOP"_s, m_top.get()}, {u"Main"_s, main}, {u"OtherDanJuNameComp"_s, m_company.get()}};
    ReportRenderer renderer(layout, datasets);
    QPainter painter(printed.device.get());
    RecordingPaintDevice *device = printed.device.get();
    // The renderer calls this lambda when it needs another page. On failure the default Printed,
    // with a null device, is returned.
    if (!renderer.paint(painter, [device] { return device->newPage(); }))
        return {};
    printed.rendererPages = renderer.pageCount();
    return printed;
}

int TestReportRenderer::rowsPerPage(const QString &name)
{
    auto many = lines(400, name);
    const Printed printed = print(documentLayout(), many.get());
    const QString first = printed.device->text(0);
    int rows = 0;
    // Counting stops at the first code missing from page one, so the result is the number of
    // leading rows that fit there.
    while (first.contains(code(rows)))
        ++rows;
    return rows;
}

void TestReportRenderer::rowsFlowAcrossPages_data()
{
    const int perPage = rowsPerPage();
    // Rejects a measurement that found no page break, or almost no rows, because the expected
    // counts below would then mean nothing.
    QVERIFY2(perPage > 10 && perPage < 400, "a page holds a plausible number of rows");

    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("no rows") << 0 << 1;
    QTest::newRow("one row") << 1 << 1;
    // Two and a half pages of rows must take three pages. For example, at 40 rows per page this is
    // 100 rows. A table with no rows still prints one page.
    QTest::newRow("two and a half pages") << 2 * perPage + perPage / 2 << 3;
}

void TestReportRenderer::rowsFlowAcrossPages()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    auto main = lines(rows);
    const Printed printed = print(documentLayout(), main.get());
    QVERIFY(printed.device);
    QCOMPARE(printed.device->pageCount(), pages);
    QCOMPARE(printed.rendererPages, pages);

    // Company, title, header fields, column titles and page numbers on every page.
    for (int p = 0; p < pages; ++p) {
        const QString text = printed.device->text(p);
        for (const QString &expected :
             {u"示例工厂"_s, u"采购进货单 JH24050007"_s, u"单号：JH24050007"_s, u"供应商：上海五金"_s,
              u"货品编码"_s, u"货品名称"_s, u"数量"_s, u"第 %1 页 共 %2 页"_s.arg(p + 1).arg(pages)})
            QVERIFY2(text.contains(expected), qPrintable(u"page %1 lacks %2"_s.arg(p + 1).arg(expected)));
    }

    // Every row once, in order.
    int page = 0;
    for (int r = 0; r < rows; ++r) {
        // page only moves forward, so a row that appears only on a page before its predecessor's
        // page runs page up to pages and fails.
        while (page < pages && !printed.device->text(page).contains(code(r)))
            ++page;
        QVERIFY2(page < pages, qPrintable(u"row %1 missing or out of order"_s.arg(r)));
        QCOMPARE(printed.device->text(page).count(code(r)), 1);
    }

    // Sums and the summary close the last page only.
    double quantity = 0;
    double amount = 0;
    for (int r = 0; r < rows; ++r) {
        quantity += main->index(r, 2).data().toDouble();
        amount += main->index(r, 3).data().toDouble();
    }
    const QStringList last = printed.device->items(pages - 1);
    // The sums are recomputed from the model and formatted to two decimals, as the summed columns
    // are. items() is matched whole, so each sum must be drawn as its own string.
    QVERIFY(last.contains(QString::number(quantity, 'f', 2)));
    QVERIFY(last.contains(QString::number(amount, 'f', 2)));
    QVERIFY(printed.device->text(pages - 1).contains(u"制单：张三"_s));
    for (int p = 0; p + 1 < pages; ++p) {
        // The sum-row label and the summary prefix must not appear on any page before the last.
        QVERIFY(!printed.device->items(p).contains(u"合计"_s));
        QVERIFY(!printed.device->text(p).contains(u"制单："_s));
    }
    QVERIFY(last.contains(u"合计"_s));
}

void TestReportRenderer::longTextWrapsInsideItsRow()
{
    // This name is long enough that rows holding it need more height, so fewer of them fit on a
    // page than with the short default name.
    const QString longName = u"不锈钢内六角圆柱头螺钉加长型带弹簧垫圈与平垫圈组合件"_s.repeated(2);
    QVERIFY(rowsPerPage(longName) < rowsPerPage());

    auto main = lines(3, longName);
    const Printed printed = print(documentLayout(), main.get());
    // The whole name is printed, over several lines of its cell.
    const QString text = printed.device->text(0);
    QCOMPARE(text.count(longName), 3);
    // The page text contains the whole name three times, but no drawn item equals it, so each
    // cell's name was drawn in pieces.
    QVERIFY(!printed.device->items(0).contains(longName));
}

void TestReportRenderer::missingDatasetsPrintEmpty()
{
    // A layout may name a dataset the window does not hand over (dzd and djd pass no party record).
    ReportLayout layout = documentLayout();
    // The header field points at a dataset print does not pass, and the new column at a field Main
    // does not have. Both must print blank without stopping the page, leaving only the label and
    // the column title.
    layout.headerFields.append({u"客户"_s, u"[OtherDanJuName.mc]"_s});
    layout.columns.append(ReportColumn{u"nosuch"_s, u"备注"_s, 20, Qt::AlignLeft, -1, {}, true});
    auto main = lines(2);
    const Printed printed = print(layout, main.get());
    QCOMPARE(printed.device->pageCount(), 1);
    const QString text = printed.device->text(0);
    QVERIFY(text.contains(u"客户："_s));
    QVERIFY(text.contains(u"备注"_s));
    QVERIFY(text.contains(code(1)));

    // Naming a table dataset that does not exist keeps the column titles but prints no rows.
    layout.tableDataset = u"明细表信息"_s;
    const Printed noTable = print(layout, main.get());
    QCOMPARE(noTable.device->pageCount(), 1);
    QVERIFY(noTable.device->text(0).contains(u"货品编码"_s));
    QVERIFY(!noTable.device->text(0).contains(code(0)));
}

void TestReportRenderer::tableWiderThanPage_data()
{
    QTest::addColumn<bool>("bands");
    QTest::newRow("designed: shrunk to the page") << false;
    QTest::newRow("column bands") << true;
}

// Columns 220 mm wide on a 180 mm page: a designed layout shrinks them to fit; one that asks for
// bands prints code, name and quantity first, then code and amount, each band with its own sums.
void TestReportRenderer::tableWiderThanPage()
{
    QFETCH(bool, bands);
    ReportLayout layout = documentLayout();
    // These widths add up to 220 mm, against the 180 mm of kWidthMm.
    const QList<double> widths = {60, 60, 50, 50};
    for (int c = 0; c < widths.size(); ++c)
        layout.columns[c].width = widths.at(c);
    layout.bandKeyColumns = bands ? 1 : 0;
    constexpr int rows = 5;
    auto main = lines(rows);
    const Printed printed = print(layout, main.get());
    QVERIFY(printed.device);
    // Five rows fit on one page, so the second page can only come from the second band.
    const int pages = bands ? 2 : 1;
    QCOMPARE(printed.device->pageCount(), pages);
    QCOMPARE(printed.rendererPages, pages);

    double quantity = 0;
    double amount = 0;
    for (int r = 0; r < rows; ++r) {
        quantity += main->index(r, 2).data().toDouble();
        amount += main->index(r, 3).data().toDouble();
    }
    const QString quantitySum = QString::number(quantity, 'f', 2);
    const QString amountSum = QString::number(amount, 'f', 2);
    for (int p = 0; p < pages; ++p) {
        const QString text = printed.device->text(p);
        QVERIFY(text.contains(u"第 %1 页 共 %2 页"_s.arg(p + 1).arg(pages)));
        QVERIFY(text.contains(u"货品编码"_s));
        // Every band repeats all rows through the key column, so each code appears exactly once on
        // every page.
        for (int r = 0; r < rows; ++r)
            QCOMPARE(text.count(code(r)), 1);
        QVERIFY(printed.device->items(p).contains(u"合计"_s));
    }
    const QStringList first = printed.device->items(0);
    const QStringList last = printed.device->items(pages - 1);
    QVERIFY(first.contains(u"数量"_s));
    QVERIFY(first.contains(quantitySum));
    QVERIFY(last.contains(u"金额"_s));
    QVERIFY(last.contains(amountSum));
    QVERIFY(printed.device->text(pages - 1).contains(u"制单：张三"_s));
    if (bands) {
        QVERIFY(!first.contains(u"金额"_s));
        QVERIFY(!first.contains(amountSum));
        // The summary comes only after the last band, so the first band's page has none.
        QVERIFY(!printed.device->text(0).contains(u"制单："_s));
        QVERIFY(!last.contains(u"数量"_s));
        QVERIFY(!last.contains(quantitySum));
    }
}

QTEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
