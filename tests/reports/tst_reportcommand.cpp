#include "ReportFixture.h"
#include "core/common/TableFile.h"
#include "core/reports/ReportDefinitions.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using reports::ReportDefinition;
using reports::ReportDefinitions;
using test::rowName;
namespace fixture = test::reports;

namespace {

struct Run {
    int code = -1;
    QByteArray out;
    QString err;
};

Run runZivo(test::TestHome &home, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(ZIVO_EXECUTABLE),
            QStringList{u"--home"_s, home.home().root(), u"--database"_s,
                        home.home().databaseUrl().toString(), u"report"_s} +
                args);
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// The filters every report of the golden files runs with: the fixture's month, or its last day.
QStringList fixtureFilters(const ReportDefinition &report)
{
    QStringList args{report.code};
    if (report.hasPeriod)
        args << u"--from"_s << fixture::periodFrom.toString(Qt::ISODate) << u"--to"_s
             << fixture::periodTo.toString(Qt::ISODate);
    if (report.hasCutOff && !report.cutOffFollowsPeriod)
        args << u"--date"_s << fixture::periodTo.toString(Qt::ISODate);
    return args;
}

QString goldenPath(const QString &code)
{
    return QString::fromUtf8(ZIVO_SOURCE_DIR) + u"/tests/reports/golden/"_s + code + u".csv"_s;
}

// Characters that Unicode keeps apart as radicals (the Kangxi and supplementary CJK radicals): a
// PDF whose text layer maps a glyph to one of them cannot be searched for the ordinary character.
bool hasRadicals(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            return true;
    return false;
}

} // namespace

class tst_ReportCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every report of the program through the command, on the fixture of every document type, compared
    // whole with its golden CSV: the same bytes on both engines. ZIVO_UPDATE_GOLDEN=1 writes the files
    // from the run on SQLite instead (review the difference before committing it).
    void everyReportMatchesItsGoldenFile_data()
    {
        QTest::addColumn<QString>("engine");
        for (const QString &e : test::testEngines())
            QTest::newRow(qPrintable(e)) << e;
    }
    void everyReportMatchesItsGoldenFile()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fixture::fillAll(home.db());
        const bool update = qEnvironmentVariableIntValue("ZIVO_UPDATE_GOLDEN") == 1 && engine == u"sqlite"_s;
        QStringList mismatches;
        for (const ReportDefinition &report : ReportDefinitions::all()) {
            const Run r = runZivo(home, fixtureFilters(report));
            QVERIFY2(r.code == 0, qPrintable(report.code + u": "_s + r.err));
            QFile golden(goldenPath(report.code));
            if (update) {
                QVERIFY(golden.open(QIODevice::WriteOnly));
                golden.write(r.out);
                continue;
            }
            QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(u"no golden file for "_s + report.code));
            const QByteArray expected = golden.readAll();
            if (r.out != expected)
                mismatches << report.code + u":\n"_s + QString::fromUtf8(r.out);
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u"\n"_s)));
    }

    // The header names the fields in the grid's order; a user without the see-price and see-amount
    // rights gets the columns the window would show him; the workbook holds the same table.
    void hidesAsTheWindowAndWritesWorkbooks()
    {
        test::TestHome home;
        fixture::fillAll(home.db());
        const ReportDefinition &report = *ReportDefinitions::findByCode(u"7000");
        const Run all = runZivo(home, fixtureFilters(report));
        QCOMPARE(all.code, 0);
        const QList<QByteArray> lines = all.out.split('\n');
        QVERIFY(lines.first().startsWith("zf,jhbh,rq,"));
        QVERIFY(lines.first().contains(",jj,HJje,"));

        home.db().exec(u"INSERT INTO wwl_user (bm, name, Flat) VALUES (?, ?, ?)"_s,
                       {u"U1"_s, u"仓管"_s, u"N"_s});
        // Sees the report, prints and exports, but neither prices nor amounts.
        test::grant(home.db(), u"U1"_s, report.code,
                    {u"Y"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"Y"_s, u"N"_s, u"N"_s, u"Y"_s});
        const Run hidden = runZivo(home, fixtureFilters(report) << u"--user"_s << u"U1"_s);
        QVERIFY2(hidden.code == 0, qPrintable(hidden.err));
        const QByteArray header = hidden.out.split('\n').first();
        QVERIFY(header.startsWith("zf,jhbh,rq,"));
        QVERIFY(!header.contains(",jj,") && !header.contains("HJje"));
        QCOMPARE(hidden.out.split('\n').size(), lines.size());

        QTemporaryDir dir;
        const QString book = dir.filePath(u"7000.xlsx"_s);
        const Run xlsx =
            runZivo(home, fixtureFilters(report) << u"--format"_s << u"xlsx"_s << u"--output"_s << book);
        QVERIFY2(xlsx.code == 0, qPrintable(xlsx.err));
        QString error;
        const std::optional<TableFile> read = TableFile::read(book, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->names.first(), u"作废否"_s);
        QCOMPARE(read->rows.size(), lines.size() - 2); // the CSV's header and its last line break
    }

    // Refused command lines exit with status 2 and say why, writing nothing.
    void refusesBadCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown code") << QStringList{u"9999"_s} << u"没有代码为 9999 的报表"_s;
        QTest::newRow("bad date") << QStringList{u"7000"_s, u"--from"_s, u"2024-02-30"_s} << u"日期不对"_s;
        QTest::newRow("filter the report lacks")
            << QStringList{u"7000"_s, u"--date"_s, u"2024-05-31"_s} << u"没有 --date 这个条件"_s;
        QTest::newRow("a cut-off that follows the period")
            << QStringList{u"7803"_s, u"--date"_s, u"2024-05-31"_s} << u"没有 --date 这个条件"_s;
        QTest::newRow("unknown format")
            << QStringList{u"7000"_s, u"--format"_s, u"doc"_s} << u"不认识的格式"_s;
        QTest::newRow("pdf to the terminal")
            << QStringList{u"7000"_s, u"--format"_s, u"pdf"_s} << u"--output"_s;
        QTest::newRow("unknown party") << QStringList{u"7000"_s, u"--party"_s, u"NOBODY"_s} << u"NOBODY"_s;
        QTest::newRow("unknown user") << QStringList{u"7000"_s, u"--user"_s, u"NOBODY"_s} << u"NOBODY"_s;
    }
    void refusesBadCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        test::TestHome home;
        fixture::fillAll(home.db());
        const Run r = runZivo(home, args);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // A picked party limits the rows to its documents, its quote and all.
    void partyByCode()
    {
        test::TestHome home;
        fixture::fillAll(home.db());
        const ReportDefinition &report = *ReportDefinitions::findByCode(u"7000");
        const Run r = runZivo(home, fixtureFilters(report) << u"--party"_s << fixture::partnerCode1);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = QString::fromUtf8(r.out);
        QVERIFY(text.contains(u"JHDA"_s));
        QVERIFY(!text.contains(u"JHDD"_s)); // the other partner's
    }

    // Every character of a printed report copies and searches as itself: the caption, the column
    // titles with 金额 and 日期, the company name.
    void pdfTextExtractsAsWritten()
    {
        test::TestHome home;
        fixture::fillAll(home.db());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"7000.pdf"_s);
        const ReportDefinition &report = *ReportDefinitions::findByCode(u"7000");
        const Run r =
            runZivo(home, fixtureFilters(report) << u"--format"_s << u"pdf"_s << u"--output"_s << pdf);
        QVERIFY2(r.code == 0, qPrintable(r.err));

        QProcess extract;
        extract.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        QVERIFY2(extract.waitForFinished(60000), "pdftotext (poppler-utils) is needed");
        QCOMPARE(extract.exitCode(), 0);
        const QString text = QString::fromUtf8(extract.readAllStandardOutput());
        QVERIFY2(!hasRadicals(text), qPrintable(text.left(400)));
        QString compact = text;
        compact.remove(QRegularExpression(u"\\s"_s));
        for (const QString &word : {report.heading(), u"JHDA"_s, u"2024-05-10"_s})
            QVERIFY2(compact.contains(word), qPrintable(word + u" not in: "_s + text.left(400)));
        // Narrow columns wrap their titles, so the titles are checked character by character.
        for (const reports::ReportColumn &column : report.columns)
            for (const QChar c : column.title)
                QVERIFY2(c.isSpace() || compact.contains(c),
                         qPrintable(column.title + u" not in: "_s + compact));
    }
};

QTEST_MAIN(tst_ReportCommand)
#include "tst_reportcommand.moc"
