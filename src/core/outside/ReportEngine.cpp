#include "ReportEngine.h"

#include "ReportRenderer.h"
#include "ReportText.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zivo::outside {

namespace {

const QString kMain = u"Main"_s;
const QString kTop = u"TOP"_s;
const QStringList kRecordDatasets = {u"OtherDanJuName"_s, u"OtherDanJuNameComp"_s, u"公司信息"_s};
const QStringList kCompanyDatasets = {u"OtherDanJuNameComp"_s, u"公司信息"_s};

// Rows looked at to guess a column's type and width.
constexpr int kSampleRows = 500;
// How much the automatic layout may widen its columns to fill the paper.
constexpr double kMaxWiden = 3.0;

double usableWidth(const ReportPage &page)
{
    const QSizeF paper = QPageSize(page.size).size(QPageSize::Millimeter);
    const double width = page.orientation == QPageLayout::Landscape ? paper.height() : paper.width();
    return width - page.margins.left() - page.margins.right();
}

bool containsAny(const QString &text, const QStringList &parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](const QString &p) { return text.contains(p); });
}

bool isOneOf(const QString &field, const QStringList &names)
{
    return names.contains(field, Qt::CaseInsensitive);
}

// A sum of unit prices, rates or line numbers means nothing.
bool summable(const QString &field, const QString &title)
{
    return !containsAny(title, {u"单价"_s, u"价格"_s, u"率"_s, u"序号"_s, u"行号"_s}) &&
           !isOneOf(field, {u"jj"_s, u"dj"_s, u"djj"_s, u"inprice"_s, u"outprice"_s, u"xh"_s, u"id"_s,
                            u"dno"_s, u"dnojs"_s});
}

// Printed width in units of a Latin letter: a Chinese character takes two.
int displayUnits(const QString &text)
{
    int units = 0;
    for (const QChar c : text)
        units += c.unicode() >= 0x2E80 ? 2 : 1;
    return units;
}

const ReportDataset *tableDatasetOf(const ReportDatasets &datasets)
{
    if (const ReportDataset *d = findDataset(datasets, kMain))
        return d;
    if (const ReportDataset *d = findDataset(datasets, kTop))
        return d;
    for (const auto &d : datasets)
        if (d.model && !isOneOf(d.name, kRecordDatasets))
            return &d;
    for (const auto &d : datasets)
        if (d.model)
            return &d;
    return nullptr;
}

ReportColumn columnFor(const ReportDataset &table, int column, const QString &field, const QString &title)
{
    ReportColumn c;
    c.field = field;
    c.title = title.isEmpty() ? field : title;

    const int rows = std::min(table.rowCount(), kSampleRows);
    bool numeric = false;
    bool allNumbers = true;
    bool fractions = false;
    bool dates = false;
    int units = 0;
    for (const QString &line : c.title.split(u'|'))
        units = std::max(units, displayUnits(line));
    for (int row = 0; row < rows; ++row) {
        const QVariant v = table.value(row, column);
        if (v.isNull() || !v.isValid())
            continue;
        if (ReportText::isNumber(v)) {
            numeric = true;
            fractions = fractions || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
        } else {
            allNumbers = false;
        }
        dates = dates || v.typeId() == QMetaType::QDate;
        units = std::max(units, displayUnits(ReportText::format(v, fractions ? 2 : -1)));
    }
    if (numeric && allNumbers) {
        c.alignment = Qt::AlignRight;
        c.decimals = fractions ? 2 : -1;
        c.sum = summable(field, c.title);
    }
    if (dates)
        c.dateFormat = u"yyyy-MM-dd"_s;
    // About 1.9 mm a letter at 10 points, plus the cell's padding.
    c.width = std::clamp(std::round(units * 1.9 + 3), 10.0, 60.0);
    return c;
}

QString companyExpression(const ReportDatasets &datasets)
{
    for (const QString &name : kCompanyDatasets) {
        const ReportDataset *d = findDataset(datasets, name);
        if (!d || d->columnCount() == 0)
            continue;
        const QStringList fields = d->fields();
        const auto comp = std::find_if(fields.begin(), fields.end(), [](const QString &f) {
            return f.compare(u"comp", Qt::CaseInsensitive) == 0;
        });
        return u'[' + d->name + u'.' + (comp != fields.end() ? *comp : fields.first()) + u']';
    }
    return {};
}

} // namespace

QString ReportEngine::layoutPath(const QString &reportDir, const QString &code)
{
    return QDir(reportDir).filePath(code + ReportLayout::fileExtension());
}

QString ReportEngine::layoutPath(const QString &reportDir, const QString &code, bool withPrices)
{
    return layoutPath(reportDir, withPrices ? code : code + u"01"_s);
}

ReportLayout ReportEngine::layoutFor(const QString &reportDir, const QString &code,
                                     const ReportDatasets &datasets, const LayoutOptions &options,
                                     QString *error)
{
    QStringList problems;
    auto tryLoad = [&](const QString &path, ReportLayout *layout) {
        if (!QFileInfo::exists(path))
            return false;
        QString why;
        if (layout->load(path, &why))
            return true;
        problems << why;
        return false;
    };

    ReportLayout layout;
    bool found = tryLoad(layoutPath(reportDir, code, options.withPrices), &layout);
    bool stripPrices = false;
    if (!found && !options.withPrices) {
        found = tryLoad(layoutPath(reportDir, code), &layout);
        stripPrices = found;
    }
    if (!found)
        layout =
            automaticLayout(datasets, options.caption.isEmpty() ? code : options.caption, options.withPrices);
    if (error)
        *error = problems.join(u'\n');
    return stripPrices ? withoutPrices(layout) : layout;
}

namespace {

// A column titled apart from its field name: the window that made the dataset shows it under that title.
bool ownTitle(const QString &field, const QString &title)
{
    return !title.isEmpty() && title.compare(field, Qt::CaseInsensitive) != 0;
}

// A dataset that titles some of its columns and not others shows only the titled ones: the others
// are what it carries for designed layouts (identities, rates, flags).
bool hasOwnTitles(const QStringList &fields, const QStringList &titles)
{
    for (int c = 0; c < fields.size(); ++c)
        if (ownTitle(fields.at(c), titles.value(c)))
            return true;
    return false;
}

} // namespace

ReportLayout ReportEngine::automaticLayout(const ReportDatasets &datasets, const QString &title,
                                           bool withPrices)
{
    ReportLayout layout;
    layout.title = title;
    layout.company = companyExpression(datasets);

    const ReportDataset *table = tableDatasetOf(datasets);
    if (table) {
        layout.tableDataset = table->name;
        const QStringList fields = table->fields();
        const QStringList titles = table->titles();
        const bool titledOnly = hasOwnTitles(fields, titles);
        for (int c = 0; c < fields.size(); ++c)
            if (!titledOnly || ownTitle(fields.at(c), titles.at(c)))
                layout.columns.append(columnFor(*table, c, fields.at(c), titles.at(c)));
    }

    const ReportDataset *header = findDataset(datasets, kTop);
    if (header && table && header != table) {
        layout.headerDataset = header->name;
        const QStringList fields = header->fields();
        const QStringList titles = header->titles();
        const bool titledOnly = hasOwnTitles(fields, titles);
        for (int c = 0; c < fields.size(); ++c)
            if (!titledOnly || ownTitle(fields.at(c), titles.at(c)))
                layout.headerFields.append(
                    {titles.at(c).isEmpty() ? fields.at(c) : titles.at(c), u'[' + fields.at(c) + u']'});
    } else if (table) {
        layout.headerDataset = table->name;
    }

    if (!withPrices)
        layout = withoutPrices(layout);

    double width = 0;
    for (const auto &c : std::as_const(layout.columns))
        width += c.width;
    if (width > usableWidth(layout.page)) {
        layout.page.orientation = QPageLayout::Landscape;
        layout.headerPerLine = 4;
    }
    // A narrow table is widened towards the paper's width, as far as it still looks like a table.
    const double usable = usableWidth(layout.page);
    if (width > 0 && width < usable) {
        const double factor = std::min(usable / width, kMaxWiden);
        for (auto &c : layout.columns)
            c.width = std::floor(c.width * factor * 2) / 2;
    }
    return layout;
}

ReportColumn ReportEngine::automaticColumn(const ReportDataset &dataset, const QString &field)
{
    const int column = dataset.column(field);
    if (column < 0) {
        ReportColumn c;
        c.field = field;
        c.title = field;
        return c;
    }
    return columnFor(dataset, column, dataset.fields().at(column), dataset.titles().at(column));
}

bool ReportEngine::isPriceField(const QString &field, const QString &title)
{
    return containsAny(title, {u"单价"_s, u"价格"_s, u"金额"_s}) ||
           isOneOf(field, {u"jj"_s, u"je"_s, u"dj"_s, u"djj"_s, u"inprice"_s, u"outprice"_s, u"hjje"_s,
                           u"jejs"_s, u"djejs"_s});
}

ReportLayout ReportEngine::withoutPrices(ReportLayout layout)
{
    layout.columns.removeIf([](const ReportColumn &c) { return isPriceField(c.field, c.title); });
    layout.headerFields.removeIf([](const ReportHeaderField &f) {
        QString field = f.value.trimmed();
        if (field.startsWith(u'[') && field.endsWith(u']'))
            field = field.mid(1, field.size() - 2).section(u'.', -1);
        return isPriceField(field, f.label);
    });
    return layout;
}

bool ReportEngine::renderToPdf(const ReportLayout &layout, const ReportDatasets &datasets,
                               const QString &path, QString *error, int *pageCount)
{
    const QString name = QDir::toNativeSeparators(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"无法写入文件 %1：%2"_s.arg(name, file.errorString());
        return false;
    }
    ReportRenderer renderer(layout, datasets);
    {
        QPdfWriter writer(&file);
        writer.setCreator(u"ZiVo"_s);
        writer.setTitle(ReportText::expand(layout.title, datasets, layout.headerDataset));
        renderer.applyPageSetup(&writer);
        if (!renderer.paint(&writer)) {
            file.cancelWriting();
            if (error)
                *error = u"无法写入文件 %1：%2"_s.arg(name, renderer.errorString());
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = u"无法写入文件 %1：%2"_s.arg(name, file.errorString());
        return false;
    }
    if (pageCount)
        *pageCount = renderer.pageCount();
    return true;
}

} // namespace zivo::outside
