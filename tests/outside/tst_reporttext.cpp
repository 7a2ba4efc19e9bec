/*
 * Tests ReportText::expand, which fills [dataset.field] and %[variable] placeholders in layout
 * text. It also tests ReportText::format, which turns a cell value into printed text, and
 * ReportDataset's lookup of fields by name or title. A FixedClock is installed for the whole test
 * object so that %[Today] gives a known date. cleanupTestCase installs nullptr before m_clock is
 * destroyed. The datasets are a header record, a two-row company table, and a model that carries
 * names only in its display header.
 */
#include "ReportFixtures.h"
#include "core/common/Clock.h"
#include "core/outside/ReportText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using zivo::outside::ReportDatasets;
using zivo::outside::ReportText;

class TestReportText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void expand_data();
    void expand();
    void format_data();
    void format();
    void fieldNamesFromHeader();
    void fetchesEveryRow();

private:
    std::unique_ptr<QStandardItemModel> m_top;
    std::unique_ptr<QStandardItemModel> m_company;
    std::unique_ptr<QStandardItemModel> m_sqlLike;
    // This fixed date and time are the values the today row expects.
    zivo::FixedClock m_clock{QDateTime(QDate(2024, 5, 6), QTime(9, 30))};
};

void TestReportText::initTestCase()
{
    zivo::Clock::install(&m_clock);
    // The field a.b contains a dot, so [a.b] can be checked as a field of the default dataset
    // rather than as field b of a dataset named a.
    m_top = zivo::test::makeTable({u"jhbh"_s, u"rq"_s, u"a.b"_s}, {u"单号"_s, u"日期"_s, u"点号"_s},
                                  {{u"JH24050007"_s, QDate(2024, 5, 1), u"dotted"_s}});
    // The second row has different values, so reading any row but the first would show in the
    // first-row-only case.
    m_company = zivo::test::makeTable({u"comp"_s, u"tel"_s}, {u"公司名称"_s, u"电话"_s},
                                      {{u"示例工厂"_s, u"0755-1234"_s}, {u"second row"_s, QString()}});
    // A model like QSqlQueryModel: column names as display titles, nothing in Qt::UserRole.
    m_sqlLike = std::make_unique<QStandardItemModel>(1, 1);
    m_sqlLike->setHeaderData(0, Qt::Horizontal, u"mc"_s);
    m_sqlLike->setData(m_sqlLike->index(0, 0), u"五金供应商"_s);
}

void TestReportText::cleanupTestCase()
{
    zivo::Clock::install(nullptr);
}

void TestReportText::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"采购进货单"_s << 0 << 0 << u"采购进货单"_s;
    // A placeholder without a dataset prefix reads from the default dataset passed to expand, here
    // TOP.
    QTest::newRow("default dataset") << u"单号：[jhbh]"_s << 0 << 0 << u"单号：JH24050007"_s;
    QTest::newRow("named dataset") << u"[TOP.jhbh]"_s << 0 << 0 << u"JH24050007"_s;
    // Dataset and field names match regardless of letter case.
    QTest::newRow("letter case") << u"[top.JHBH]"_s << 0 << 0 << u"JH24050007"_s;
    QTest::newRow("first row only") << u"[OtherDanJuNameComp.comp]"_s << 0 << 0 << u"示例工厂"_s;
    QTest::newRow("field by title") << u"[OtherDanJuNameComp.公司名称]"_s << 0 << 0 << u"示例工厂"_s;
    // The sql-like model has no UserRole names, so its display title mc serves as the field name.
    QTest::newRow("display title names the field") << u"[OtherDanJuName.mc]"_s << 0 << 0 << u"五金供应商"_s;
    QTest::newRow("date value") << u"[rq]"_s << 0 << 0 << u"2024-05-01"_s;
    QTest::newRow("dot in field name") << u"[a.b]"_s << 0 << 0 << u"dotted"_s;
    // Unknown fields and datasets expand to nothing and keep the text around them. Main is not
    // among the datasets passed in.
    QTest::newRow("missing field") << u"<[nosuch]>"_s << 0 << 0 << u"<>"_s;
    QTest::newRow("missing dataset") << u"<[Main.bm]>"_s << 0 << 0 << u"<>"_s;
    // A doubled opening bracket prints one literal bracket, and what follows is not expanded.
    QTest::newRow("escaped bracket") << u"[[jhbh]"_s << 0 << 0 << u"[jhbh]"_s;
    QTest::newRow("unclosed") << u"a [jhbh"_s << 0 << 0 << u"a [jhbh"_s;
    QTest::newRow("page numbers") << u"第 %[Page] 页 共 %[Pages] 页"_s << 2 << 5 << u"第 2 页 共 5 页"_s;
    // Page 0 expands %[Page] to nothing, leaving both spaces.
    QTest::newRow("no page yet") << u"第 %[Page] 页"_s << 0 << 0 << u"第  页"_s;
    QTest::newRow("today") << u"打印日期：%[Today]"_s << 1 << 1 << u"打印日期：2024-05-06"_s;
    // Unknown variables stay as written, and a % not followed by a bracket is plain text.
    QTest::newRow("unknown variable") << u"%[Author]"_s << 1 << 1 << u"%[Author]"_s;
    QTest::newRow("percent alone") << u"100% [jhbh]"_s << 1 << 1 << u"100% JH24050007"_s;
}

void TestReportText::expand()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QString, expected);
    const ReportDatasets datasets{{u"TOP"_s, m_top.get()},
                                  {u"OtherDanJuNameComp"_s, m_company.get()},
                                  {u"OtherDanJuName"_s, m_sqlLike.get()}};
    QCOMPARE(ReportText::expand(text, datasets, u"TOP"_s, page, pages), expected);
}

void TestReportText::format_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << QVariant() << 2 << QString() << QString();
    QTest::newRow("fixed decimals") << QVariant(12.5) << 2 << QString() << u"12.50"_s;
    // 2.675001 is used instead of 2.675, because the double nearest 2.675 lies just below it and
    // would round down to 2.67.
    QTest::newRow("rounding") << QVariant(2.675001) << 2 << QString() << u"2.68"_s;
    // Numbers are printed without thousands separators.
    QTest::newRow("no grouping") << QVariant(1234567.0) << 0 << QString() << u"1234567"_s;
    QTest::newRow("numeric text") << QVariant(u"3.456"_s) << 1 << QString() << u"3.5"_s;
    // With decimals -1, text is left as it is even when it looks numeric, so leading zeros
    // survive. The previous row shows that numeric text is rounded when decimals are set.
    QTest::newRow("code stays text") << QVariant(u"0012"_s) << -1 << QString() << u"0012"_s;
    QTest::newRow("other text") << QVariant(u"螺丝"_s) << 2 << QString() << u"螺丝"_s;
    QTest::newRow("whole double") << QVariant(3.0) << -1 << QString() << u"3"_s;
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet with decimals -1 it must print as 0.3.
    QTest::newRow("binary fraction") << QVariant(0.1 + 0.2) << -1 << QString() << u"0.3"_s;
    QTest::newRow("integer") << QVariant(42) << -1 << QString() << u"42"_s;
    QTest::newRow("date") << QVariant(QDate(2024, 5, 6)) << -1 << u"yyyy年MM月dd日"_s << u"2024年05月06日"_s;
    QTest::newRow("date default") << QVariant(QDate(2024, 5, 6)) << -1 << QString() << u"2024-05-06"_s;
    // Date or date-time text is parsed when a date format is given. Text that is not a valid date
    // comes back unchanged, as the not-a-date row checks.
    QTest::newRow("date text") << QVariant(u"2024-05-06"_s) << -1 << u"dd/MM/yyyy"_s << u"06/05/2024"_s;
    QTest::newRow("time stamp text") << QVariant(u"2024-05-06 08:09:10"_s) << -1 << u"MM-dd HH:mm"_s
                                     << u"05-06 08:09"_s;
    QTest::newRow("not a date") << QVariant(u"2024-13-45"_s) << -1 << u"dd/MM/yyyy"_s << u"2024-13-45"_s;
}

void TestReportText::format()
{
    QFETCH(QVariant, value);
    QFETCH(int, decimals);
    QFETCH(QString, dateFormat);
    QFETCH(QString, expected);
    QCOMPARE(ReportText::format(value, decimals, dateFormat), expected);
}

void TestReportText::fieldNamesFromHeader()
{
    const zivo::outside::ReportDataset withNames{u"Main"_s, m_top.get()};
    QCOMPARE(withNames.fields(), (QStringList{u"jhbh"_s, u"rq"_s, u"a.b"_s}));
    QCOMPARE(withNames.titles(), (QStringList{u"单号"_s, u"日期"_s, u"点号"_s}));
    // column() matches field names regardless of case, also matches titles, and returns -1 when
    // neither matches.
    QCOMPARE(withNames.column(u"RQ"_s), 1);
    QCOMPARE(withNames.column(u"日期"_s), 1);
    QCOMPARE(withNames.column(u"nosuch"_s), -1);

    const zivo::outside::ReportDataset sqlLike{u"Main"_s, m_sqlLike.get()};
    // With no names in Qt::UserRole, the field names come from the display titles.
    QCOMPARE(sqlLike.fields(), QStringList{u"mc"_s});
}

// A model that hands out its rows in batches, as a query model does.
class LazyModel : public QStandardItemModel
{
public:
    // Starts with one batch already loaded, as a query model does after its first fetch.
    LazyModel(int total, int batch) : QStandardItemModel(0, 1), m_total(total), m_batch(batch)
    {
        fetchMore({});
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        // Only the root has rows, and more remain until m_total rows are loaded.
        return !parent.isValid() && rowCount() < m_total;
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid())
            return;
        // Each call adds up to m_batch rows, and each item's text is its own row number.
        for (int i = 0; i < m_batch && rowCount() < m_total; ++i)
            appendRow(new QStandardItem(QString::number(rowCount())));
    }

private:
    int m_total;
    int m_batch;
};

void TestReportText::fetchesEveryRow()
{
    // 1000 rows in batches of 256: 256 are loaded at first, and three more fetches bring the count
    // to 512, 768 and then 1000.
    LazyModel model(1000, 256);
    QVERIFY(model.rowCount() < 1000);
    const zivo::outside::ReportDataset dataset{u"TOP"_s, &model};
    // The dataset must report all 1000 rows, not just the 256 already loaded, so it has to keep
    // fetching; row 999 then holds "999".
    QCOMPARE(dataset.rowCount(), 1000);
    QCOMPARE(dataset.value(999, 0).toString(), u"999"_s);
}

QTEST_MAIN(TestReportText)
#include "tst_reporttext.moc"
