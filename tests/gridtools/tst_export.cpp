/*
 * Checks the grid exporter by writing a small sample grid in every format and reading each file
 * back with the local parsers for tab text, CSV, HTML, RTF and xlsx, and, where soffice is
 * installed, through its CSV conversion. Every parser yields a table of strings that is compared
 * with Sample::expected: a header row followed by the cell texts, in the shown column order.
 * Further tests cover how a typed file name gets its extension, the dialog filter captions, the
 * export right and file dialog of DataGrid, and cancelling with progress reports. The last tests
 * cover SQL table sources that are filtered, sorted and trimmed, or streamed in full.
 */
#include "core/common/Rights.h"
#include "core/gridtools/GridExport.h"
#include "core/gridtools/ModelSource.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/SchemaDef.h"
#include "support/ScriptedPrompter.h"
#include "support/TestHome.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <atomic>

using namespace Qt::StringLiterals;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::ExportFormat;
using zivo::gridtools::GridColumn;
using zivo::gridtools::GridExport;
using zivo::gridtools::ModelSource;
using zivo::test::ScriptedPrompter;
using zivo::test::TestHome;

using Table = QList<QStringList>;

namespace {

// A small grid with Chinese text and the characters each format must escape.
struct Sample {
    // Owns the items appended below; the source reads its cells through a pointer to it.
    QStandardItemModel model;
    // Declared after the model, so it is destroyed first and never outlives the model it points
    // to.
    std::unique_ptr<ModelSource> source;
    // Each entry begins with a source column index and a caption; the list order is the order
    // written to the file.
    QList<GridExport::Column> columns;
    // Header row first, then one row per model row, with cells ordered like columns.
    Table expected;

    Sample()
    {
        // The name cells hold a comma and quotes (CSV), <&> (HTML), and braces with a backslash
        // (RTF); prices and counts stay numbers.
        const QList<QVariantList> rows{
            {u"HP2400001"_s, u"螺丝, M3 \"不锈钢\""_s, 12.5, 3},
            {u"HP2400002"_s, u"垫片<&>"_s, 0.25, 120},
            {u"HP2400003"_s, u"弹簧{1}\\2"_s, 1000.0, 0},
        };
        model.setColumnCount(4);
        for (const QVariantList &row : rows) {
            QList<QStandardItem *> items;
            for (const QVariant &v : row) {
                auto *item = new QStandardItem;
                // Stored as typed values rather than text, so the source's own number formatting
                // decides what the exporter writes.
                item->setData(v, Qt::EditRole);
                items << item;
            }
            model.appendRow(items);
        }
        // Column kinds tell the source that columns 2 and 3 are numeric; the model holds no header
        // captions.
        source = std::make_unique<ModelSource>(&model,
                                               QList<GridColumn>{{u"bm"_s, u"货品编码"_s, ColumnKind::Text},
                                                                 {u"mcxh"_s, u"货品名称"_s, ColumnKind::Text},
                                                                 {u"jj"_s, u"单价"_s, ColumnKind::Number},
                                                                 {u"shl"_s, u"数量"_s, ColumnKind::Integer}});
        // Shown in another order than the model's, as after moving columns.
        columns = {{1, u"货品名称"_s, 120}, {0, u"货品编码"_s, 90}, {3, u"数量"_s, 60}, {2, u"单价"_s, 60}};
        expected << QStringList{u"货品名称"_s, u"货品编码"_s, u"数量"_s, u"单价"_s};
        // Built from source->text rather than literals, so 1000.0 or 0.25 are expected in whatever
        // form the source prints them.
        for (int r = 0; r < source->rowCount(); ++r)
            expected << QStringList{source->text(r, 1), source->text(r, 0), source->text(r, 3),
                                    source->text(r, 2)};
    }
};

// Returns an empty string when the file cannot be opened; a leading UTF-8 byte order mark is
// reported through hadBom and left out of the text.
QString utf8File(const QString &path, bool *hadBom = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // These three bytes are the UTF-8 byte order mark.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (hadBom)
        *hadBom = bom;
    if (bom)
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// Needs CRLF line ends; SkipEmptyParts drops the empty piece after the final CRLF, so a trailing
// break adds no empty row.
Table readTabs(const QString &text)
{
    Table table;
    for (const QString &line : text.split(u"\r\n"_s, Qt::SkipEmptyParts))
        table << line.split(u'\t');
    return table;
}

// RFC 4180: quoted fields may hold commas, quotes (doubled) and line breaks.
Table readCsv(const QString &text)
{
    // A small state machine: quoted tells whether the scan is inside a quoted field, where commas
    // and line breaks are plain text.
    Table table;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote; the second one is consumed so it
            // cannot close the field.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one row break, so it does not produce an empty row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            table << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Flushes a last row that has no line break after it; text ending in a break leaves both empty
    // and adds nothing.
    if (!field.isEmpty() || !row.isEmpty())
        table << (row << field);
    return table;
}

Table readHtml(const QString &text)
{
    Table table;
    // Lazy .*? keeps each match to one row or cell; DotMatchesEverything lets a cell span line
    // breaks.
    static const QRegularExpression rowPattern(u"<tr>(.*?)</tr>"_s,
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(u"<t[hd][^>]*>(.*?)</t[hd]>"_s,
                                                QRegularExpression::DotMatchesEverythingOption);
    for (auto rows = rowPattern.globalMatch(text); rows.hasNext();) {
        QStringList cells;
        const QString row = rows.next().captured(1);
        for (auto it = cellPattern.globalMatch(row); it.hasNext();) {
            QString cell = it.next().captured(1);
            cell.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
            // &amp; is decoded last; decoding it first would turn an escaped "&amp;lt;" into "<"
            // instead of "&lt;".
            cells << cell.replace(u"&amp;"_s, u"&"_s);
        }
        table << cells;
    }
    return table;
}

// The cells of an RTF table: text of \intbl paragraphs up to \cell, rows up to \row.
Table readRtf(const QString &text)
{
    Table table;
    QStringList row;
    QString cell;
    int skipFallback = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
            // \\, \{ and \} are literal characters, not control words.
            if (next == u'\\' || next == u'{' || next == u'}') {
                cell += next;
                ++i;
                continue;
            }
            // A control word is a run of letters, then an optional sign or digit and more digits,
            // then at most one space that belongs to the word.
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j).isLetter())
                ++j;
            const QString word = text.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < text.size() && (text.at(k) == u'-' || text.at(k).isDigit()))
                ++k;
            while (k < text.size() && text.at(k).isDigit())
                ++k;
            const QString number = text.mid(j, k - j);
            if (k < text.size() && text.at(k) == u' ')
                ++k;
            // Leaves i on the word's last character, so the loop's ++i resumes just after it.
            i = k - 1;
            if (word == u"u"_s) {
                cell += QChar(char16_t(number.toInt()));
                skipFallback = 1;
            } else if (word == u"cell"_s) {
                row << cell;
                cell.clear();
            } else if (word == u"row"_s) {
                table << row;
                row.clear();
            } else if (word == u"tab"_s) {
                cell += u'\t';
            } else if (word == u"pard"_s || word == u"trowd"_s) {
                // Paragraph and row resets discard text gathered outside a cell, such as a title
                // before the table.
                cell.clear();
            }
        } else if (c == u'{' || c == u'}' || c == u'\r' || c == u'\n') {
            continue;
        } else if (skipFallback > 0) {
            --skipFallback;
        } else {
            cell += c;
        }
    }
    return table;
}

// Empty when the program is not on PATH; callers use that to skip checks.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QString office()
{
    const QString soffice = tool(u"soffice"_s);
    // Falls back to the libreoffice command when soffice is not found.
    return soffice.isEmpty() ? tool(u"libreoffice"_s) : soffice;
}

// The file converted to CSV by LibreOffice.
Table viaOffice(const QString &file, const QString &outDir)
{
    // Converts into outDir; if conversion fails no CSV appears, utf8File returns empty and the
    // comparison with the expected table fails.
    QProcess p;
    p.start(office(), {u"--headless"_s, u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76"_s,
                       u"--outdir"_s, outDir, file});
    // Waits up to two minutes, since a headless office start can be slow.
    p.waitForFinished(120000);
    // completeBaseName drops only the last suffix, so 导出.xlsx becomes 导出.csv in outDir.
    const QString csv = outDir + u"/"_s + QFileInfo(file).completeBaseName() + u".csv"_s;
    return readCsv(utf8File(csv));
}

// The first worksheet of a workbook, read with unzip: inline and shared strings, numbers as written.
Table readXlsx(const QString &file)
{
    // unzip -p writes one archive entry to standard output, so the XML is read without extracting
    // files.
    const auto entry = [&](const QString &name) {
        QProcess p;
        p.start(tool(u"unzip"_s), {u"-p"_s, file, name});
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    };
    QStringList shared;
    // Shared strings are collected in file order, so a cell value n maps to shared.value(n); an
    // out-of-range index gives an empty string.
    QXmlStreamReader strings(entry(u"xl/sharedStrings.xml"_s));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t"_s)
            shared << strings.readElementText();
    Table table;
    QXmlStreamReader sheet(entry(u"xl/worksheets/sheet1.xml"_s));
    QString type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == u"row"_s) {
            table << QStringList();
        } else if (sheet.name() == u"c"_s) {
            // Read anew for each cell, so a shared-string type does not carry over to the next
            // cell.
            type = sheet.attributes().value(u"t"_s).toString();
            const QString ref = sheet.attributes().value(u"r"_s).toString();
            // Only the first letter of the reference gives the column: A1 is 0, D3 is 3.
            const int column = ref.at(0).unicode() - u'A';
            // Pads with empty cells so a skipped column keeps the later cells in place.
            while (table.last().size() < column)
                table.last() << QString();
            table.last() << QString();
        } else if (sheet.name() == u"v"_s) {
            const QString v = sheet.readElementText();
            // A cell of type s stores an index into shared strings; other values, numbers
            // included, are kept as written.
            table.last().last() = type == u"s"_s ? shared.value(v.toInt()) : v;
        } else if (sheet.name() == u"t"_s) {
            // Inline strings carry their text in a t element inside the cell.
            table.last().last() = sheet.readElementText();
        }
    }
    return table;
}

} // namespace

// Each test builds its own Sample or database, so rows and files do not carry over between tests.
class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per format; the int is cast back to ExportFormat in the test.
    void reopens_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("text") << int(ExportFormat::Text);
        QTest::newRow("csv") << int(ExportFormat::Csv);
        QTest::newRow("html") << int(ExportFormat::Html);
        QTest::newRow("rtf") << int(ExportFormat::Rtf);
        QTest::newRow("xlsx") << int(ExportFormat::Xlsx);
    }
    void reopens()
    {
        QFETCH(int, format);
        const auto f = ExportFormat(format);
        Sample sample;
        QTemporaryDir dir;
        // Chinese file name, so the path itself must survive the write.
        const QString path = dir.filePath(u"导出."_s + GridExport::extension(f));
        QString error;
        // An empty row list writes every row; the error text is shown if writing fails.
        QVERIFY2(GridExport::write(path, f, *sample.source, sample.columns, {}, u"货品资料"_s, &error),
                 qPrintable(error));

        bool bom = false;
        const QString text = utf8File(path, &bom);
        switch (f) {
        case ExportFormat::Text:
            QCOMPARE(readTabs(text), sample.expected);
            break;
        case ExportFormat::Csv:
            // The CSV file must start with a byte order mark.
            QVERIFY(bom);
            QCOMPARE(readCsv(text), sample.expected);
            break;
        case ExportFormat::Html:
            QVERIFY(text.contains(u"<meta charset=\"utf-8\">"_s));
            QCOMPARE(readHtml(text), sample.expected);
            break;
        case ExportFormat::Rtf: {
            // Plain ASCII on disk: every Chinese character is an escape.
            QFile raw(path);
            QVERIFY(raw.open(QIODevice::ReadOnly));
            const QByteArray bytes = raw.readAll();
            QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }));
            QCOMPARE(readRtf(text), sample.expected);
            break;
        }
        case ExportFormat::Xlsx: {
            QFile raw(path);
            QVERIFY(raw.open(QIODevice::ReadOnly));
            const QByteArray bytes = raw.readAll();
            // xlsx is a zip archive, so the file must start with the zip local header signature.
            QVERIFY(bytes.startsWith("PK\x03\x04"));
            QVERIFY(bytes.contains("xl/worksheets/sheet1.xml"));
            // The cell check needs unzip; without it only the archive layout above is checked.
            if (!tool(u"unzip"_s).isEmpty())
                QCOMPARE(readXlsx(path), sample.expected);
            break;
        }
        }

        // RTF and xlsx are also opened by the office converter; QSKIP marks the row skipped after
        // the checks above have passed.
        if (f == ExportFormat::Rtf || f == ExportFormat::Xlsx) {
            if (office().isEmpty())
                QSKIP("LibreOffice (soffice) is not installed: the reopening in a spreadsheet program is not "
                      "checked");
            QTemporaryDir out;
            QCOMPARE(viaOffice(path, out.path()), sample.expected);
        }
    }

    void selectedRowsOnly()
    {
        Sample sample;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"selected.csv"_s);
        // Rows 2 and 0 are written in the order given, not sorted: header, then expected row 3,
        // then expected row 1.
        QVERIFY(GridExport::write(path, ExportFormat::Csv, *sample.source, sample.columns, {2, 0}, {}));
        QCOMPARE(readCsv(utf8File(path)),
                 (Table{sample.expected.at(0), sample.expected.at(3), sample.expected.at(1)}));
    }

    // The extension is kept when the typed name already ends with the format's one in any case,
    // with .xls also accepted for workbooks; otherwise it is appended.
    void extension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("saved");
        QTest::newRow("workbook without extension")
            << u"库存查询"_s << int(ExportFormat::Xlsx) << u"库存查询.xlsx"_s;
        QTest::newRow("workbook upper case kept")
            << u"库存查询.XLSX"_s << int(ExportFormat::Xlsx) << u"库存查询.XLSX"_s;
        QTest::newRow("workbook lower case") << u"a.xlsx"_s << int(ExportFormat::Xlsx) << u"a.xlsx"_s;
        QTest::newRow("workbook mixed case") << u"a.XlsX"_s << int(ExportFormat::Xlsx) << u"a.XlsX"_s;
        QTest::newRow("old workbook name") << u"a.xls"_s << int(ExportFormat::Xlsx) << u"a.xls"_s;
        QTest::newRow("old workbook upper case") << u"报表.XLS"_s << int(ExportFormat::Xlsx) << u"报表.XLS"_s;
        QTest::newRow("workbook over text") << u"a.txt"_s << int(ExportFormat::Xlsx) << u"a.txt.xlsx"_s;
        QTest::newRow("text over workbook") << u"a.xls"_s << int(ExportFormat::Text) << u"a.xls.txt"_s;
        QTest::newRow("text") << u"a"_s << int(ExportFormat::Text) << u"a.txt"_s;
        QTest::newRow("text upper case kept") << u"a.TXT"_s << int(ExportFormat::Text) << u"a.TXT"_s;
        QTest::newRow("csv over text") << u"a.txt"_s << int(ExportFormat::Csv) << u"a.txt.csv"_s;
        QTest::newRow("html") << u"a.Htm"_s << int(ExportFormat::Html) << u"a.Htm"_s;
        // The HTML extension is .htm, so .html is not taken as a match and .htm is appended.
        QTest::newRow("html long") << u"a.html"_s << int(ExportFormat::Html) << u"a.html.htm"_s;
        QTest::newRow("rtf") << u"x/y"_s << int(ExportFormat::Rtf) << u"x/y.rtf"_s;
    }
    void extension()
    {
        QFETCH(QString, typed);
        QFETCH(int, format);
        QFETCH(QString, saved);
        QCOMPARE(GridExport::withExtension(typed, ExportFormat(format)), saved);
    }

    // Caption index i must match ExportFormat value i in both directions, and the workbook caption
    // comes last.
    void filters()
    {
        const QStringList captions = GridExport::filterCaptions();
        QCOMPARE(captions.last(), u"Microsoft Excel Workbook (*.xlsx)"_s);
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(int(GridExport::formatOfFilter(captions.at(i))), i);
            QVERIFY(captions.at(i).contains(u"*."_s + GridExport::extension(ExportFormat(i))));
        }
    }

    // Without the export right the grid refuses before any file dialog; with it the typed name
    // gets the workbook's extension.
    void rightAndDialog_data()
    {
        QTest::addColumn<QString>("exportRight");
        QTest::addColumn<bool>("written");
        QTest::newRow("refused") << u"N"_s << false;
        QTest::newRow("granted") << u"Y"_s << true;
        // Only N refuses; an empty right counts as granted.
        QTest::newRow("empty grants") << u""_s << true;
    }
    void rightAndDialog()
    {
        QFETCH(QString, exportRight);
        QFETCH(bool, written);
        TestHome home;
        ScriptedPrompter prompter;
        zivo::WindowRights rights;
        rights.exportData = exportRight;
        Sample sample;
        zivo::ui::DataGrid grid;
        // Attaches the rights to the grid, which exportGrid checks before opening any dialog.
        zivo::ui::ProgramWindow::holdRights(&grid, rights);
        grid.setTitle(u"库存查询"_s);
        grid.showModel(&sample.model, sample.source->columns());
        const QString typed = home.path(u"库存查询"_s);
        // The queued name is consumed only if the save dialog asks for one, so a refusal leaves it
        // in the queue.
        prompter.fileNames.enqueue(typed);

        QCOMPARE(grid.exportGrid(), written);
        // No filter is queued, and the name typed without an extension is saved as a workbook.
        QCOMPARE(QFile::exists(typed + u".xlsx"_s), written);
        QCOMPARE(prompter.fileNames.isEmpty(), written);
        if (!written) {
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.messages.first().title, u"提示"_s);
            QCOMPARE(prompter.messages.first().text, QString::fromUtf16(zivo::Rights::exportRefusal));
        }
    }

    // The filter entry chosen in the dialog decides the format, and the name gets its extension.
    void chosenFilterDecidesFormat_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("writtenName");
        QTest::newRow("csv, no extension") << 1 << u"库存查询"_s << u"库存查询.csv"_s;
        QTest::newRow("text, upper-case extension kept") << 0 << u"库存查询.TXT"_s << u"库存查询.TXT"_s;
        QTest::newRow("html over a csv name") << 2 << u"库存查询.csv"_s << u"库存查询.csv.htm"_s;
    }
    void chosenFilterDecidesFormat()
    {
        QFETCH(int, filterIndex);
        QFETCH(QString, typedName);
        QFETCH(QString, writtenName);
        TestHome home;
        ScriptedPrompter prompter;
        Sample sample;
        zivo::ui::DataGrid grid;
        // All four rights granted, so the export reaches the dialog.
        zivo::ui::ProgramWindow::holdRights(&grid, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        grid.showModel(&sample.model, sample.source->columns());
        prompter.fileNames.enqueue(home.path(typedName));
        prompter.chosenFilters.enqueue(zivo::gridtools::GridExport::filterCaptions().at(filterIndex));
        QVERIFY(grid.exportGrid());
        QFile file(home.path(writtenName));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(writtenName));
        const QByteArray content = file.readAll();
        // Tabs part the text format's cells, commas the CSV's; only the HTML file is a page.
        QCOMPARE(content.contains('\t'), filterIndex == 0);
        QCOMPARE(content.toLower().contains("<html"), filterIndex == 2);
        // Commas are checked only as present: the sample names contain one, so the text and HTML
        // files also hold commas.
        if (filterIndex == 1)
            QVERIFY(content.contains(','));
    }

    // A cancelled export stops at once and leaves the file that was there before as it was, with
    // nothing half-written beside it; an export let run reports its progress up to the last row.
    void cancelKeepsTheTarget_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("text") << int(ExportFormat::Text);
        QTest::newRow("csv") << int(ExportFormat::Csv);
        QTest::newRow("html") << int(ExportFormat::Html);
        QTest::newRow("rtf") << int(ExportFormat::Rtf);
        QTest::newRow("xlsx") << int(ExportFormat::Xlsx);
    }
    void cancelKeepsTheTarget()
    {
        QFETCH(int, format);
        const auto f = ExportFormat(format);
        QStandardItemModel model;
        // Enough rows that progress is reported several times during one write.
        const int rows = 2000;
        model.setColumnCount(2);
        for (int r = 0; r < rows; ++r)
            model.appendRow({new QStandardItem(u"HP%1"_s.arg(r)), new QStandardItem(u"名称%1"_s.arg(r))});
        ModelSource source(&model,
                           {{u"bm"_s, u"编码"_s, ColumnKind::Text}, {u"mc"_s, u"名称"_s, ColumnKind::Text}});
        const QList<GridExport::Column> columns{{0, u"编码"_s, 0}, {1, u"名称"_s, 0}};
        QTemporaryDir dir;
        const QString path = dir.filePath(u"导出."_s + GridExport::extension(f));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the file before");
        }

        std::atomic<bool> cancel = false;
        QList<qint64> reported;
        zivo::gridtools::RowProgress progress;
        progress.cancel = &cancel;
        // Cancels after the second report, in the middle of the write.
        progress.report = [&](qint64 done, qint64 total) {
            QCOMPARE(total, qint64(rows));
            reported << done;
            if (reported.size() == 2)
                cancel = true; // as the cancel button would, part-way through
        };
        QString error;
        // A cancelled write returns false.
        QVERIFY(!GridExport::write(path, f, source, columns, {}, u"货品"_s, &error, progress));
        // Exactly two reports show the write stopped before reaching its next report.
        QCOMPARE(reported.size(), 2);
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the file before"));
        // Hidden entries are listed too, so a leftover temporary file next to the target would
        // make this fail.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});

        // Same path, source and progress object, now left to run to the end.
        cancel = false;
        reported.clear();
        progress.report = [&](qint64 done, qint64 total) {
            QCOMPARE(total, qint64(rows));
            reported << done;
        };
        QVERIFY2(GridExport::write(path, f, source, columns, {}, u"货品"_s, &error, progress),
                 qPrintable(error));
        QVERIFY(!reported.isEmpty());
        QCOMPARE(reported.last(), qint64(rows));
        // Reports never go backwards and end at the row count.
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        QVERIFY(reported.size() > 2); // told along the way, not only at the end
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() != QByteArray("the file before"));
        if (f == ExportFormat::Text) {
            const Table table = readTabs(utf8File(path));
            QCOMPARE(table.size(), rows + 1);
            QCOMPARE(table.last(), (QStringList{u"HP%1"_s.arg(rows - 1), u"名称%1"_s.arg(rows - 1)}));
        }
    }

    // A query grid sorted by a column that no index serves and filtered writes its rows in the order
    // the grid shows them, without the rows taken out of the result, read by their keys.
    void sortedQueryInGridOrder_data() { zivo::test::addEngineRows(); }
    // qty is (i*37)%101; the filter keeps qty above 20, the sort is by qty descending, and
    // positions 0 and 10 of that order are removed.
    void sortedQueryInGridOrder()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        db.exec(u"CREATE TABLE grid_export_t (id "_s +
                db.dialect().columnType(zivo::db::ColumnType::Integer) + u", name "_s +
                db.dialect().columnType(zivo::db::ColumnType::Text) + u", qty "_s +
                db.dialect().columnType(zivo::db::ColumnType::Integer) + u")"_s);
        const int rows = 2500;
        {
            zivo::db::Transaction t(db);
            for (int i = 0; i < rows; ++i)
                db.exec(u"INSERT INTO grid_export_t (id, name, qty) VALUES (?, ?, ?)"_s,
                        {i, u"名称%1"_s.arg(i), (i * 37) % 101});
            t.commit();
        }
        zivo::gridtools::SqlTableSource source(db, {u"grid_export_t"_s,
                                                    {},
                                                    {},
                                                    u"id"_s,
                                                    {{u"id"_s, u"编号"_s, ColumnKind::Integer},
                                                     {u"name"_s, u"名称"_s, ColumnKind::Text},
                                                     {u"qty"_s, u"数量"_s, ColumnKind::Integer}}});
        zivo::gridtools::FilterCondition even;
        even.field = u"qty"_s;
        even.op = zivo::gridtools::FilterCondition::Greater;
        even.value = u"20"_s;
        source.setFilter({even});
        source.sort(2, Qt::DescendingOrder);
        // The source must hold row keys for the sorted and filtered result before rows can be
        // removed from it.
        QVERIFY(source.holdsKeys());
        source.removeFromResult({0, 10});

        // What the grid shows, row by row.
        Table expected{{u"编号"_s, u"数量"_s}};
        for (int r = 0; r < source.totalRows(); ++r)
            expected << QStringList{source.text(r, 0), source.text(r, 2)};
        QCOMPARE(expected.size() - 1, source.totalRows());
        // The same order computed here: qty descending, ties by id.
        QList<QPair<int, int>> kept;
        for (int i = 0; i < rows; ++i)
            if ((i * 37) % 101 > 20)
                kept << qMakePair((i * 37) % 101, i);
        std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        // Index 10 is removed before 0 so its position is not shifted. The 25 rows with qty 100
        // are ids 30, 131, 232 and so on, so ids 30 and 1040 are the ones dropped.
        kept.removeAt(10);
        kept.removeAt(0);
        for (qsizetype r = 0; r < kept.size(); ++r)
            QCOMPARE(expected.at(r + 1).at(0), QString::number(kept.at(r).second));

        QTemporaryDir dir;
        const QString path = dir.filePath(u"sorted.txt"_s);
        qint64 last = 0;
        zivo::gridtools::RowProgress progress;
        // Keeps the last count reported, which must equal the grid's row total.
        progress.report = [&](qint64 done, qint64) { last = done; };
        QVERIFY(GridExport::write(path, ExportFormat::Text, source, {{0, u"编号"_s, 0}, {2, u"数量"_s, 0}},
                                  {}, {}, nullptr, progress));
        QCOMPARE(readTabs(utf8File(path)), expected);
        QCOMPARE(last, qint64(source.totalRows()));
    }

    // A query grid writes every row straight from the database, without loading them into the grid.
    void streamsQuery_data() { zivo::test::addEngineRows(); }
    void streamsQuery()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        db.exec(u"CREATE TABLE grid_export_t (id "_s +
                db.dialect().columnType(zivo::db::ColumnType::Integer) + u", name "_s +
                db.dialect().columnType(zivo::db::ColumnType::Text) + u")"_s);
        const int rows = 3000;
        {
            zivo::db::Transaction t(db);
            for (int i = 0; i < rows; ++i)
                db.exec(u"INSERT INTO grid_export_t (id, name) VALUES (?, ?)"_s, {i, u"名称%1"_s.arg(i)});
            t.commit();
        }
        zivo::gridtools::SqlTableSource source(
            db, {u"grid_export_t"_s,
                 {},
                 {},
                 u"id"_s,
                 {{u"id"_s, u"编号"_s, ColumnKind::Integer}, {u"name"_s, u"名称"_s, ColumnKind::Text}}});
        QTemporaryDir dir;
        const QString path = dir.filePath(u"all.txt"_s);
        // Columns are written reversed, name before id, to check the mapping when streaming.
        QVERIFY(GridExport::write(path, ExportFormat::Text, source, {{1, u"名称"_s, 0}, {0, u"编号"_s, 0}},
                                  {}, {}));
        const Table table = readTabs(utf8File(path));
        QCOMPARE(table.size(), rows + 1);
        QCOMPARE(table.at(rows), (QStringList{u"名称%1"_s.arg(rows - 1), QString::number(rows - 1)}));
        // No page reads: the rows were written from the query itself, not loaded through grid
        // pages.
        QCOMPARE(source.pageReads(), 0);
    }
};

// QTEST_MAIN provides main(); Q_OBJECT sits in this .cpp, which is why the generated moc file is
// included after it.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
