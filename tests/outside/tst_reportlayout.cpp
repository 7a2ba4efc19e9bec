/*
 * Checks that a ReportLayout comes back unchanged after save and load, and that the saved file is
 * readable UTF-8 JSON. It also checks that damaged, missing or unwritable files fail with an error
 * naming both the file and the cause. All cases use one QTemporaryDir owned by the test object.
 * fullLayout provides a layout with every setting changed from its default. layoutWith builds
 * broken files from that layout's JSON by swapping in a single value, so each damaged-file row
 * differs from a loadable file in just that value.
 */
#include "core/outside/ReportLayout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::outside::ReportColumn;
using zivo::outside::ReportLayout;

namespace {

// Every field is set away from its default, so a round trip that dropped a field or reset it to
// its default would fail QCOMPARE. The columns cover left, right and centred alignment, decimals
// of -1 and 3, a fractional width and a zero width, a date format, and both sum flags. The header
// includes a field with an empty label, and the footer uses page variables.
ReportLayout fullLayout()
{
    ReportLayout l;
    l.page.size = QPageSize::A5;
    l.page.orientation = QPageLayout::Landscape;
    l.page.margins = QMarginsF(10, 8.5, 12, 20);
    l.fontSize = 9.5;
    l.company = u"[OtherDanJuNameComp.comp]"_s;
    l.title = u"采购进货单 [jhbh]"_s;
    l.titleFontSize = 18;
    l.headerDataset = u"TOP"_s;
    l.headerPerLine = 2;
    l.headerFields = {
        {u"单号"_s, u"[jhbh]"_s}, {u"供应商"_s, u"[OtherDanJuName.mc]"_s}, {QString(), u"%[Today]"_s}};
    l.tableDataset = u"Main"_s;
    l.sumLabel = u"总计"_s;
    ReportColumn code{u"bm"_s, u"货品编码"_s, 30, Qt::AlignLeft, -1, QString(), false};
    ReportColumn quantity{u"shl"_s, u"本期收入|数量"_s, 22.5, Qt::AlignRight, 3, QString(), true};
    ReportColumn date{u"rq"_s, u"日期"_s, 0, Qt::AlignHCenter, -1, u"yyyy年MM月dd日"_s, false};
    l.columns = {code, quantity, date};
    l.summary = u"制单：[zdr]"_s;
    l.footer = u"%[Page]/%[Pages]"_s;
    return l;
}

// A valid layout file with one value replaced, for the damaged-file cases.
QByteArray layoutWith(const QString &path, const QJsonValue &value)
{
    // Starting from the JSON of a complete layout keeps every other key loadable, so the load
    // error is expected to come from the replaced value.
    QJsonObject root = fullLayout().toJson();
    const QStringList keys = path.split(u'.');
    // Only the paths the cases use: "key", "object.key" and "table.columns.0.key".
    if (keys.size() == 1) {
        root.insert(keys[0], value);
    } else if (keys.size() == 2) {
        QJsonObject o = root.value(keys[0]).toObject();
        o.insert(keys[1], value);
        root.insert(keys[0], o);
    } else {
        // Paths of four parts are read as table.columns.0.key. Column 0 is always the one edited,
        // and only keys[3] is used. For example, "table.columns.0.width" splits into four parts
        // and sets "width" on the first column, while "table.bandKeys" has two parts and goes
        // through the branch above.
        QJsonObject table = root.value(u"table"_s).toObject();
        QJsonArray columns = table.value(u"columns"_s).toArray();
        QJsonObject column = columns.at(0).toObject();
        // Passing QJsonValue::Undefined removes the key instead of setting it; the no-field row
        // uses this to produce a column without a field.
        if (value.isUndefined())
            column.remove(keys[3]);
        else
            column.insert(keys[3], value);
        // QJsonObject and QJsonArray have value semantics, so each edited level has to be written
        // back into its parent, or the change is lost.
        columns[0] = column;
        table.insert(u"columns"_s, columns);
        root.insert(u"table"_s, table);
    }
    return QJsonDocument(root).toJson();
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void fileIsReadableUtf8Json();
    void damagedFile_data();
    void damagedFile();
    void missingFile();
    void unwritablePath();
    void saveCreatesReportFolder();

private:
    // QTemporaryDir removes the folder and everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestReportLayout::roundTrip_data()
{
    QTest::addColumn<ReportLayout>("layout");
    // A default layout must also round-trip; this catches a save that leaves out default values
    // which load then fails to restore.
    QTest::newRow("defaults") << ReportLayout();
    QTest::newRow("every setting") << fullLayout();
    ReportLayout noTable = fullLayout();
    noTable.columns.clear();
    noTable.headerFields.clear();
    noTable.footer.clear();
    // Empty lists and an empty footer must load back as empty.
    QTest::newRow("no table, no footer") << noTable;
    ReportLayout bands = fullLayout();
    // fullLayout leaves bandKeyColumns unset, so only this row shows that it is saved and loaded.
    bands.bandKeyColumns = 2;
    QTest::newRow("column bands") << bands;
}

void TestReportLayout::roundTrip()
{
    QFETCH(ReportLayout, layout);
    const QString path = m_dir.filePath(u"4003.rls"_s);
    QString error;
    QVERIFY2(layout.save(path, &error), qPrintable(error));
    ReportLayout loaded;
    // Giving the target a different title first means load has to overwrite fields that are
    // already set. In the defaults row, this catches a load that skips keys whose saved value is
    // the default.
    loaded.title = u"to be replaced"_s;
    QVERIFY2(loaded.load(path, &error), qPrintable(error));
    QCOMPARE(loaded, layout);
}

void TestReportLayout::fileIsReadableUtf8Json()
{
    const QString path = m_dir.filePath(u"utf8.rls"_s);
    QVERIFY(fullLayout().save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Chinese is written as UTF-8, not escaped, so the file can be read and edited by hand.
    QVERIFY(bytes.contains(u"采购进货单"_s.toUtf8()));
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    // The format tag and the table.columns path are the same keys that the damaged-file rows
    // break.
    QCOMPARE(root.value(u"format"_s).toString(), u"zivo-report-layout"_s);
    QCOMPARE(root.value(u"table"_s).toObject().value(u"columns"_s).toArray().size(), 3);
}

void TestReportLayout::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    // The first 200 bytes of a saved layout stop in the middle of the JSON, so parsing fails
    // before any field is checked.
    QTest::newRow("cut off") << QJsonDocument(fullLayout().toJson()).toJson().left(200) << u"已损坏"_s;
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5) << u"已损坏"_s;
    QTest::newRow("empty file") << QByteArray() << u"已损坏"_s;
    // Valid JSON that is not a layout (an array, or an object without the layout keys) must give a
    // different phrase from content that does not parse at all.
    QTest::newRow("array") << QByteArray("[1, 2]") << u"不是报表格式文件"_s;
    QTest::newRow("other JSON") << QByteArray(R"({"name": "x"})") << u"不是报表格式文件"_s;
    // For a version the loader does not know, the message must quote the number it found.
    QTest::newRow("newer version") << layoutWith(u"version"_s, 99) << u"99"_s;
    // From here on, the message must name the bad key by its path. Column keys are named with a
    // bracketed index, such as table.columns[0].width, not the dotted form that layoutWith takes.
    QTest::newRow("paper") << layoutWith(u"page.size"_s, u"B5"_s) << u"page.size"_s;
    QTest::newRow("orientation") << layoutWith(u"page.orientation"_s, u"upright"_s) << u"page.orientation"_s;
    QTest::newRow("font size text") << layoutWith(u"fontSize"_s, u"big"_s) << u"fontSize"_s;
    // Zero is rejected as well as text, so the font size is checked for its range and not only its
    // type.
    QTest::newRow("font size zero") << layoutWith(u"fontSize"_s, 0) << u"fontSize"_s;
    QTest::newRow("title not object") << layoutWith(u"title"_s, u"x"_s) << u"title"_s;
    QTest::newRow("fields not list") << layoutWith(u"header.fields"_s, 3) << u"header.fields"_s;
    QTest::newRow("width text") << layoutWith(u"table.columns.0.width"_s, u"wide"_s)
                                << u"table.columns[0].width"_s;
    QTest::newRow("alignment") << layoutWith(u"table.columns.0.align"_s, u"justify"_s)
                               << u"table.columns[0].align"_s;
    // Decimals must be a whole number: 1.5 is a valid JSON number but still fails.
    QTest::newRow("decimals fraction")
        << layoutWith(u"table.columns.0.decimals"_s, 1.5) << u"table.columns[0].decimals"_s;
    QTest::newRow("band keys text") << layoutWith(u"table.bandKeys"_s, u"two"_s) << u"table.bandKeys"_s;
    // -1 is rejected for bandKeys, even though fullLayout uses -1 for column decimals.
    QTest::newRow("band keys negative") << layoutWith(u"table.bandKeys"_s, -1) << u"table.bandKeys"_s;
    QTest::newRow("sum text") << layoutWith(u"table.columns.0.sum"_s, u"yes"_s) << u"table.columns[0].sum"_s;
    QTest::newRow("no field") << layoutWith(u"table.columns.0.field"_s, QJsonValue::Undefined)
                              << u"table.columns[0].field"_s;
}

void TestReportLayout::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(u"damaged.rls"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    // The layout must still equal fullLayout after the failed load, so a failed load may not leave
    // it changed.
    ReportLayout layout = fullLayout();
    QString error;
    QVERIFY(!layout.load(path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Every message, whatever the cause, must also contain the file name.
    QVERIFY2(error.contains(u"damaged.rls"_s), qPrintable(error));
    QCOMPARE(layout, fullLayout());
}

void TestReportLayout::missingFile()
{
    ReportLayout layout;
    QString error;
    // Nothing in the temporary folder is named 9999.rls, so opening it fails.
    QVERIFY(!layout.load(m_dir.filePath(u"9999.rls"_s), &error));
    QVERIFY2(error.contains(u"无法打开"_s) && error.contains(u"9999.rls"_s), qPrintable(error));
}

void TestReportLayout::unwritablePath()
{
    // A path below a plain file cannot be created, whoever runs the test.
    const QString blocker = m_dir.filePath(u"plain-file"_s);
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString error;
    // Saving needs to create blocker/Report, which cannot exist because blocker is a file. save
    // must return false and name the target file.
    QVERIFY(!fullLayout().save(blocker + u"/Report/4003.rls"_s, &error));
    QVERIFY2(error.contains(u"4003.rls"_s), qPrintable(error));
}

void TestReportLayout::saveCreatesReportFolder()
{
    // Neither home nor home/Report exists yet, so save has to create both folders before it
    // writes.
    const QString path = m_dir.filePath(u"home/Report/7800.rls"_s);
    QString error;
    QVERIFY2(fullLayout().save(path, &error), qPrintable(error));
    ReportLayout loaded;
    QVERIFY(loaded.load(path));
    QCOMPARE(loaded, fullLayout());
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
