#include "core/documents/DocumentTypes.h"
#include "core/documents/StockFormula.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::DocumentTypes;
using documents::StockDates;
using documents::StockFormula;
using documents::StockItems;
using documents::StockRow;
using test::rowName;

namespace {

void addItem(db::Database &db, const QString &code, const QVariant &startnu,
             const QString &warehouse = u"主仓"_s, const QString &category = u"五金"_s)
{
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, startnu, ck, leibie) VALUES (?, ?, ?, ?, ?)"_s,
            {code, code, startnu, warehouse, category});
}

// One document of the type dated rq with one line per (item, quantity); zf as given (null: NULL).
void addDocument(db::Database &db, const QString &typeKey, const QString &number, const QDate &rq,
                 const QList<std::pair<QString, double>> &lines, const QVariant &zf = u"N"_s,
                 const QString &zt = u"N"_s)
{
    const documents::DocumentType *type = DocumentTypes::find(typeKey);
    QVERIFY(type);
    db.exec(u"INSERT INTO "_s + type->headerTable + u" (jhbh, rq, zt, zf) VALUES (?, ?, ?, ?)"_s,
            {number, rq, zt, zf});
    for (const auto &[item, quantity] : lines)
        db.exec(u"INSERT INTO "_s + type->lineTable + u" (jhbh, bm, shl) VALUES (?, ?, ?)"_s,
                {number, item, quantity});
}

QMap<QString, QVariant> quantities(const QList<StockRow> &rows)
{
    QMap<QString, QVariant> result;
    for (const StockRow &row : rows)
        result.insert(row.code, row.quantity());
    return result;
}

// The fixture the date tests count by hand:
//   A opens with 100, B with 20, C with 5 and has no documents, D has no opening quantity.
//   2024-03-01 jhd  A +50, B +10
//   2024-03-10 lld  A −30            (two lines of A: 20 and 10)
//   2024-03-15 xsd  A −5  (void)
//   2024-03-20 cfd  A 40             (never counts)
//   2024-03-31 tld  B +4
//   2024-04-01 thd  A −7
//   2024-04-05 jiechu A −3, hairu A +1 on 2024-04-06
//   2024-04-10 ruku D +8
//   2024-04-12 djd  B −2, header zf null (left out like a void one)
void fillFixture(db::Database &db)
{
    db::Transaction t(db);
    addItem(db, u"A"_s, 100);
    addItem(db, u"B"_s, 20, u"辅仓"_s, u"包装"_s);
    addItem(db, u"C"_s, 5, u"主仓"_s, u"包装"_s);
    addItem(db, u"D"_s, {});
    addDocument(db, u"jhd"_s, u"JH24030001"_s, {2024, 3, 1}, {{u"A"_s, 50}, {u"B"_s, 10}});
    addDocument(db, u"lld"_s, u"LL24030001"_s, {2024, 3, 10}, {{u"A"_s, 20}, {u"A"_s, 10}});
    addDocument(db, u"xsd"_s, u"XS24030001"_s, {2024, 3, 15}, {{u"A"_s, 5}}, u"Y"_s);
    addDocument(db, u"cfd"_s, u"CF24030001"_s, {2024, 3, 20}, {{u"A"_s, 40}});
    addDocument(db, u"tld"_s, u"TL24030001"_s, {2024, 3, 31}, {{u"B"_s, 4}});
    addDocument(db, u"thd"_s, u"TH24040001"_s, {2024, 4, 1}, {{u"A"_s, 7}});
    addDocument(db, u"jiechu"_s, u"JJ24040001"_s, {2024, 4, 5}, {{u"A"_s, 3}});
    addDocument(db, u"hairu"_s, u"HH24040001"_s, {2024, 4, 6}, {{u"A"_s, 1}});
    addDocument(db, u"ruku"_s, u"RK24040001"_s, {2024, 4, 10}, {{u"D"_s, 8}});
    addDocument(db, u"djd"_s, u"DJ24040001"_s, {2024, 4, 12}, {{u"B"_s, 2}}, QVariant());
    t.commit();
}

using Quantities = QMap<QString, QVariant>;

} // namespace

Q_DECLARE_METATYPE(StockDates)

class tst_StockFormula : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One document of each type with 3 of an item that opens with 10: the type's effect, by the
    // type table of the document model (in, out, or nothing for the defective goods and the sheet).
    void effectOfEachType_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("expected");
        const QList<std::pair<const char *, double>> effects{
            {"jhd", 13}, {"thd", 7},  {"lld", 7}, {"tld", 13},  {"jcd", 13},  {"jiechu", 7}, {"hairu", 13},
            {"cfd", 10}, {"dzd", 13}, {"djd", 7}, {"chuku", 7}, {"ruku", 13}, {"xsd", 7},    {"xsthd", 13},
        };
        for (const QString &e : test::testEngines())
            for (const auto &[type, expected] : effects)
                QTest::newRow(rowName(e, type)) << e << QString::fromLatin1(type) << expected;
    }
    void effectOfEachType()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(double, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        addItem(db, u"A"_s, 10);
        addDocument(db, type, u"X0001"_s, {2024, 1, 1}, {{u"A"_s, 3}});
        const QList<StockRow> rows = StockFormula::compute(db, {}, StockDates::all());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().quantity().toDouble(), expected);
    }

    // A void receipt counts nothing; the same receipt unaudited or audited counts in full; a
    // header without any void flag is left out as well.
    void voidAndAuditFlags_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("zf");
        QTest::addColumn<QString>("zt");
        QTest::addColumn<double>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "void")) << e << QVariant(u"Y"_s) << u"N"_s << 10.0;
            QTest::newRow(rowName(e, "void and audited")) << e << QVariant(u"Y"_s) << u"Y"_s << 10.0;
            QTest::newRow(rowName(e, "unaudited")) << e << QVariant(u"N"_s) << u"N"_s << 16.0;
            QTest::newRow(rowName(e, "audited")) << e << QVariant(u"N"_s) << u"Y"_s << 16.0;
            QTest::newRow(rowName(e, "no void flag")) << e << QVariant() << u"N"_s << 10.0;
        }
    }
    void voidAndAuditFlags()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, zf);
        QFETCH(QString, zt);
        QFETCH(double, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        addItem(db, u"A"_s, 10);
        addDocument(db, u"jhd"_s, u"JH24010001"_s, {2024, 1, 1}, {{u"A"_s, 6}}, zf, zt);
        QCOMPARE(StockFormula::compute(db, {u"A"_s, {}, {}}, StockDates::all()).first().quantity().toDouble(),
                 expected);
    }

    // Stock at a cut-off and the movements between two dates, against the fixture counted by hand.
    void dates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<StockDates>("dates");
        QTest::addColumn<bool>("loans");
        QTest::addColumn<Quantities>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "no limit"))
                << e << StockDates::all() << true
                << Quantities{{u"A"_s, 111.0}, {u"B"_s, 34.0}, {u"C"_s, 5.0}, {u"D"_s, QVariant()}};
            QTest::newRow(rowName(e, "the day before the first document"))
                << e << StockDates::upTo({2024, 2, 29}) << true
                << Quantities{{u"A"_s, 100.0}, {u"B"_s, 20.0}, {u"C"_s, 5.0}, {u"D"_s, QVariant()}};
            QTest::newRow(rowName(e, "cut-off on a document's own date counts it"))
                << e << StockDates::upTo({2024, 3, 10}) << true
                << Quantities{{u"A"_s, 120.0}, {u"B"_s, 30.0}, {u"C"_s, 5.0}, {u"D"_s, QVariant()}};
            QTest::newRow(rowName(e, "end of March"))
                << e << StockDates::upTo({2024, 3, 31}) << true
                << Quantities{{u"A"_s, 120.0}, {u"B"_s, 34.0}, {u"C"_s, 5.0}, {u"D"_s, QVariant()}};
            QTest::newRow(rowName(e, "without loans"))
                << e << StockDates::all() << false
                << Quantities{{u"A"_s, 113.0}, {u"B"_s, 34.0}, {u"C"_s, 5.0}, {u"D"_s, QVariant()}};
        }
    }
    void dates()
    {
        QFETCH(QString, engine);
        QFETCH(StockDates, dates);
        QFETCH(bool, loans);
        QFETCH(Quantities, expected);
        test::TestHome home(engine);
        fillFixture(home.db());
        QCOMPARE(quantities(StockFormula::compute(home.db(), {}, dates, loans)), expected);
    }

    // Receipts and dispatches from one day to another, both days included, as the period reports read
    // them: (inflow, outflow) per item.
    void between_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QStringList>("expected"); // "item in out"
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "March"))
                << e << QDate(2024, 3, 1) << QDate(2024, 3, 31) << true
                << QStringList{u"A 50 30"_s, u"B 14 0"_s, u"C 0 0"_s, u"D 0 0"_s};
            QTest::newRow(rowName(e, "April with loans"))
                << e << QDate(2024, 4, 1) << QDate(2024, 4, 30) << true
                << QStringList{u"A 1 10"_s, u"B 0 0"_s, u"C 0 0"_s, u"D 8 0"_s};
            QTest::newRow(rowName(e, "April without loans"))
                << e << QDate(2024, 4, 1) << QDate(2024, 4, 30) << false
                << QStringList{u"A 0 7"_s, u"B 0 0"_s, u"C 0 0"_s, u"D 8 0"_s};
            QTest::newRow(rowName(e, "one day, both ends included"))
                << e << QDate(2024, 3, 31) << QDate(2024, 3, 31) << true
                << QStringList{u"A 0 0"_s, u"B 4 0"_s, u"C 0 0"_s, u"D 0 0"_s};
        }
    }
    void between()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, loans);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        fillFixture(home.db());
        QStringList actual;
        for (const StockRow &row : StockFormula::compute(home.db(), {}, StockDates::between(from, to), loans))
            actual << row.code + u" "_s + QString::number(row.inflow) + u" "_s + QString::number(row.outflow);
        QCOMPARE(actual, expected);
    }

    // The item filter: a code wins over warehouse and category; the warehouse and the category
    // narrow the catalogue and the counted lines alike.
    void items_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("category");
        QTest::addColumn<Quantities>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "code"))
                << e << u"B"_s << u"主仓"_s << QString() << Quantities{{u"B"_s, 34.0}};
            QTest::newRow(rowName(e, "warehouse"))
                << e << QString() << u"主仓"_s << QString()
                << Quantities{{u"A"_s, 111.0}, {u"C"_s, 5.0}, {u"D"_s, QVariant()}};
            QTest::newRow(rowName(e, "warehouse and category"))
                << e << QString() << u"主仓"_s << u"包装"_s << Quantities{{u"C"_s, 5.0}};
            QTest::newRow(rowName(e, "unknown code"))
                << e << u"Z"_s << QString() << QString() << Quantities{};
        }
    }
    void items()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, warehouse);
        QFETCH(QString, category);
        QFETCH(Quantities, expected);
        test::TestHome home(engine);
        fillFixture(home.db());
        QCOMPARE(quantities(StockFormula::compute(home.db(), {code, warehouse, category}, StockDates::all())),
                 expected);
    }
};

QTEST_MAIN(tst_StockFormula)
#include "tst_stockformula.moc"
