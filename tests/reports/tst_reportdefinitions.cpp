/*
 * Tests the report definitions and ReportRun directly against the database, with neither the
 * command nor a window in between. Each test opens a TestHome on each test engine, fills it with
 * the fixture's documents of one type, takes its filter values from period() and reads the rows
 * through ReportRun::rows or writeCsv. Rows come back as plain variant lists, so every check finds
 * its column with fieldIndex under the same choice. members() pairs each line-level report with
 * the document type it lists and the field holding the document number.
 */
#include "ReportFixture.h"
#include "core/reports/ReportDefinitions.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QFile>
#include <QSet>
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

// Stops the whole run with qFatal on an unknown code, so callers can hold a reference with no null
// check.
const ReportDefinition &reportOf(const QString &code)
{
    const ReportDefinition *report = ReportDefinitions::findByCode(code);
    if (!report)
        qFatal("no report %s", qPrintable(code));
    return *report;
}

// Rows from ReportRun follow the columns of the chosen choice, so the index is looked up in that
// choice's list; -1 means the field is absent there.
int fieldIndex(const ReportDefinition &report, const QString &field, int choice = 0)
{
    const auto columns = report.columnsFor(choice);
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == field)
            return i;
    return -1;
}

// The document numbers of the rows, in order.
QStringList numbers(const ReportDefinition &report, const QList<QVariantList> &rows, const QString &field)
{
    // With a column of -1, row.value gives a null QVariant, so every entry reads as an empty
    // string instead of failing.
    const int column = fieldIndex(report, field);
    QStringList result;
    for (const QVariantList &row : rows)
        result << row.value(column).toString();
    return result;
}

ReportValues period(const ReportDefinition &report)
{
    // Starts from the defaults for a fixed day so that clearVoided and choice keep their default
    // values; from and to are then set to May 2024, which takes in D on the 31st and leaves out E
    // (June 1) and F (April 30).
    ReportValues values = report.defaults({2024, 5, 20});
    values.from = fixture::periodFrom;
    values.to = fixture::periodTo;
    return values;
}

// The reports over document lines: code, document type, the number field.
const QList<std::tuple<const char *, const char *, const char *>> &members()
{
    // The stocktaking report keys on pddh, the column addDocument fills for sheet types; every
    // other type's lines carry jhbh.
    static const QList<std::tuple<const char *, const char *, const char *>> list{
        {"7000", "jhd", "jhbh"},    {"7001", "thd", "jhbh"},   {"7030", "xsd", "jhbh"},
        {"7031", "xsthd", "jhbh"},  {"7050", "chuku", "jhbh"}, {"7051", "ruku", "jhbh"},
        {"7060", "lld", "jhbh"},    {"7061", "tld", "jhbh"},   {"7080", "jcd", "jhbh"},
        {"7100", "jiechu", "jhbh"}, {"7101", "hairu", "jhbh"}, {"7150", "cfd", "jhbh"},
        {"300602", "pdzy", "pddh"}, {"300701", "dzd", "jhbh"},
    };
    return list;
}

} // namespace

class tst_ReportDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyReportIsDefinedOnce()
    {
        // Every code and window class names one report, whichever family it belongs to.
        for (const ReportDefinition &report : ReportDefinitions::all()) {
            // Compares addresses, so a second definition sharing a code or a window class would
            // make this lookup return the other one.
            QCOMPARE(ReportDefinitions::findByCode(report.code), &report);
            QCOMPARE(ReportDefinitions::findByClass(report.windowClass), &report);
        }
        for (const auto &[code, type, field] : members()) {
            const ReportDefinition &report = reportOf(QString::fromLatin1(code));
            QCOMPARE(ReportDefinitions::findByClass(report.windowClass), &report);
            QCOMPARE(report.windowTitle(), report.caption + u"(ID."_s + report.code + u")"_s);
            QVERIFY(fieldIndex(report, QString::fromLatin1(field)) >= 0);
        }
    }

    // Each report over the fixture's documents: the period counts its first and last day; voided
    // documents and headers without a void flag are left out while "清除已作废数据" is ticked and
    // listed when it is not; a line whose goods item left the catalogue stays, with empty catalogue
    // columns; a party picked limits the rows to its documents, a quote in its code and all.
    void listsTheLinesOfThePeriod_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field");
        for (const QString &e : test::testEngines())
            for (const auto &[code, type, field] : members())
                QTest::newRow(rowName(e, code)) << e << QString::fromLatin1(code) << QString::fromLatin1(type)
                                                << QString::fromLatin1(field);
    }
    void listsTheLinesOfThePeriod()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, type);
        QFETCH(QString, field);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Prefix N gives the documents the numbers NA to NF.
        fixture::fill(db, type, u"N"_s);
        const ReportDefinition &report = reportOf(code);

        ReportValues values = period(report);
        QVERIFY(values.clearVoided);
        // With voided cleared: NA twice (its two lines) and ND; NB (zf Y) and NC (null zf) drop
        // out, while NE and NF fall outside the period.
        const QList<QVariantList> kept = ReportRun::rows(db, report, values);
        QCOMPARE(numbers(report, kept, field), (QStringList{u"NA"_s, u"NA"_s, u"ND"_s}));

        values.clearVoided = false;
        const QList<QVariantList> all = ReportRun::rows(db, report, values);
        // Voided kept: the five lines dated inside May, A's two, then B, C and D.
        QCOMPARE(numbers(report, all, field), (QStringList{u"NA"_s, u"NA"_s, u"NB"_s, u"NC"_s, u"ND"_s}));

        // The two lines of A: HP001 with its catalogue row, HPGONE without one.
        const int goods = fieldIndex(report, u"bm"_s);
        // bm2 comes from the catalogue row, which HPGONE lacks; its line is still listed, with bm2
        // null.
        const int feature = fieldIndex(report, u"bm2"_s);
        QVERIFY(goods >= 0 && feature >= 0);
        QCOMPARE(kept.at(0).at(goods).toString(), u"HP001"_s);
        QCOMPARE(kept.at(0).at(feature).toString(), u"F001"_s);
        QCOMPARE(kept.at(1).at(goods).toString(), u"HPGONE"_s);
        QVERIFY(kept.at(1).at(feature).isNull());

        // The amount: quantity × price, times the rate where the document has a currency.
        if (report.sumFields.size() == 3 && report.party.kind != reports::PartyFilter::Kind::None) {
            const int amount = fieldIndex(report, report.sumFields.at(2));
            const documents::DocumentType *documentType = documents::DocumentTypes::find(type);
            const double expected = 2 * 3 * (documentType->rateColumn.isEmpty() ? 1 : fixture::rate);
            QCOMPARE(kept.at(0).at(amount).toDouble(), expected);
        }

        // Reports without a party filter have nothing more to check.
        if (report.party.kind == reports::PartyFilter::Kind::None)
            return;
        values = period(report);
        // Department ids are integers in the fixture and travel as text, for example 1001 becomes
        // "1001".
        if (report.party.kind == reports::PartyFilter::Kind::Department) {
            values.partyName = fixture::departmentName1;
            values.partyCode = QString::number(fixture::department1);
        } else {
            values.partyName = fixture::partnerName1;
            values.partyCode = fixture::partnerCode1;
        }
        // Party 1 owns A, B, C, E and F; within the period and with voided cleared only A's two
        // lines remain, and D belongs to party 2.
        QCOMPARE(numbers(report, ReportRun::rows(db, report, values), field),
                 (QStringList{u"NA"_s, u"NA"_s}));
    }

    // A name typed without the picker: the purchase receipt and return details run nothing, the
    // others run and find nothing.
    void typedNameWithoutPick_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("runs");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "receipts")) << e << u"7000"_s << u"jhd"_s << false;
            QTest::newRow(rowName(e, "returns")) << e << u"7001"_s << u"thd"_s << false;
            QTest::newRow(rowName(e, "sales")) << e << u"7030"_s << u"xsd"_s << true;
            QTest::newRow(rowName(e, "requisitions")) << e << u"7060"_s << u"lld"_s << true;
        }
    }
    void typedNameWithoutPick()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, type);
        QFETCH(bool, runs);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fixture::fill(db, type, u"N"_s);
        const ReportDefinition &report = reportOf(code);
        ReportValues values = period(report);
        values.partyName = fixture::partnerName1;
        // runs tells whether the statement is run at all; the row list is empty either way, so
        // only this flag separates the two behaviours.
        QCOMPARE(report.statement(values, db.engine()).runs, runs);
        QVERIFY(ReportRun::rows(db, report, values).isEmpty());
        // The same name cleared: every document of the period again.
        values.partyName.clear();
        // Three rows: A's two lines and D, voided still cleared by default.
        QCOMPARE(ReportRun::rows(db, report, values).size(), 3);
    }

    // The adjustment detail lists the adjustment-up or the adjustment-down documents, titled after
    // the choice.
    void adjustmentUpOrDown_data() { test::addEngineRows(); }
    void adjustmentUpOrDown()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // No catalogue is added here; choice 0 should list only the dzd document and choice 1 only
        // the djd one, one row per line, so DJ1's two lines give two rows.
        fixture::addDocument(db, u"dzd"_s, u"DZ1"_s, {2024, 5, 3}, u"N"_s, 1, {{u"HP001"_s, 4}});
        fixture::addDocument(db, u"djd"_s, u"DJ1"_s, {2024, 5, 4}, u"N"_s, 1,
                             {{u"HP002"_s, 5}, {u"HP001"_s, 1}});
        const ReportDefinition &report = reportOf(u"300701"_s);
        QCOMPARE(report.choices.size(), 2);
        ReportValues values = period(report);
        QCOMPARE(values.choice, 0);
        QCOMPARE(numbers(report, ReportRun::rows(db, report, values), u"jhbh"_s), QStringList{u"DZ1"_s});
        values.choice = 1;
        QCOMPARE(numbers(report, ReportRun::rows(db, report, values), u"jhbh"_s),
                 (QStringList{u"DJ1"_s, u"DJ1"_s}));
        const auto titleOf = [&](int choice, const QString &field) {
            // Each choice has its own column list, so index and title are both taken from the same
            // choice.
            return report.columnsFor(choice).at(fieldIndex(report, field, choice)).title;
        };
        QCOMPARE(titleOf(0, u"jhbh"_s), u"调增单号"_s);
        QCOMPARE(titleOf(1, u"jhbh"_s), u"调减单号"_s);
        QCOMPARE(titleOf(1, u"rq"_s), u"调减日期"_s);
    }

    // Run without a window: a CSV file headed by the field names, one line per row.
    void writesCsv_data() { test::addEngineRows(); }
    void writesCsv()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fixture::fill(db, u"xsd"_s, u"N"_s);
        const ReportDefinition &report = reportOf(u"7030"_s);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sales.csv"_s);
        QString error;
        // writeCsv returns false and fills error on failure; the message is printed when the check
        // fails.
        QVERIFY2(ReportRun::writeCsv(db, report, period(report), path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines;
        // Drops a byte order mark, any carriage returns and the empty part after the last newline,
        // so the check holds whatever the line endings are.
        for (QString line :
             QString::fromUtf8(file.readAll()).remove(QChar(0xfeff)).split(u'\n', Qt::SkipEmptyParts))
            lines << line.remove(u'\r');
        QStringList fields;
        for (const auto &column : report.columnsFor(0))
            fields << column.field;
        QCOMPARE(lines.value(0), fields.join(u','));
        // The header plus three rows: A's two lines and D.
        QCOMPARE(lines.size(), 1 + 3);
        // The first row begins with A's void flag and then its number.
        QVERIFY(lines.at(1).startsWith(u"N,NA,"_s));
    }
};

QTEST_MAIN(tst_ReportDefinitions)
#include "tst_reportdefinitions.moc"
