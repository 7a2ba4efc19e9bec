/*
 * Stores a report layout as a JSON file and reads it back. toJson writes every layout setting
 * under a format tag and a version number. fromJson reads them through a Reader into a fresh
 * default layout: a missing key keeps that layout's default, and the first wrong value stops
 * further reading and becomes the error. The object is overwritten only when no problem was found.
 * load opens, parses and checks the file before calling fromJson, adding the file name to any
 * message; save writes indented JSON through QSaveFile.
 */
#include "ReportLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace zivo::outside {

namespace {

// fromJson rejects an object whose "format" is not this tag, and one whose "version" is higher
// than kVersion.
const QString kFormat = u"zivo-report-layout"_s;
constexpr int kVersion = 1;

struct NamedSize {
    QPageSize::PageSizeId id;
    QString name;
};
// Names are matched case-insensitively on reading ("a4" gives A4). The first entry is also what
// sizeName writes for a size not listed.
const QList<NamedSize> kSizes = {
    {QPageSize::A4, u"A4"_s}, {QPageSize::A5, u"A5"_s}, {QPageSize::Letter, u"Letter"_s}};

struct NamedAlignment {
    Qt::AlignmentFlag flag;
    QString name;
};
const QList<NamedAlignment> kAlignments = {
    {Qt::AlignLeft, u"left"_s}, {Qt::AlignHCenter, u"center"_s}, {Qt::AlignRight, u"right"_s}};

// A page size missing from kSizes is saved as the first name, so it reads back as A4.
QString sizeName(QPageSize::PageSizeId id)
{
    for (const auto &s : kSizes)
        if (s.id == id)
            return s.name;
    return kSizes.first().name;
}

// The flag is compared exactly, so a combined alignment is written as the first name, "left".
QString alignmentName(Qt::AlignmentFlag flag)
{
    for (const auto &a : kAlignments)
        if (a.flag == flag)
            return a.name;
    return kAlignments.first().name;
}

// Reads typed values out of the JSON tree. The first problem is kept, with the path of the key
// (e.g. "table.columns[2].width"), and every later read returns its default.
class Reader
{
public:
    QString error;

    // A missing or null key, or any read after the first error, gives Undefined, so the caller
    // uses its fallback. Only a present value of the wrong type records an error.
    QJsonValue value(const QJsonObject &o, const QString &path, const QString &key, QJsonValue::Type type,
                     const QString &typeName)
    {
        const QJsonValue v = o.value(key);
        if (!error.isEmpty() || v.isUndefined() || v.isNull())
            return QJsonValue::Undefined;
        if (v.type() != type) {
            fail(path, key, u"应为"_s + typeName);
            return QJsonValue::Undefined;
        }
        return v;
    }

    QString text(const QJsonObject &o, const QString &path, const QString &key, const QString &fallback)
    {
        const QJsonValue v = value(o, path, key, QJsonValue::String, u"文字"_s);
        return v.isUndefined() ? fallback : v.toString();
    }

    // The bounds are inclusive. A value outside them records an error and returns the fallback.
    double number(const QJsonObject &o, const QString &path, const QString &key, double fallback, double min,
                  double max)
    {
        const QJsonValue v = value(o, path, key, QJsonValue::Double, u"数字"_s);
        if (v.isUndefined())
            return fallback;
        const double d = v.toDouble();
        if (d < min || d > max) {
            fail(path, key, u"应在 %1 与 %2 之间"_s.arg(min).arg(max));
            return fallback;
        }
        return d;
    }

    // The range is checked by number() first, so the cast stays within int. A fraction such as 2.5
    // passes the range check but fails here.
    int integer(const QJsonObject &o, const QString &path, const QString &key, int fallback, int min, int max)
    {
        const double d = number(o, path, key, fallback, min, max);
        if (error.isEmpty() && d != static_cast<int>(d))
            fail(path, key, u"应为整数"_s);
        return static_cast<int>(d);
    }

    bool boolean(const QJsonObject &o, const QString &path, const QString &key, bool fallback)
    {
        const QJsonValue v = value(o, path, key, QJsonValue::Bool, u"真假值"_s);
        return v.isUndefined() ? fallback : v.toBool();
    }

    // A missing object comes back empty, so every read from it returns its fallback without an
    // error.
    QJsonObject object(const QJsonObject &o, const QString &path, const QString &key)
    {
        return value(o, path, key, QJsonValue::Object, u"对象"_s).toObject();
    }

    QJsonArray array(const QJsonObject &o, const QString &path, const QString &key)
    {
        return value(o, path, key, QJsonValue::Array, u"列表"_s).toArray();
    }

    // An array element that must be an object.
    QJsonObject element(const QJsonArray &a, qsizetype i, const QString &path)
    {
        if (!error.isEmpty())
            return {};
        if (!a.at(i).isObject())
            fail(path, {}, u"应为对象"_s);
        return a.at(i).toObject();
    }

    // A missing or empty name keeps the fallback. An unknown name records an error listing every
    // allowed name, joined by "、".
    template <typename T, typename Named>
    T choice(const QJsonObject &o, const QString &path, const QString &key, T fallback,
             const QList<Named> &choices, T Named::*member)
    {
        const QString name = text(o, path, key, {});
        if (name.isEmpty())
            return fallback;
        QStringList names;
        for (const auto &c : choices) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return c.*member;
            names << c.name;
        }
        fail(path, key, u"应为 "_s + names.join(u"、"_s) + u" 之一"_s);
        return fallback;
    }

    // Only the first problem is kept. The location is "path.key", the key alone at the top level,
    // or the path alone when there is no key (an array element).
    void fail(const QString &path, const QString &key, const QString &what)
    {
        if (!error.isEmpty())
            return;
        QString where = path;
        if (!key.isEmpty())
            where = path.isEmpty() ? key : path + u'.' + key;
        error = u"“%1”%2"_s.arg(where, what);
    }
};

// ("table.columns", 2) gives "table.columns[2]".
QString indexed(const QString &path, qsizetype i)
{
    return path + u'[' + QString::number(i) + u']';
}

} // namespace

QString ReportLayout::defaultFooter()
{
    return u"第 %[Page] 页 共 %[Pages] 页"_s;
}

QString ReportLayout::defaultSumLabel()
{
    return u"合计"_s;
}

QString ReportLayout::fileExtension()
{
    return u".rls"_s;
}

QJsonObject ReportLayout::toJson() const
{
    QJsonObject margins{{u"left"_s, page.margins.left()},
                        {u"top"_s, page.margins.top()},
                        {u"right"_s, page.margins.right()},
                        {u"bottom"_s, page.margins.bottom()}};
    QJsonObject pageObject{
        {u"size"_s, sizeName(page.size)},
        {u"orientation"_s, page.orientation == QPageLayout::Landscape ? u"landscape"_s : u"portrait"_s},
        {u"margins"_s, margins}};

    QJsonArray fields;
    for (const auto &f : headerFields)
        fields.append(QJsonObject{{u"label"_s, f.label}, {u"value"_s, f.value}});

    QJsonArray columnArray;
    for (const auto &c : columns) {
        QJsonObject column{{u"field"_s, c.field},
                           {u"title"_s, c.title},
                           {u"width"_s, c.width},
                           {u"align"_s, alignmentName(c.alignment)}};
        // Keys holding their defaults (decimals -1, no date format, no sum) are left out. fromJson
        // uses the same defaults, so a saved column reads back unchanged.
        if (c.decimals >= 0)
            column.insert(u"decimals"_s, c.decimals);
        if (!c.dateFormat.isEmpty())
            column.insert(u"date"_s, c.dateFormat);
        if (c.sum)
            column.insert(u"sum"_s, true);
        columnArray.append(column);
    }

    QJsonObject tableObject{
        {u"dataset"_s, tableDataset}, {u"sumLabel"_s, sumLabel}, {u"columns"_s, columnArray}};
    // Written only when positive; a file without "bandKeys" reads back as 0.
    if (bandKeyColumns > 0)
        tableObject.insert(u"bandKeys"_s, bandKeyColumns);

    return QJsonObject{
        {u"format"_s, kFormat},
        {u"version"_s, kVersion},
        {u"page"_s, pageObject},
        {u"fontSize"_s, fontSize},
        {u"company"_s, company},
        {u"title"_s, QJsonObject{{u"text"_s, title}, {u"fontSize"_s, titleFontSize}}},
        {u"header"_s,
         QJsonObject{{u"dataset"_s, headerDataset}, {u"perLine"_s, headerPerLine}, {u"fields"_s, fields}}},
        {u"table"_s, tableObject},
        {u"summary"_s, summary},
        {u"footer"_s, footer},
    };
}

bool ReportLayout::fromJson(const QJsonObject &o, QString *error)
{
    Reader r;
    // The tag is checked directly, not through the Reader, so any object without it is refused as
    // a whole before other keys are looked at.
    if (o.value(u"format"_s).toString() != kFormat) {
        if (error)
            *error = u"不是报表格式文件"_s;
        return false;
    }
    // A missing version counts as kVersion. A version that is not a whole number leaves r.error
    // set, which skips the newer-version test and fails at the end.
    const int version = r.integer(o, {}, u"version"_s, kVersion, 1, 1000000);
    if (r.error.isEmpty() && version > kVersion) {
        if (error)
            *error = u"文件版本 %1 比本程序支持的版本 %2 新"_s.arg(version).arg(kVersion);
        return false;
    }

    // Every fallback below is taken from this default layout, so a sparse file yields the defaults
    // for whatever it omits.
    ReportLayout l;
    const QJsonObject pageObject = r.object(o, {}, u"page"_s);
    l.page.size = r.choice(pageObject, u"page"_s, u"size"_s, l.page.size, kSizes, &NamedSize::id);
    // Unlike the size, the orientation is compared case-sensitively: "Landscape" is an error.
    const QString orientation = r.text(pageObject, u"page"_s, u"orientation"_s, u"portrait"_s);
    if (orientation == u"landscape")
        l.page.orientation = QPageLayout::Landscape;
    else if (orientation != u"portrait")
        r.fail(u"page"_s, u"orientation"_s, u"应为 portrait 或 landscape"_s);
    const QJsonObject m = r.object(pageObject, u"page"_s, u"margins"_s);
    const QString mp = u"page.margins"_s;
    l.page.margins = QMarginsF(r.number(m, mp, u"left"_s, l.page.margins.left(), 0, 100),
                               r.number(m, mp, u"top"_s, l.page.margins.top(), 0, 100),
                               r.number(m, mp, u"right"_s, l.page.margins.right(), 0, 100),
                               r.number(m, mp, u"bottom"_s, l.page.margins.bottom(), 0, 100));

    l.fontSize = r.number(o, {}, u"fontSize"_s, l.fontSize, 4, 72);
    l.company = r.text(o, {}, u"company"_s, {});
    const QJsonObject titleObject = r.object(o, {}, u"title"_s);
    l.title = r.text(titleObject, u"title"_s, u"text"_s, {});
    l.titleFontSize = r.number(titleObject, u"title"_s, u"fontSize"_s, l.titleFontSize, 4, 72);

    const QJsonObject header = r.object(o, {}, u"header"_s);
    l.headerDataset = r.text(header, u"header"_s, u"dataset"_s, {});
    l.headerPerLine = r.integer(header, u"header"_s, u"perLine"_s, l.headerPerLine, 1, 8);
    const QJsonArray fields = r.array(header, u"header"_s, u"fields"_s);
    // The loop stops at the first error, so a bad element ends the reading of the rest.
    for (qsizetype i = 0; i < fields.size() && r.error.isEmpty(); ++i) {
        const QString path = indexed(u"header.fields"_s, i);
        const QJsonObject f = r.element(fields, i, path);
        l.headerFields.append({r.text(f, path, u"label"_s, {}), r.text(f, path, u"value"_s, {})});
    }

    const QJsonObject table = r.object(o, {}, u"table"_s);
    l.tableDataset = r.text(table, u"table"_s, u"dataset"_s, {});
    l.sumLabel = r.text(table, u"table"_s, u"sumLabel"_s, l.sumLabel);
    // A missing value gives 0, the same value toJson leaves unwritten.
    l.bandKeyColumns = r.integer(table, u"table"_s, u"bandKeys"_s, 0, 0, 1000);
    const QJsonArray columnArray = r.array(table, u"table"_s, u"columns"_s);
    for (qsizetype i = 0; i < columnArray.size() && r.error.isEmpty(); ++i) {
        const QString path = indexed(u"table.columns"_s, i);
        const QJsonObject c = r.element(columnArray, i, path);
        ReportColumn column;
        column.field = r.text(c, path, u"field"_s, {});
        // A column must name its field: a missing key and an empty text both fail.
        if (r.error.isEmpty() && column.field.isEmpty())
            r.fail(path, u"field"_s, u"不能为空"_s);
        // Without a title, the column is titled by its field name.
        column.title = r.text(c, path, u"title"_s, column.field);
        column.width = r.number(c, path, u"width"_s, 0, 0, 2000);
        column.alignment = r.choice(c, path, u"align"_s, Qt::AlignLeft, kAlignments, &NamedAlignment::flag);
        column.decimals = r.integer(c, path, u"decimals"_s, -1, -1, 10);
        column.dateFormat = r.text(c, path, u"date"_s, {});
        column.sum = r.boolean(c, path, u"sum"_s, false);
        l.columns.append(column);
    }
    l.summary = r.text(o, {}, u"summary"_s, {});
    l.footer = r.text(o, {}, u"footer"_s, l.footer);

    // On failure the layout keeps its former contents; only a fully read file replaces them.
    if (!r.error.isEmpty()) {
        if (error)
            *error = r.error;
        return false;
    }
    *this = l;
    return true;
}

bool ReportLayout::load(const QString &path, QString *error)
{
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"无法打开报表格式文件 %1：%2"_s.arg(name, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    // The parse error's offset is a byte position in the file, shown in the message.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = u"报表格式文件 %1 已损坏（第 %2 个字节处：%3）"_s.arg(name)
                         .arg(parseError.offset)
                         .arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        if (error)
            *error = u"报表格式文件 %1 已损坏：不是报表格式文件"_s.arg(name);
        return false;
    }
    QString why;
    // The reason from fromJson already carries the key path, for example "table.columns[2].width".
    if (!fromJson(document.object(), &why)) {
        if (error)
            *error = u"报表格式文件 %1 已损坏：%2"_s.arg(name, why);
        return false;
    }
    return true;
}

bool ReportLayout::save(const QString &path, QString *error) const
{
    const QString name = QDir::toNativeSeparators(path);
    // The Report folder does not exist on a new installation until the first layout is saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file. The existing layout is replaced only when commit()
    // succeeds; on failure the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"无法写入报表格式文件 %1：%2"_s.arg(name, file.errorString());
        return false;
    }
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        if (error)
            *error = u"无法写入报表格式文件 %1：%2"_s.arg(name, file.errorString());
        return false;
    }
    return true;
}

} // namespace zivo::outside
