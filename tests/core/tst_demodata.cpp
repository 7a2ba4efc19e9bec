/*
 * Checks DemoData::fill, which fills an empty database with master data and two years of
 * documents, together with the DocumentTypes table that describes the fifteen document kinds. A
 * fixed clock is installed for the whole test case, so dates and document numbers are the same on
 * every run. The filled helper builds one filled home per engine the first time it is asked and
 * shares it between checks; cleanupTestCase releases the homes and then removes the clock. The
 * checks read the tables back with SQL and compare them with the type table and the summary fill
 * returns. They cover number formats, links between lines, headers, masters and stocktaking
 * sheets, stock levels, volumes, repeatability, refusals and progress reports.
 */
#include "core/app/DemoData.h"
#include "core/common/Clock.h"
#include "core/documents/DocumentTypes.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::DocumentType;
using documents::DocumentTypes;
using documents::PartyKind;

namespace {

// Collects type keys into a set, so the inflow and outflow lists are compared without regard to
// order.
QSet<QString> keys(const QList<const DocumentType *> &types)
{
    QSet<QString> result;
    for (const DocumentType *t : types)
        result.insert(t->key);
    return result;
}

// A home filled at scale 1, kept for all checks of one engine.
struct FilledHome {
    // Fills at scale 1 when built and keeps the summary, so checks can compare row counts without
    // filling again.
    explicit FilledHome(const QString &engine) : home(engine) { summary = app::DemoData::fill(home.db(), 1); }
    test::TestHome home;
    app::DemoSummary summary;
};

} // namespace

class tst_DemoData : public QObject
{
    Q_OBJECT

    // The two years of demo documents end on a fixed day, so every run sees the same months.
    FixedClock m_clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    // Filled homes keyed by engine name. Each is held by a unique_ptr, so it is built once and
    // kept for the rest of the test case.
    std::map<QString, std::unique_ptr<FilledHome>> m_filled;

    FilledHome &filled(const QString &engine)
    {
        // operator[] inserts an empty pointer the first time an engine is asked for, and the check
        // below fills it.
        auto &slot = m_filled[engine];
        if (!slot)
            slot = std::make_unique<FilledHome>(engine);
        return *slot;
    }

private Q_SLOTS:
    // The clock is installed before any home is filled, because every fill reads its dates from
    // it.
    void initTestCase() { Clock::install(&m_clock); }
    void cleanupTestCase()
    {
        // Releases the filled homes before removing the fixed clock.
        m_filled.clear();
        Clock::install(nullptr);
    }

    void documentTypeTable()
    {
        const auto &all = DocumentTypes::all();
        QCOMPARE(all.size(), size_t(15));
        // Seven inflow types, six outflow types and the two types with no stock effect (cfd and
        // pdzy) make up all fifteen.
        QCOMPARE(keys(DocumentTypes::inflow()),
                 (QSet<QString>{u"jhd"_s, u"xsthd"_s, u"tld"_s, u"jcd"_s, u"dzd"_s, u"ruku"_s, u"hairu"_s}));
        QCOMPARE(keys(DocumentTypes::outflow()),
                 (QSet<QString>{u"lld"_s, u"thd"_s, u"xsd"_s, u"djd"_s, u"chuku"_s, u"jiechu"_s}));
        for (const QString &key : {u"cfd"_s, u"pdzy"_s})
            QCOMPARE(DocumentTypes::find(key)->stockEffect, 0);

        QSet<QString> codes, prefixes;
        for (const DocumentType &t : all) {
            codes.insert(t.functionCode);
            prefixes.insert(t.prefix);
            // Header and line table names are derived from the key, e.g. key jhd gives wwl_jhd_top
            // and wwl_jhd_main.
            QCOMPARE(t.headerTable, u"wwl_"_s + t.key + u"_top"_s);
            QCOMPARE(t.lineTable, u"wwl_"_s + t.key + u"_main"_s);
            // findByCode returns the address of the entry inside all() itself, not a copy.
            QCOMPARE(DocumentTypes::findByCode(t.functionCode), &t);
        }
        // Fifteen distinct codes and prefixes, so each function code and each number prefix
        // identifies exactly one type.
        QCOMPARE(codes.size(), 15);
        QCOMPARE(prefixes.size(), 15);

        const DocumentType *sheet = DocumentTypes::findByCode(u"3006");
        QCOMPARE(sheet->key, u"pdzy"_s);
        QCOMPARE(sheet->keyColumn, u"pddh"_s);
        // An upper-case key finds the same type, so find ignores case.
        QCOMPARE(DocumentTypes::find(u"XSD")->party, PartyKind::Customer);
        QCOMPARE(DocumentTypes::find(u"dzd")->party, PartyKind::StocktakingSheet);
        QCOMPARE(DocumentTypes::find(u"jcd")->keyColumn, u"jhbh"_s);
        QVERIFY(!DocumentTypes::find(u"xyz"));
        QVERIFY(!DocumentTypes::findByCode(u"4005"));
    }

    // prefix + yymm of the document date + a sequence 0001, 0002, ... that restarts every month.
    void numbersFollowTheirMonth_data() { test::addEngineRows(); }
    void numbersFollowTheirMonth()
    {
        QFETCH(QString, engine);
        db::Database &db = filled(engine).home.db();
        for (const DocumentType &t : DocumentTypes::all()) {
            // A number is the prefix, four digits of yymm and a four-digit sequence. A document
            // with prefix P dated 2024-11-05 must read P2411 followed by its sequence.
            const QRegularExpression form(u"^"_s + t.prefix + u"(\\d{4})(\\d{4})$"_s);
            QHash<QString, QList<int>> sequences; // per yymm
            QSet<QString> numbers;
            const auto rows = db.rows(u"SELECT "_s + t.keyColumn + u", rq FROM "_s + t.headerTable);
            QVERIFY2(!rows.isEmpty(), qPrintable(t.key));
            for (const QVariantList &row : rows) {
                const QString number = row.at(0).toString();
                const QRegularExpressionMatch m = form.match(number);
                QVERIFY2(m.hasMatch(), qPrintable(number));
                const QDate rq = QDate::fromString(db::valueText(row.at(1)), u"yyyy-MM-dd");
                QVERIFY2(rq.isValid(), qPrintable(number));
                QCOMPARE(m.captured(1), rq.toString(u"yyMM"));
                // With the fixed clock, today is 2025-03-15, so every date must fall from
                // 2023-03-15 through 2025-03-15.
                QVERIFY(rq > Clock::today().addYears(-2).addDays(-1) && rq <= Clock::today());
                QVERIFY2(!numbers.contains(number), qPrintable(number));
                numbers.insert(number);
                sequences[m.captured(1)].append(m.captured(2).toInt());
            }
            // Numbers are unique within a type, so within each month the sequences are distinct.
            // Starting at 1 and ending at the count then means they run 1..n with no gap.
            for (auto it = sequences.begin(); it != sequences.end(); ++it) {
                QList<int> s = it.value();
                std::sort(s.begin(), s.end());
                QCOMPARE(s.first(), 1);
                QCOMPARE(s.last(), int(s.size()));
            }
        }
    }

    void linesReferToHeadersAndGoods_data() { test::addEngineRows(); }
    void linesReferToHeadersAndGoods()
    {
        QFETCH(QString, engine);
        db::Database &db = filled(engine).home.db();
        for (const DocumentType &t : DocumentTypes::all()) {
            const QString k = t.keyColumn;
            // Counts lines whose document key has no header; every line must belong to a header.
            const QString orphans = u"SELECT COUNT(*) FROM "_s + t.lineTable +
                                    u" l WHERE NOT EXISTS (SELECT 1 FROM "_s + t.headerTable +
                                    u" h WHERE h."_s + k + u" = l."_s + k + u")"_s;
            QCOMPARE(db.scalar(orphans).toInt(), 0);
            // Counts headers with no line; every document must have at least one line.
            const QString empty = u"SELECT COUNT(*) FROM "_s + t.headerTable +
                                  u" h WHERE NOT EXISTS (SELECT 1 FROM "_s + t.lineTable + u" l WHERE l."_s +
                                  k + u" = h."_s + k + u")"_s;
            QCOMPARE(db.scalar(empty).toInt(), 0);
            // Every line's goods code must exist in wwl_main.
            const QString unknownGoods =
                u"SELECT COUNT(*) FROM "_s + t.lineTable +
                u" l WHERE NOT EXISTS (SELECT 1 FROM wwl_main g WHERE g.bm = l.bm)"_s;
            QCOMPARE(db.scalar(unknownGoods).toInt(), 0);
            // Line numbers run 1..n within each document.
            QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM (SELECT "_s + k + u" FROM "_s + t.lineTable +
                               u" GROUP BY "_s + k + u" HAVING MIN(DNo) <> 1 OR MAX(DNo) <> COUNT(*)) x"_s)
                         .toInt(),
                     0);
        }
        // Adjustments come from audited sheets; an audited adjustment is recorded on its sheet.
        for (const QString &key : {u"dzd"_s, u"djd"_s}) {
            const QString top = u"wwl_"_s + key + u"_top"_s;
            // Every dzd or djd header must name, in pddh, a stocktaking sheet whose zt is Y.
            QCOMPARE(
                db.scalar(
                      u"SELECT COUNT(*) FROM "_s + top +
                      u" a WHERE NOT EXISTS (SELECT 1 FROM wwl_pdzy_top s WHERE s.pddh = a.pddh AND s.zt = 'Y')"_s)
                    .toInt(),
                0);
            // An audited adjustment's own number must appear on its sheet in the column named
            // after the adjustment's key (dzd or djd).
            QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM "_s + top +
                               u" a WHERE a.zt = 'Y' AND NOT EXISTS "
                               "(SELECT 1 FROM wwl_pdzy_top s WHERE s.pddh = a.pddh AND s."_s +
                               key + u" = a.jhbh)"_s)
                         .toInt(),
                     0);
        }
        // Parties and warehouses named in headers exist in their master tables.
        for (const DocumentType &t : DocumentTypes::all()) {
            // Department types check the department id and name pair in wwl_bm. Supplier and
            // customer types check the partner code and name in wwl_gys_main, each excluding
            // partners whose lb marks only the other role.
            QString sql;
            if (t.party == PartyKind::Department)
                sql =
                    u"SELECT COUNT(*) FROM "_s + t.headerTable +
                    u" h WHERE NOT EXISTS (SELECT 1 FROM wwl_bm b WHERE b.bmid = h.bm_bh AND b.bm = h.bm_name)"_s;
            else if (t.party == PartyKind::Supplier)
                sql = u"SELECT COUNT(*) FROM "_s + t.headerTable +
                      u" h WHERE NOT EXISTS (SELECT 1 FROM wwl_gys_main p WHERE p.bm = h.gy_bh AND p.mc = "
                      u"h.GysName "
                      "AND p.lb <> '客户')"_s;
            else if (t.party == PartyKind::Customer)
                sql = u"SELECT COUNT(*) FROM "_s + t.headerTable +
                      u" h WHERE NOT EXISTS (SELECT 1 FROM wwl_gys_main p WHERE p.bm = h.gy_bh AND p.mc = "
                      u"h.gy_name "
                      "AND p.lb <> '厂商')"_s;
            if (!sql.isEmpty())
                QVERIFY2(db.scalar(sql).toInt() == 0, qPrintable(t.key));
            // Every type except stocktaking sheets and types with no party must name a warehouse
            // whose id and name match wwl_ck.
            if (t.party != PartyKind::StocktakingSheet && t.party != PartyKind::None)
                QVERIFY2(
                    db.scalar(
                          u"SELECT COUNT(*) FROM "_s + t.headerTable +
                          u" h WHERE NOT EXISTS (SELECT 1 FROM wwl_ck c WHERE c.ckid = h.ckid AND c.ck = h.ck)"_s)
                            .toInt() == 0,
                    qPrintable(t.key));
        }
    }

    void mastersAreCoded_data() { test::addEngineRows(); }
    void mastersAreCoded()
    {
        QFETCH(QString, engine);
        db::Database &db = filled(engine).home.db();
        // Goods: "HP" + year of creation + five digits; each in a category of its own warehouse.
        const auto goods = db.rows(u"SELECT g.bm, g.dtime, c.ck FROM wwl_main g "
                                   "LEFT JOIN wwl_leibie c ON c.leibie = g.leibie AND c.ck = g.ck"_s);
        // Scale 1 gives exactly 200 goods; volumeGrowsWithScale relies on this count doubling.
        QCOMPARE(goods.size(), 200);
        for (const QVariantList &g : goods) {
            const QString code = g.at(0).toString();
            QVERIFY2(QRegularExpression(u"^HP\\d{7}$"_s).match(code).hasMatch(), qPrintable(code));
            // The two digits after HP equal the two-digit year of dtime, e.g. a dtime in 2024
            // gives a code starting HP24.
            QCOMPARE(code.mid(2, 2), db::valueText(g.at(1)).mid(2, 2));
            // The left join leaves c.ck null when the goods' category does not exist in the goods'
            // own warehouse.
            QVERIFY2(!g.at(2).isNull(), qPrintable(code));
        }
        // Partners: "GG" + yymm of creation + four digits.
        const auto partners = db.rows(u"SELECT bm, datet, lb FROM wwl_gys_main"_s);
        QVERIFY(partners.size() >= 40);
        QSet<QString> kinds;
        for (const QVariantList &p : partners) {
            const QString code = p.at(0).toString();
            QVERIFY2(QRegularExpression(u"^GG\\d{8}$"_s).match(code).hasMatch(), qPrintable(code));
            // The four digits after GG are the yymm of datet, e.g. a datet of 2024-06-10 gives
            // GG2406.
            QCOMPARE(code.mid(2, 4),
                     QDate::fromString(db::valueText(p.at(1)), u"yyyy-MM-dd").toString(u"yyMM"));
            kinds.insert(p.at(2).toString());
        }
        // All three partner kinds must appear, including the combined one, so the supplier and
        // customer checks each have data to match.
        QCOMPARE(kinds, (QSet<QString>{u"厂商"_s, u"客户"_s, u"客户/厂商"_s}));
        for (const QString &table :
             {u"wwl_ck"_s, u"wwl_bm"_s, u"wwl_yuangong"_s, u"wwl_dw"_s, u"wahuokuanfk"_s, u"wasonghuo"_s,
              u"wabibiehehuilv"_s, u"waShuiBie"_s, u"wwl_leibie"_s})
            QVERIFY2(db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt() >= 4, qPrintable(table));
    }

    // Dispatches never take more than is on hand, so every goods item ends at zero or above.
    void stockNeverNegative_data() { test::addEngineRows(); }
    void stockNeverNegative()
    {
        QFETCH(QString, engine);
        db::Database &db = filled(engine).home.db();
        QHash<QString, double> stock;
        for (const QVariantList &g : db.rows(u"SELECT bm, startnu FROM wwl_main"_s))
            stock[g.at(0).toString()] = g.at(1).toDouble();
        // Starts each goods item at startnu, then adds the inflow line quantities and subtracts
        // the outflow ones, skipping voided headers (zf Y).
        for (const auto &[types, sign] :
             {std::pair{DocumentTypes::inflow(), 1.0}, {DocumentTypes::outflow(), -1.0}})
            for (const DocumentType *t : types)
                for (const QVariantList &r : db.rows(u"SELECT l.bm, SUM(l.shl) FROM "_s + t->lineTable +
                                                     u" l JOIN "_s + t->headerTable +
                                                     u" h ON h.jhbh = l.jhbh WHERE h.zf <> 'Y' "
                                                     "GROUP BY l.bm"_s))
                    stock[r.at(0).toString()] += sign * r.at(1).toDouble();
        for (auto it = stock.cbegin(); it != stock.cend(); ++it)
            QVERIFY2(it.value() > -1e-6, qPrintable(it.key() + u' ' + QString::number(it.value())));
    }

    void summaryAndVolume_data() { test::addEngineRows(); }
    void summaryAndVolume()
    {
        QFETCH(QString, engine);
        FilledHome &f = filled(engine);
        db::Database &db = f.home.db();
        // Each row count reported in the summary must match the table's real count.
        for (const auto &t : f.summary.tables)
            QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM "_s + t.table).toLongLong(), t.rows);
        // At scale 1 the document lines must fall strictly between 4000 and 6500.
        QVERIFY2(f.summary.documentLines() > 4000 && f.summary.documentLines() < 6500,
                 qPrintable(QString::number(f.summary.documentLines())));

        qint64 headers = 0, voids = 0, audited = 0;
        for (const DocumentType &t : DocumentTypes::all()) {
            headers += f.summary.rows(t.headerTable);
            voids +=
                db.scalar(u"SELECT COUNT(*) FROM "_s + t.headerTable + u" WHERE zf = 'Y'"_s).toLongLong();
            audited +=
                db.scalar(u"SELECT COUNT(*) FROM "_s + t.headerTable + u" WHERE zt = 'Y'"_s).toLongLong();
        }
        // Some documents are voided, but fewer than one in twenty.
        QVERIFY(voids > 0 && voids < headers / 20);
        // More than 80% of documents are audited, but not all of them.
        QVERIFY(audited > headers * 8 / 10 && audited < headers);

        // Every type of the type table has documents, each with its lines.
        for (const DocumentType &t : DocumentTypes::all()) {
            QVERIFY2(f.summary.rows(t.headerTable) > 0, qPrintable(t.key));
            // A type has at least as many lines as headers, consistent with each document having
            // lines.
            QVERIFY2(f.summary.rows(t.lineTable) >= f.summary.rows(t.headerTable), qPrintable(t.key));
        }
        // Audited stocktaking sheets with their audited adjustments recorded on them, both ways.
        for (const QString &link : {u"dzd"_s, u"djd"_s})
            QVERIFY2(
                db.scalar(u"SELECT COUNT(*) FROM wwl_pdzy_top WHERE zt = 'Y' AND "_s + link + u" LIKE 'D%'"_s)
                        .toInt() > 0,
                qPrintable(link));
    }

    void volumeGrowsWithScale_data() { test::addEngineRows(); }
    void volumeGrowsWithScale()
    {
        QFETCH(QString, engine);
        const app::DemoSummary one = filled(engine).summary;
        test::TestHome home(engine);
        const app::DemoSummary two = app::DemoData::fill(home.db(), 2);
        // Doubling the scale exactly doubles the goods, while document lines only roughly double:
        // the ratio must lie between 1.8 and 2.2.
        QCOMPARE(two.rows(u"wwl_main"_s), 2 * one.rows(u"wwl_main"_s));
        const double ratio = double(two.documentLines()) / double(one.documentLines());
        QVERIFY2(ratio >= 1.8 && ratio <= 2.2, qPrintable(QString::number(ratio)));
    }

    void sameScaleGivesSameData()
    {
        // Hashes three ordered queries into one SHA-256 digest, so equal digests mean equal goods,
        // sales lines and stocktaking lines in the same order.
        const auto digest = [](db::Database &db) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            for (const QString &sql :
                 {u"SELECT bm, mcxh, gg, startnu FROM wwl_main ORDER BY bm"_s,
                  u"SELECT jhbh, bm, shl, jj FROM wwl_xsd_main ORDER BY jhbh, DNo"_s,
                  u"SELECT pddh, bm, kushl, pdshl FROM wwl_pdzy_main ORDER BY pddh, DNo"_s})
                for (const QVariantList &row : db.rows(sql))
                    for (const QVariant &v : row)
                        hash.addData(db::valueText(v).toUtf8());
            return hash.result();
        };
        test::TestHome other;
        app::DemoData::fill(other.db(), 1);
        // A fresh fill at scale 1 under the same fixed clock must give the same data as the shared
        // SQLite home, so the fill is repeatable.
        QCOMPARE(digest(other.db()), digest(filled(u"sqlite"_s).home.db()));
    }

    void refusesFilledDatabaseAndBadScale()
    {
        db::Database &db = filled(u"sqlite"_s).home.db();
        const qint64 lines = filled(u"sqlite"_s).summary.documentLines();
        // Filling a database that is already filled throws. The goods count and the total line
        // count must stay unchanged, so nothing was added before the refusal.
        QVERIFY_THROWS_EXCEPTION(db::DbError, app::DemoData::fill(db, 1));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), 200);
        qint64 after = 0;
        for (const DocumentType &t : DocumentTypes::all())
            after += db.scalar(u"SELECT COUNT(*) FROM "_s + t.lineTable).toLongLong();
        QCOMPARE(after, lines);

        test::TestHome empty;
        // Scale 0 is refused on an empty database and writes no goods.
        QVERIFY_THROWS_EXCEPTION(db::DbError, app::DemoData::fill(empty.db(), 0));
        QCOMPARE(empty.db().scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), 0);
    }

    void progressReachesTheEnd()
    {
        test::TestHome home;
        QList<int> percents;
        // The callback receives a percent and a step text with each report; every text must be
        // non-empty.
        app::DemoData::fill(home.db(), 1, [&](int percent, const QString &step) {
            QVERIFY(!step.isEmpty());
            percents.append(percent);
        });
        QVERIFY(percents.size() > 20); // one step per month of documents at least
        // Percentages never go down, and they run from 0 to 100.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.first(), 0);
        QCOMPARE(percents.last(), 100);
    }
};

QTEST_MAIN(tst_DemoData)
#include "tst_demodata.moc"
