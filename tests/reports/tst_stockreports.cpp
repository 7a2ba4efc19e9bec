#include "core/app/DemoData.h"
#include "core/common/Clock.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/DocumentTypes.h"
#include "core/reports/ReportDefinitions.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QTest>
#include <cmath>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::DocumentType;
using documents::DocumentTypes;
using reports::ReportDefinition;
using reports::ReportDefinitions;
using reports::ReportRun;
using reports::ReportValues;
using test::rowName;

namespace {

const ReportDefinition &reportOf(const QString &code)
{
    const ReportDefinition *report = ReportDefinitions::findByCode(code);
    if (!report)
        qFatal("no report %s", qPrintable(code));
    return *report;
}

const QStringList stockCodes{u"7800"_s, u"7801"_s, u"7802"_s, u"7803"_s, u"7804"_s};

// A run's rows by item code, each as field -> value.
using Rows = QMap<QString, QVariantMap>;

Rows run(db::Database &db, const QString &code, const ReportValues &values)
{
    const ReportDefinition &report = reportOf(code);
    const auto columns = report.columnsFor(values.choice);
    Rows result;
    for (const QVariantList &row : ReportRun::rows(db, report, values)) {
        QVariantMap fields;
        for (int i = 0; i < columns.size(); ++i)
            fields.insert(columns.at(i).field, row.value(i));
        const QString bm = fields.value(u"bm"_s).toString();
        if (result.contains(bm))
            qFatal("item %s listed twice", qPrintable(bm));
        result.insert(bm, fields);
    }
    return result;
}

ReportValues valuesOf(const QString &code)
{
    return reportOf(code).defaults({2024, 5, 20});
}

ReportValues period(const QString &code, const QDate &from, const QDate &to, const QStringList &options = {})
{
    ReportValues values = valuesOf(code);
    values.from = from;
    values.to = to;
    values.options = options;
    return values;
}

ReportValues cutOff(const QString &code, const QDate &day)
{
    ReportValues values = valuesOf(code);
    values.cutOff = day;
    return values;
}

bool same(const QVariant &actual, const QVariant &expected)
{
    if (expected.isNull() || actual.isNull())
        return expected.isNull() == actual.isNull();
    const double a = actual.toDouble(), e = expected.toDouble();
    return std::abs(a - e) <= 1e-6 * std::max(1.0, std::abs(e));
}

#define COMPARE_FIGURE(actual, expected, what)                                                               \
    QVERIFY2(same(actual, expected), qPrintable(what + u": "_s + QVariant(actual).toString() +               \
                                                u" instead of "_s + QVariant(expected).toString()))

void addItem(db::Database &db, const QString &code, const QVariant &startnu, const QVariant &price = 0,
             const QString &warehouse = u"主仓"_s, const QString &category = u"五金"_s)
{
    db.exec(
        u"INSERT INTO wwl_main (bm, bm2, mcxh, startnu, Price, ck, leibie) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
        {code, QString(code + u"F"_s), code, startnu, price, warehouse, category});
}

struct Line {
    QString item;
    double quantity;
    QVariant price = {}; // jj, or the adjustment documents' je
};

// One document of the type with its lines; zf as given (null: NULL). rq may carry a time of day.
void addDocument(db::Database &db, const QString &typeKey, const QString &number, const QVariant &rq,
                 const QList<Line> &lines, const QVariant &zf = u"N"_s)
{
    const DocumentType *type = DocumentTypes::find(typeKey);
    if (!type)
        qFatal("no type %s", qPrintable(typeKey));
    db.exec(u"INSERT INTO "_s + type->headerTable + u" (jhbh, rq, zt, zf) VALUES (?, ?, ?, ?)"_s,
            {number, rq, u"N"_s, zf});
    const QString priceColumn = type->adjustmentLines ? u"je"_s : u"jj"_s;
    for (const Line &line : lines)
        db.exec(u"INSERT INTO "_s + type->lineTable + u" (jhbh, bm, shl, "_s + priceColumn +
                    u") VALUES (?, ?, ?, ?)"_s,
                {number, line.item, line.quantity, line.price});
}

// The stock and its value worked out here from the stored rows, line by line: the catalogue's
// opening quantity and price, then every line of a stock-moving type whose header says "N" and
// whose date is not after the day.
struct Oracle {
    struct Item {
        QVariant startnu;
        double price = 0;
        std::map<QDate, std::pair<double, double>> moves; // day -> (quantity, value), signed
    };
    QMap<QString, Item> items;

    explicit Oracle(db::Database &db)
    {
        for (const QVariantList &row : db.rows(u"SELECT bm, startnu, Price FROM wwl_main"_s))
            items[row[0].toString()] = {row[1], row[2].toDouble(), {}};
        for (const DocumentType &type : DocumentTypes::all()) {
            if (type.stockEffect == 0)
                continue;
            const QString value = type.adjustmentLines ? u"l.je"_s : u"l.jj"_s;
            const auto rows = db.rows(u"SELECT l.bm, h.rq, h.zf, l.shl, "_s + value + u" FROM "_s +
                                      type.lineTable + u" l JOIN "_s + type.headerTable + u" h ON h."_s +
                                      type.keyColumn + u" = l."_s + type.keyColumn);
            for (const QVariantList &row : rows) {
                if (row[2].toString() != u"N"_s || !items.contains(row[0].toString()))
                    continue;
                const QDate day = QDate::fromString(row[1].toString().left(10), Qt::ISODate);
                const double quantity = row[3].toDouble();
                const double amount = type.adjustmentLines ? row[4].toDouble() : quantity * row[4].toDouble();
                auto &[q, v] = items[row[0].toString()].moves[day];
                q += type.stockEffect * quantity;
                v += type.stockEffect * amount;
            }
        }
    }
    // The stock at the end of the day; null when the opening quantity is.
    QVariant quantity(const QString &bm, const QDate &day) const
    {
        const Item item = items.value(bm);
        return item.startnu.isNull() ? QVariant()
                                     : QVariant(item.startnu.toDouble() + moved(item, day).first);
    }
    // The same with an empty opening quantity counted 0, and its value.
    std::pair<double, double> figures(const QString &bm, const QDate &day) const
    {
        const Item item = items.value(bm);
        const auto [q, v] = moved(item, day);
        return {item.startnu.toDouble() + q, item.price * item.startnu.toDouble() + v};
    }

private:
    static std::pair<double, double> moved(const Item &item, const QDate &day)
    {
        std::pair<double, double> sum{0, 0};
        for (auto it = item.moves.begin(); it != item.moves.end() && it->first <= day; ++it) {
            sum.first += it->second.first;
            sum.second += it->second.second;
        }
        return sum;
    }
};

// The days the generated database is read at, and the item the extra documents move.
const QDate endOfMonth{2025, 2, 28};
const QDate midMonth{2024, 11, 20};

// The demo database (two years up to 2025-03-15), with on each day read: a header whose void flag
// is null, a voided sale, a receipt and an adjustment on the day, a sale the day after and a
// defective-goods return; one item has no opening quantity.
struct GeneratedHome {
    explicit GeneratedHome(const QString &engine) : home(engine)
    {
        db::Database &db = home.db();
        app::DemoData::fill(db, 1);
        const QStringList codes = db.rows(u"SELECT bm FROM wwl_main ORDER BY bm"_s).size() > 3
                                      ? QStringList{db.scalar(u"SELECT MIN(bm) FROM wwl_main"_s).toString(),
                                                    db.scalar(u"SELECT MAX(bm) FROM wwl_main"_s).toString()}
                                      : QStringList{};
        if (codes.isEmpty())
            qFatal("the demo data holds no goods");
        item = codes.first();
        noOpening = codes.last();
        db::Transaction t(db);
        db.exec(u"UPDATE wwl_main SET startnu = NULL WHERE bm = ?"_s, {noOpening});
        int n = 0;
        for (const QDate &day : {endOfMonth, midMonth}) {
            const QString tag = QString::number(++n);
            addDocument(db, u"jhd"_s, u"ZJH"_s + tag, day, {{item, 1000, 1}, {noOpening, 1000, 1}},
                        QVariant());
            addDocument(db, u"xsd"_s, u"ZXS"_s + tag, day, {{item, 500, 2}}, u"Y"_s);
            addDocument(db, u"jhd"_s, u"ZJHB"_s + tag, day, {{item, 7, 2.5}, {noOpening, 4, 3}});
            addDocument(db, u"dzd"_s, u"ZDZ"_s + tag, day, {{item, 2, 9.75}});
            addDocument(db, u"xsd"_s, u"ZXSB"_s + tag, day.addDays(1), {{item, 3, 4}, {noOpening, 1, 4}});
            addDocument(db, u"cfd"_s, u"ZCF"_s + tag, day, {{item, 50, 1}});
        }
        t.commit();
    }
    test::TestHome home;
    QString item, noOpening;
};

} // namespace

class tst_StockReports : public QObject
{
    Q_OBJECT

    FixedClock m_clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    std::map<QString, std::unique_ptr<GeneratedHome>> m_generated;

    GeneratedHome &generated(const QString &engine)
    {
        auto &slot = m_generated[engine];
        if (!slot)
            slot = std::make_unique<GeneratedHome>(engine);
        return *slot;
    }

private Q_SLOTS:
    void initTestCase() { Clock::install(&m_clock); }
    void cleanupTestCase()
    {
        m_generated.clear();
        Clock::install(nullptr);
    }

    // On a generated database every report that shows the stock at a day shows the same stock as
    // worked out line by line here: the stock query and the stock detail at the day, the monthly
    // report with the balance recomputed for the month up to the day, the summary for a period
    // that starts in the middle of the history and ends on the day (its opening being the stock and
    // value of the day before), and the book quantity of a stocktaking at the day.
    void everyReportShowsTheSameStock_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("day");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "end of a month")) << e << endOfMonth;
            QTest::newRow(rowName(e, "middle of a month")) << e << midMonth;
        }
    }
    void everyReportShowsTheSameStock()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, day);
        GeneratedHome &g = generated(engine);
        db::Database &db = g.home.db();
        const Oracle oracle(db);
        const QDate summaryFrom = day.addDays(-45);

        const Rows query = run(db, u"7800"_s, cutOff(u"7800"_s, day));
        const Rows detail = run(db, u"7801"_s, cutOff(u"7801"_s, day));
        const Rows monthly = run(db, u"7803"_s,
                                 period(u"7803"_s, QDate(day.year(), day.month(), 1), day,
                                        {QString::fromUtf16(reports::options::carryForward)}));
        const Rows summary = run(db, u"7802"_s, period(u"7802"_s, summaryFrom, day));

        documents::DocumentStore store(db, *DocumentTypes::find(u"pdzy"));
        documents::Document sheet = store.newDocument();
        for (const QString &bm : oracle.items.keys()) {
            documents::DocumentLine line;
            line.set(u"bm"_s, bm);
            sheet.lines << line;
        }
        sheet.header.set(u"JSDate"_s, day);
        store.fillBookQuantities(sheet, true);

        QCOMPARE(query.keys(), oracle.items.keys());
        QCOMPARE(detail.keys(), oracle.items.keys());
        QCOMPARE(monthly.keys(), oracle.items.keys());
        QCOMPARE(summary.keys(), oracle.items.keys());
        QVERIFY(oracle.quantity(g.noOpening, day).isNull());
        QVERIFY(oracle.quantity(g.item, day) != oracle.quantity(g.item, day.addDays(-1)));
        int line = 0;
        for (const QString &bm : oracle.items.keys()) {
            const QVariant stock = oracle.quantity(bm, day);
            COMPARE_FIGURE(query[bm][u"kushl"_s], stock, u"7800 "_s + bm);
            COMPARE_FIGURE(detail[bm][u"kushl"_s], stock, u"7801 "_s + bm);
            COMPARE_FIGURE(monthly[bm][u"qmjc_shl"_s], stock, u"7803 "_s + bm);
            const QVariant book = sheet.lines.at(line++).value(u"kushl"_s);
            COMPARE_FIGURE(book, stock, u"stocktaking "_s + bm);

            const auto [opening, openingValue] = oracle.figures(bm, summaryFrom.addDays(-1));
            const auto [closing, closingValue] = oracle.figures(bm, day);
            COMPARE_FIGURE(summary[bm][u"startnu"_s], opening, u"7802 opening "_s + bm);
            COMPARE_FIGURE(summary[bm][u"qjjine"_s], openingValue, u"7802 opening value "_s + bm);
            COMPARE_FIGURE(summary[bm][u"qmjc_shl"_s], closing, u"7802 closing "_s + bm);
            COMPARE_FIGURE(summary[bm][u"qmjc_jine"_s], closingValue, u"7802 closing value "_s + bm);
        }
    }

    // The stock query at a cut-off: the day itself counts in full, a time of day or not; voided
    // documents, headers without a void flag, defective goods and later days do not; two lines of
    // one item both count; an item without an opening quantity shows no stock.
    void stockAtTheCutOff_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        for (const QString &e : test::testEngines())
            for (const char *code : {"7800", "7801"})
                QTest::newRow(rowName(e, code)) << e << QString::fromLatin1(code);
    }
    void stockAtTheCutOff()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        test::TestHome home(engine);
        db::Database &db = home.db();
        addItem(db, u"A"_s, 10);
        addItem(db, u"B"_s, {});
        addItem(db, u"C"_s, 4);
        const QDate day{2024, 3, 10};
        addDocument(db, u"jhd"_s, u"J1"_s, day, {{u"A"_s, 5}, {u"A"_s, 2}, {u"B"_s, 3}});
        addDocument(db, u"lld"_s, u"L1"_s, QDateTime(day, QTime(15, 30)), {{u"A"_s, 1}});
        addDocument(db, u"xsd"_s, u"X1"_s, day, {{u"A"_s, 100}}, u"Y"_s);
        addDocument(db, u"xsd"_s, u"X2"_s, day, {{u"A"_s, 100}}, QVariant());
        addDocument(db, u"cfd"_s, u"C1"_s, day, {{u"A"_s, 100}});
        addDocument(db, u"thd"_s, u"T1"_s, day.addDays(1), {{u"A"_s, 100}});

        const Rows rows = run(db, code, cutOff(code, day));
        QCOMPARE(rows.keys(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        COMPARE_FIGURE(rows[u"A"_s][u"kushl"_s], 16.0, u"A"_s);
        QVERIFY(rows[u"B"_s][u"kushl"_s].isNull());
        COMPARE_FIGURE(rows[u"C"_s][u"kushl"_s], 4.0, u"C"_s);
        if (code == u"7801") {
            COMPARE_FIGURE(rows[u"A"_s][u"bqshr_shl"_s], 7.0, u"receipts"_s);
            COMPARE_FIGURE(rows[u"A"_s][u"bqfch_shl"_s], 1.0, u"dispatches"_s);
            COMPARE_FIGURE(rows[u"B"_s][u"bqshr_shl"_s], 3.0, u"receipts without opening"_s);
        }
        COMPARE_FIGURE(run(db, code, cutOff(code, day.addDays(-1)))[u"A"_s][u"kushl"_s], 10.0,
                       u"day before"_s);
    }

    // The summary values each line at quantity × price, an adjustment at the amount it stores (an
    // empty one at 0), never at the item's price; a loan out lowers the dispatches and both closing
    // columns; an item without movement closes on its opening figures.
    void summaryValuesTheMovements_data() { test::addEngineRows(); }
    void summaryValuesTheMovements()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        addItem(db, u"A"_s, 10, 100);
        addItem(db, u"Q"_s, 6, 2.5);
        addItem(db, u"N"_s, {}, {});
        const QDate from{2024, 5, 1}, to{2024, 5, 31};
        addDocument(db, u"jhd"_s, u"J1"_s, from, {{u"A"_s, 2, 3}});
        addDocument(db, u"dzd"_s, u"DZ1"_s, QDate(2024, 5, 10), {{u"A"_s, 5, 12.5}, {u"A"_s, 1, {}}});
        addDocument(db, u"djd"_s, u"DJ1"_s, QDate(2024, 5, 11), {{u"A"_s, 1, 4}});
        addDocument(db, u"jiechu"_s, u"JC1"_s, to, {{u"A"_s, 3, 7}});
        addDocument(db, u"hairu"_s, u"HR1"_s, QDate(2024, 6, 1), {{u"A"_s, 3, 7}});
        addDocument(db, u"ruku"_s, u"RK1"_s, QDate(2024, 4, 30), {{u"A"_s, 4, 10}});

        const Rows rows = run(db, u"7802"_s, period(u"7802"_s, from, to));
        QCOMPARE(rows.keys(), (QStringList{u"A"_s, u"N"_s, u"Q"_s}));
        const QVariantMap a = rows[u"A"_s];
        COMPARE_FIGURE(a[u"startnu"_s], 14.0, u"opening"_s);
        COMPARE_FIGURE(a[u"qjjine"_s], 1040.0, u"opening value"_s);
        COMPARE_FIGURE(a[u"bqshr_shl"_s], 8.0, u"receipts"_s);
        COMPARE_FIGURE(a[u"bqshr_jine"_s], 18.5, u"receipts value"_s);
        COMPARE_FIGURE(a[u"bqfch_shl"_s], 4.0, u"dispatches"_s);
        COMPARE_FIGURE(a[u"bqfch_jine"_s], 25.0, u"dispatches value"_s);
        COMPARE_FIGURE(a[u"qmjc_shl"_s], 18.0, u"closing"_s);
        COMPARE_FIGURE(a[u"qmjc_jine"_s], 1033.5, u"closing value"_s);

        for (const auto &[bm, quantity, value] :
             {std::tuple{u"Q"_s, 6.0, 15.0}, std::tuple{u"N"_s, 0.0, 0.0}}) {
            const QVariantMap q = rows[bm];
            COMPARE_FIGURE(q[u"startnu"_s], quantity, bm);
            COMPARE_FIGURE(q[u"qjjine"_s], value, bm);
            COMPARE_FIGURE(q[u"bqshr_shl"_s], 0.0, bm);
            COMPARE_FIGURE(q[u"bqfch_jine"_s], 0.0, bm);
            COMPARE_FIGURE(q[u"qmjc_shl"_s], quantity, bm);
            COMPARE_FIGURE(q[u"qmjc_jine"_s], value, bm);
        }
    }

    // The monthly report: without "计算上月结存" the balance brought forward is the stored syjc (0
    // when empty); with it, the stock on the day before the month, a document of the first day
    // counting in the month. "只要本月收入\发出数据" keeps the items that moved, even when their
    // receipts and dispatches cancel out.
    void monthlyBalances_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected"); // "item brought-forward receipts dispatches closing"
        const QString carry = QString::fromUtf16(reports::options::carryForward);
        const QString moved = QString::fromUtf16(reports::options::movedOnly);
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "stored balance"))
                << e << QStringList{} << QStringList{u"A 7 5 3 9"_s, u"B 0 2 2 0"_s, u"C 0 0 0 0"_s};
            QTest::newRow(rowName(e, "recomputed"))
                << e << QStringList{carry} << QStringList{u"A 12 5 3 14"_s, u"B 1 2 2 1"_s, u"C 8 0 0 8"_s};
            QTest::newRow(rowName(e, "moved only"))
                << e << QStringList{moved} << QStringList{u"A 7 5 3 9"_s, u"B 0 2 2 0"_s};
            QTest::newRow(rowName(e, "recomputed, moved only"))
                << e << QStringList{carry, moved} << QStringList{u"A 12 5 3 14"_s, u"B 1 2 2 1"_s};
        }
    }
    void monthlyBalances()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        addItem(db, u"A"_s, 10);
        addItem(db, u"B"_s, 1);
        addItem(db, u"C"_s, 8);
        db.exec(u"UPDATE wwl_main SET syjc = 7, qmjc = 99 WHERE bm = 'A'"_s);
        const QDate from{2024, 5, 1}, to{2024, 5, 31};
        addDocument(db, u"jhd"_s, u"J0"_s, QDate(2024, 4, 30), {{u"A"_s, 2, 1}});
        addDocument(db, u"jhd"_s, u"J1"_s, from, {{u"A"_s, 5, 1}, {u"B"_s, 2, 1}});
        addDocument(db, u"xsd"_s, u"X1"_s, to, {{u"A"_s, 3, 2}, {u"B"_s, 2, 2}});
        addDocument(db, u"xsd"_s, u"X2"_s, QDate(2024, 6, 1), {{u"C"_s, 1, 2}});

        QStringList actual;
        // The month's amounts take in none of the lines before it, however the balance is found.
        const QMap<QString, QString> monthAmounts{{u"A"_s, u"5 6"_s}, {u"B"_s, u"2 4"_s}, {u"C"_s, u"0 0"_s}};
        for (const QVariantMap &row : run(db, u"7803"_s, period(u"7803"_s, from, to, options))) {
            const QString bm = row[u"bm"_s].toString();
            QStringList figures{bm};
            for (const char *field : {"syjc_shl", "bqshr_shl", "bqfch_shl", "qmjc_shl"})
                figures << QString::number(row[QString::fromLatin1(field)].toDouble());
            actual << figures.join(u' ');
            QCOMPARE(QString::number(row[u"bqshr_jine"_s].toDouble()) + u' ' +
                         QString::number(row[u"bqfch_jine"_s].toDouble()),
                     monthAmounts.value(bm));
        }
        QCOMPARE(actual, expected);
    }

    // The alarm lists an item whose stock reached a limit that is set, both bounds included; a
    // limit of 0 is no limit, and an item without stock is never listed.
    void alarmBounds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<bool>("listed");
        struct Case {
            const char *name;
            double lower, upper;
            QVariant stock;
            bool listed;
        };
        const QList<Case> cases{
            {"no limits, stock 0", 0, 0, 0.0, false},
            {"no limits, stock 5", 0, 0, 5.0, false},
            {"at the upper limit", 10, 100, 100.0, true},
            {"between the limits", 10, 100, 50.0, false},
            {"at the lower limit", 10, 100, 10.0, true},
            {"below the lower limit", 10, 100, -3.0, true},
            {"lower limit only, above it", 10, 0, 50.0, false},
            {"lower limit only, below it", 10, 0, 5.0, true},
            {"upper limit only, empty", 0, 100, 0.0, false},
            {"upper limit only, above it", 0, 100, 150.0, true},
            {"no opening quantity", 10, 100, QVariant(), false},
        };
        for (const QString &e : test::testEngines())
            for (const Case &c : cases)
                QTest::newRow(rowName(e, c.name)) << e << c.lower << c.upper << c.stock << c.listed;
    }
    void alarmBounds()
    {
        QFETCH(QString, engine);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QVariant, stock);
        QFETCH(bool, listed);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Half of the stock is the opening quantity, the rest came in by a receipt.
        addItem(db, u"A"_s, stock.isNull() ? QVariant() : QVariant(stock.toDouble() / 2));
        db.exec(u"UPDATE wwl_main SET DepotDown = ?, DepotUp = ? WHERE bm = 'A'"_s, {lower, upper});
        addDocument(db, u"jhd"_s, u"J1"_s, QDate(2024, 5, 1),
                    {{u"A"_s, stock.isNull() ? 1 : stock.toDouble() / 2}});
        const Rows rows = run(db, u"7804"_s, valuesOf(u"7804"_s));
        QCOMPARE(rows.contains(u"A"_s), listed);
        if (listed) {
            COMPARE_FIGURE(rows[u"A"_s][u"kushl"_s], stock, u"stock"_s);
            COMPARE_FIGURE(rows[u"A"_s][u"depotdown"_s], lower, u"lower"_s);
            COMPARE_FIGURE(rows[u"A"_s][u"depotup"_s], upper, u"upper"_s);
        }
    }

    // The goods boxes: a warehouse (a quote in its name and all), a warehouse and a category, a
    // code that wins over both where the report has the code box; a category without a warehouse
    // runs nothing.
    void goodsBoxes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("expected"); // empty: runs nothing
        const QString quoted = u"王's 仓"_s;
        for (const QString &e : test::testEngines()) {
            for (const QString &code : stockCodes) {
                const bool codeBox = reportOf(code).items.codeBox;
                const QByteArray c = code.toLatin1();
                QTest::newRow(rowName(e, QByteArray(c + " everything").constData()))
                    << e << code << QString() << QString() << QString()
                    << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
                QTest::newRow(rowName(e, QByteArray(c + " quoted warehouse").constData()))
                    << e << code << quoted << QString() << QString() << QStringList{u"B"_s, u"C"_s};
                QTest::newRow(rowName(e, QByteArray(c + " warehouse and category").constData()))
                    << e << code << quoted << u"包'装"_s << QString() << QStringList{u"C"_s};
                QTest::newRow(rowName(e, QByteArray(c + " category alone").constData()))
                    << e << code << QString() << u"包'装"_s << QString() << QStringList{};
                QTest::newRow(rowName(e, QByteArray(c + " a code beside the boxes").constData()))
                    << e << code << u"主仓"_s << u"包'装"_s << u"B"_s
                    << (codeBox ? QStringList{u"B"_s} : QStringList{u"D"_s});
                QTest::newRow(rowName(e, QByteArray(c + " a code beside a category alone").constData()))
                    << e << code << QString() << u"包'装"_s << u" D "_s
                    << (codeBox ? QStringList{u"D"_s} : QStringList{});
            }
        }
    }
    void goodsBoxes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, warehouse);
        QFETCH(QString, category);
        QFETCH(QString, item);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const QString quoted = u"王's 仓"_s;
        addItem(db, u"A"_s, 1, 0, u"主仓"_s, u"五金"_s);
        addItem(db, u"B"_s, 1, 0, quoted, u"五金"_s);
        addItem(db, u"C"_s, 1, 0, quoted, u"包'装"_s);
        addItem(db, u"D"_s, 1, 0, u"主仓"_s, u"包'装"_s);
        // Every item at its limit, so that the alarm lists what its filter keeps.
        db.exec(u"UPDATE wwl_main SET DepotDown = 1"_s);
        addDocument(db, u"jhd"_s, u"J1"_s, QDate(2024, 5, 2),
                    {{u"A"_s, 0}, {u"B"_s, 0}, {u"C"_s, 0}, {u"D"_s, 0}});

        const ReportDefinition &report = reportOf(code);
        ReportValues values = report.defaults({2024, 5, 20});
        values.warehouse = warehouse;
        values.category = category;
        values.itemCode = item;
        if (reportOf(code).options.size() > 0)
            values.options = {QString::fromUtf16(reports::options::carryForward)};
        QCOMPARE(report.statement(values, db.engine()).runs, !expected.isEmpty());
        QCOMPARE(run(db, code, values).keys(), expected);
    }

    // What the windows show and ask for.
    void definitions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("codeBox");
        QTest::addColumn<bool>("hasPeriod");
        QTest::addColumn<bool>("hasCutOff");
        QTest::addColumn<QString>("titles");
        QTest::addRow("7800")
            << u"7800"_s << u"Twkccx"_s << u"库存查询"_s << u"ConfigKuCunChaXun"_s << true << false << true
            << u"货品编码 特性代码 货品名称 货品规格 单位 现存数量 替代品 备注 存放仓库 中分类"_s;
        QTest::addRow("7801")
            << u"7801"_s << u"Tw_kc_hzb"_s << u"库存明细报表"_s << u"ConfigKuCunMingXi"_s << false << false
            << true
            << u"货品编码 特性代码 货品名称 货品规格 单位 初期库存量 至今收入量 至今发出量 "
               u"现有库存量 平均价 入库单价 出库单价 库存上限 库存下限 A\\B\\C类 中分类 生产厂商 "
               u"替代品 创建人代码 创建时间 备 注"_s;
        QTest::addRow("7802")
            << u"7802"_s << u"Twhz_kucun"_s << u"库存汇总表"_s << u"ConfigKuCunHuiZong"_s << false << true
            << false
            << u"货品编码 特性代码 货品名称 货品规格 单位 初期结存|数量 初期结存|金额 本期收入|数量 "
               u"本期收入|金额 本期发出|数量 本期发出|金额 期末结存|数量 期末结存|金额 仓库 类别"_s;
        QTest::addRow("7803")
            << u"7803"_s << u"Tw_yjbb"_s << u"库存月结报表"_s << u"ConfigKuCunYueJie"_s << true << true
            << true
            << u"货品编码 特性代码 货品名称 货品规格 单位 上月结存 本月收入|数量 本月收入|金额 "
               u"本月发出|数量 本月发出|金额 本月结存 仓库 类别"_s;
        QTest::addRow("7804")
            << u"7804"_s << u"Twkcbj_kucunbaojing"_s << u"库存报警"_s << u"ConfigKuCunBaoJing"_s << true
            << false << false
            << u"货品编码 特性代码 货品名称 货品规格 单位 库存上限 库存下限 现存数量 替代品 备注 仓库 类别"_s;
    }
    void definitions()
    {
        QFETCH(QString, code);
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        QFETCH(QString, section);
        QFETCH(bool, codeBox);
        QFETCH(bool, hasPeriod);
        QFETCH(bool, hasCutOff);
        QFETCH(QString, titles);
        const ReportDefinition &report = reportOf(code);
        QCOMPARE(ReportDefinitions::findByClass(windowClass), &report);
        QCOMPARE(report.heading(), caption);
        QVERIFY(report.items.shown);
        QCOMPARE(report.items.settingsSection, section);
        QCOMPARE(report.items.codeBox, codeBox);
        QCOMPARE(report.hasPeriod, hasPeriod);
        QCOMPARE(report.hasCutOff, hasCutOff);
        QVERIFY(!report.voidToggle);
        QVERIFY(report.voidField.isEmpty());
        QStringList actual;
        for (const auto &column : report.columns)
            actual << column.title;
        QCOMPARE(actual.join(u' '), titles);
        if (hasPeriod) {
            const ReportValues values = report.defaults({2024, 2, 10});
            QCOMPARE(values.from, QDate(2024, 2, 1));
            QCOMPARE(values.to, QDate(2024, 2, 29));
        }
    }
};

QTEST_MAIN(tst_StockReports)
#include "tst_stockreports.moc"
