/*
 * Reads the first worksheet of an .xlsx package into rows of texts, using libzip to unpack parts
 * and QXmlStreamReader to parse them. read() finds the sheet through the workbook and its
 * relationships, loads the shared strings, the date kind of each cell style and the 1904 flag,
 * then walks the rows and cells. Shared-string cells get their text, and numeric cells whose style
 * shows a date become date or date-time text. Rows and cells are placed by their r attributes, so
 * gaps fill with empty entries.
 */
#include "XlsxSheet.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// A part of a workbook larger than this is refused: a small zip can unpack to gigabytes.
constexpr zip_uint64_t maxPartBytes = zip_uint64_t(256) * 1024 * 1024;

struct ZipCloser {
    // zip_discard closes the archive without writing, which suits an archive opened read-only. The
    // unique_ptr runs it on every return from read().
    void operator()(zip_t *z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// One part of the package; nothing when it is missing or unreadable.
std::optional<QByteArray> part(zip_t *zip, const QString &name)
{
    const QByteArray path = name.toUtf8();
    // Part names are matched ignoring case.
    const zip_int64_t index = zip_name_locate(zip, path.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The uncompressed size from the zip directory is checked before any allocation, so a part
    // that claims more than 256 MiB is refused without unpacking it.
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > maxPartBytes)
        return std::nullopt;
    zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_uint64_t done = 0;
    // zip_fread may return fewer bytes than asked for, so the loop reads until the size is
    // reached. An error or early end stops the loop, and the size check below then fails.
    while (done < stat.size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, stat.size - done);
        if (n <= 0)
            break;
        done += zip_uint64_t(n);
    }
    zip_fclose(file);
    if (done != stat.size)
        return std::nullopt;
    return bytes;
}

// The attribute of that local name, whatever namespace prefix the writer chose.
QString attribute(const QXmlStreamReader &xml, QStringView name)
{
    // Matches the local name only, so both r:id in the workbook and the unprefixed Id in the
    // relationships are found. The first match wins.
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// The package path of the first worksheet, as the workbook and its relationships name it.
QString firstSheetPath(zip_t *zip)
{
    // Only the first <sheet> element is used, which is the first sheet in workbook order and not
    // necessarily sheet1.xml.
    QString relationId;
    if (const auto workbook = part(zip, u"xl/workbook.xml"_s)) {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") {
                relationId = attribute(xml, u"id");
                break;
            }
        }
    }
    if (!relationId.isEmpty()) {
        if (const auto rels = part(zip, u"xl/_rels/workbook.xml.rels"_s)) {
            QXmlStreamReader xml(*rels);
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"Relationship" &&
                    attribute(xml, u"Id") == relationId) {
                    const QString target = attribute(xml, u"Target");
                    // Targets are relative to xl/ unless they start with a slash.
                    // "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml" both give
                    // "xl/worksheets/sheet2.xml".
                    return target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
                }
            }
        }
    }
    // Used when the workbook, its relationships or the matching id cannot be found.
    return u"xl/worksheets/sheet1.xml"_s;
}

bool isDate1904(zip_t *zip)
{
    // The flag is true when workbookPr has date1904 set to "1" or "true" in any case. A missing
    // workbook or attribute gives the 1900 date system.
    const auto workbook = part(zip, u"xl/workbook.xml"_s);
    if (!workbook)
        return false;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"workbookPr") {
            const QString v = attribute(xml, u"date1904");
            return v == u"1"_s || v.compare(u"true"_s, Qt::CaseInsensitive) == 0;
        }
    }
    return false;
}

// The text of an <si> or <is> element: its <t>, or the <t> of each run; phonetic hints are left out.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    // Remembers whether it was called on <si> or <is> so that it stops at the matching end tag,
    // leaving the reader there.
    const QString end = xml.name().toString();
    // Counts open rPh elements; a <t> inside them is skipped so phonetic text does not join the
    // cell text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(zip_t *zip)
{
    QStringList strings;
    const auto bytes = part(zip, u"xl/sharedStrings.xml"_s);
    if (!bytes)
        return strings;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // A cell of type s stores its index into this list, so each <si> adds exactly one entry,
        // even when it is empty.
        if (xml.isStartElement() && xml.name() == u"si")
            strings << stringItem(xml);
    }
    return strings;
}

enum class DateKind { None, Date, DateTime };

// What a number format shows: the built-in date formats (the Chinese ones among them), or a format
// code with day, month or year fields outside quoted text and brackets.
DateKind dateKindOf(int id, const QString &code)
{
    // Built-in format ids have no formatCode in styles.xml, so their date formats are recognised
    // by id alone; id 22 is the built-in date with time.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateKind::Date;
    if (id == 22)
        return DateKind::DateTime;
    if (code.isEmpty())
        return DateKind::None;
    // Removes quoted literals, bracketed parts, escaped characters, and the _x and *x padding and
    // fill markers, so letters inside them are not counted.
    static const QRegularExpression noise(uR"("[^"]*"|\[[^\]]*\]|\\.|_.|\*.)"_s);
    QString bare = code;
    bare.remove(noise);
    bare = bare.toLower();
    // Only y or d marks a date, because m alone may mean minutes, so "mm:ss" is not a date. An h
    // or s adds a time: "yyyy-mm-dd" gives Date and "d/m/yy h:mm" gives DateTime.
    const bool date = bare.contains(u'y') || bare.contains(u'd');
    if (!date)
        return DateKind::None;
    return bare.contains(u'h') || bare.contains(u's') ? DateKind::DateTime : DateKind::Date;
}

// For each cell style (the s attribute) whether it shows a date.
QList<DateKind> cellDateKinds(zip_t *zip)
{
    QList<DateKind> kinds;
    const auto bytes = part(zip, u"xl/styles.xml"_s);
    if (!bytes)
        return kinds;
    QHash<int, QString> codes;
    // xf elements outside cellXfs, such as those under cellStyleXfs, are not counted, because
    // inCellXfs is false there.
    bool inCellXfs = false;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt")
                codes.insert(attribute(xml, u"numFmtId").toInt(), attribute(xml, u"formatCode"));
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = attribute(xml, u"numFmtId").toInt();
                // A style's position in this list is its s index. An id with no custom code gets
                // an empty code and is judged by its id alone.
                kinds << dateKindOf(id, codes.value(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return kinds;
}

// "B12" -> column 1 (0-based); -1 without letters.
int columnOf(QStringView reference)
{
    // Reads the leading letters as a base-26 number with A=1: "B12" gives 2 and so column 1, and
    // "AA3" gives 26+1 = 27 and so column 26.
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i)
        column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
    return i == 0 ? -1 : column - 1;
}

QString dateText(const QString &stored, DateKind kind, bool date1904)
{
    bool ok = false;
    const double serial = stored.toDouble(&ok);
    // A value that does not parse as a number is returned as stored.
    if (!ok)
        return stored;
    // Serial 0 is 1899-12-30 in the 1900 system and 1904-01-01 in the 1904 system; for example,
    // 45000 gives 2023-03-15.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    const QDate date = base.addDays(qint64(days));
    if (kind == DateKind::Date)
        return date.toString(u"yyyy-MM-dd"_s);
    // The fraction of the day becomes whole seconds, rounded, so 45000.5 gives 2023-03-15
    // 12:00:00. A fraction that rounds to 86400 rolls into the next day through addSecs.
    const int seconds = int(std::lround((serial - days) * 86400.0));
    return QDateTime(date, QTime(0, 0)).addSecs(seconds).toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

} // namespace

std::optional<XlsxSheet> XlsxSheet::read(const QString &path, QString *error)
{
    // zip_open takes a narrow file name, so the path is passed in the local 8-bit encoding.
    const QByteArray local = path.toLocal8Bit();
    int code = 0;
    Zip zip(zip_open(local.constData(), ZIP_RDONLY, &code));
    if (!zip) {
        *error = u"不是有效的 Excel 工作簿：%1"_s.arg(path);
        return std::nullopt;
    }
    const QString sheetPath = firstSheetPath(zip.get());
    const auto bytes = part(zip.get(), sheetPath);
    if (!bytes) {
        *error = u"工作簿中找不到第一个工作表：%1"_s.arg(path);
        return std::nullopt;
    }
    // Each of these reads its own part and yields an empty list or false when that part is
    // missing. A workbook without styles.xml still reads, only without date conversion.
    const QStringList strings = sharedStrings(zip.get());
    const QList<DateKind> dateKinds = cellDateKinds(zip.get());
    const bool date1904 = isDate1904(zip.get());

    XlsxSheet sheet;
    QXmlStreamReader xml(*bytes);
    // rowIndex stays -1 until the first <row>, so any cell before a row is skipped.
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const int r = attribute(xml, u"r").toInt();
            // r is 1-based; without it, the row follows the previous one. For example, <row r="5">
            // after row 2 makes rowIndex 4, and rows 3 and 4 are added as empty lists.
            rowIndex = r > 0 ? r - 1 : rowIndex + 1;
            while (sheet.rows.size() <= rowIndex)
                sheet.rows << QStringList();
            continue;
        }
        if (xml.name() != u"c" || rowIndex < 0)
            continue;
        QStringList &row = sheet.rows[rowIndex];
        int column = columnOf(attribute(xml, u"r"));
        if (column < 0)
            column = int(row.size());
        const QString type = attribute(xml, u"t");
        // A missing s reads as 0, the first cell style.
        const int style = attribute(xml, u"s").toInt();
        QString value;
        bool hasValue = false;
        // Reads up to the cell's end tag and keeps <v> or an inline <is>. Other children such as a
        // formula are passed over, so a formula cell keeps the text of its <v>.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c")
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                value = stringItem(xml);
                hasValue = true;
            }
        }
        if (hasValue) {
            if (type == u"s") {
                const int i = value.toInt();
                // A shared-string index out of range yields an empty text instead of failing the
                // read.
                value = i >= 0 && i < strings.size() ? strings.at(i) : QString();
            } else if (type.isEmpty() || type == u"n") {
                const DateKind kind = dateKinds.value(style, DateKind::None);
                if (kind != DateKind::None)
                    value = dateText(value, kind, date1904);
            }
        }
        // Cells between the last filled one and this column become empty strings, so a row holding
        // only C1 becomes "", "", value.
        while (row.size() <= column)
            row << QString();
        row[column] = value;
    }
    // A malformed sheet fails the whole read rather than returning partial rows.
    if (xml.hasError()) {
        *error = u"工作表无法读取：%1"_s.arg(xml.errorString());
        return std::nullopt;
    }
    return sheet;
}

} // namespace zivo
