#include "ReportEngine.h"

#include "ReportRenderer.h"
#include "ReportText.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <optional>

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
// Column widths in millimetres: the narrowest, and the widest, past which a long text wraps.
constexpr double kMinColumnMm = 8.0;
constexpr double kMaxColumnMm = 60.0;
// The renderer's padding on either side of a cell's text, and room for the difference between
// the measuring device and the one printed on.
constexpr double kCellPaddingMm = 2 * 1.0;
constexpr double kSlackMm = 0.6;
constexpr double kSlackFactor = 1.04;
// The smallest body font a table is shrunk to before it is split into column bands.
constexpr double kMinFontSize = 7.0;
constexpr double kFontStep = 0.5;
// Leading columns a column band repeats at most.
constexpr int kMaxBandKeys = 3;
// Texts are measured at the resolution the PDF writer paints at, where advances grow in
// proportion to the font size.
constexpr int kMeasureDpi = 1200;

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

// Printed widths of texts in the report's font, in millimetres.
class TextWidths
{
public:
    explicit TextWidths(double pointSize) : m_pointSize(pointSize)
    {
        // Fonts need the application's font database; without one (a tool that only reads layouts)
        // widths are estimated by the letter.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        m_device = QImage(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = int(std::lround(kMeasureDpi / 0.0254));
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
        QFont font(ReportRenderer::fontFamily());
        font.setPointSizeF(pointSize);
        m_body.emplace(font, &m_device);
        font.setBold(true);
        m_bold.emplace(font, &m_device);
    }

    double body(const QString &text) const { return measure(m_body, text); }
    double bold(const QString &text) const { return measure(m_bold, text); }

    // The narrowest width that holds a column title on at most two lines, broken only where the
    // line breaker may break it (between Chinese characters, at spaces); a "|" breaks it as written.
    double title(const QString &title) const
    {
        if (title.contains(u'|')) {
            double width = 0;
            for (const QString &line : title.split(u'|'))
                width = std::max(width, bold(line));
            return width;
        }
        double width = bold(title);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, title);
        for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < title.size();
             at = breaks.toNextBoundary())
            width = std::min(width, std::max(bold(title.left(at).trimmed()), bold(title.mid(at).trimmed())));
        return width;
    }

private:
    double measure(const std::optional<QFontMetricsF> &metrics, const QString &text) const
    {
        if (!metrics)
            return displayUnits(text) * 1.9 * m_pointSize / 10.0;
        return metrics->horizontalAdvance(text) * 25.4 / kMeasureDpi;
    }

    double m_pointSize;
    QImage m_device;
    std::optional<QFontMetricsF> m_body;
    std::optional<QFontMetricsF> m_bold;
};

// The width of a column's texts at the layout's font size; the column's width at a font size.
struct ColumnText {
    double mm = 0;
    // Whether some value is longer than a letter: a column of one-letter flags (void or not)
    // does not tell one row from another.
    bool tellsRowsApart = false;

    double width(double fontSize, double measuredAt) const
    {
        const double text = mm * fontSize / measuredAt * kSlackFactor + kSlackMm;
        return std::clamp(std::ceil((text + kCellPaddingMm) * 2) / 2, kMinColumnMm, kMaxColumnMm);
    }
};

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

ReportColumn columnFor(const ReportDataset &table, int column, const QString &field, const QString &title,
                       const TextWidths &widths, double fontSize, ColumnText *measured = nullptr)
{
    ReportColumn c;
    c.field = field;
    c.title = title.isEmpty() ? field : title;

    const int rows = std::min(table.rowCount(), kSampleRows);
    bool numeric = false;
    bool allNumbers = true;
    bool fractions = false;
    bool dates = false;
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
    }
    if (numeric && allNumbers) {
        c.alignment = Qt::AlignRight;
        c.decimals = fractions ? 2 : -1;
        c.sum = summable(field, c.title);
    }
    if (dates)
        c.dateFormat = u"yyyy-MM-dd"_s;

    // Wide enough for every value of the sample as printed, so that a number, a code or a date is
    // never broken over two lines, and for the title on at most two lines.
    double mm = widths.title(c.title);
    bool tellsRowsApart = false;
    for (int row = 0; row < rows; ++row) {
        const QString text = ReportText::format(table.value(row, column), c.decimals, c.dateFormat);
        mm = std::max(mm, widths.body(text));
        tellsRowsApart = tellsRowsApart || text.trimmed().size() > 1;
    }
    if (c.sum) {
        // The sum row reads every row; so does the width of its total.
        double sum = 0;
        for (int row = 0, all = table.rowCount(); row < all; ++row) {
            double v = 0;
            if (ReportText::toNumber(table.value(row, column), &v))
                sum += v;
        }
        mm = std::max(mm, widths.bold(c.decimals >= 0 ? ReportText::format(sum, c.decimals)
                                                      : ReportText::plainNumber(sum)));
    }
    const ColumnText text{mm, tellsRowsApart};
    c.width = text.width(fontSize, fontSize);
    if (measured)
        *measured = text;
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

    const TextWidths widths(layout.fontSize);
    QList<ColumnText> texts;
    const ReportDataset *table = tableDatasetOf(datasets);
    if (table) {
        layout.tableDataset = table->name;
        const QStringList fields = table->fields();
        const QStringList titles = table->titles();
        const bool titledOnly = hasOwnTitles(fields, titles);
        for (int c = 0; c < fields.size(); ++c) {
            if (titledOnly && !ownTitle(fields.at(c), titles.at(c)))
                continue;
            const QString columnTitle = titles.at(c).isEmpty() ? fields.at(c) : titles.at(c);
            if (!withPrices && isPriceField(fields.at(c), columnTitle))
                continue;
            ColumnText text;
            layout.columns.append(
                columnFor(*table, c, fields.at(c), titles.at(c), widths, layout.fontSize, &text));
            texts.append(text);
        }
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

    Q_ASSERT(texts.size() == layout.columns.size());
    const double measuredAt = layout.fontSize;
    const auto tableWidth = [&](double fontSize) {
        double width = 0;
        for (const ColumnText &text : std::as_const(texts))
            width += text.width(fontSize, measuredAt);
        return width;
    };
    double width = tableWidth(layout.fontSize);
    if (width > usableWidth(layout.page)) {
        layout.page.orientation = QPageLayout::Landscape;
        layout.headerPerLine = 4;
    }
    const double usable = usableWidth(layout.page);
    if (width > usable) {
        // Too wide for the landscape page: a smaller font first, as far as it stays readable;
        // what still does not fit is printed in bands.
        double fontSize = measuredAt;
        while (fontSize - kFontStep >= kMinFontSize && tableWidth(fontSize) > usable)
            fontSize -= kFontStep;
        for (qsizetype c = 0; c < layout.columns.size(); ++c)
            layout.columns[c].width = texts.at(c).width(fontSize, measuredAt);
        layout.fontSize = fontSize;
        width = tableWidth(fontSize);
    }
    // Readable whatever its width: columns the page cannot hold go to further bands, each
    // repeating the leading columns up to the first that tells the rows apart (the document
    // number after a void flag).
    const auto key =
        std::find_if(texts.cbegin(), texts.cend(), [](const ColumnText &t) { return t.tellsRowsApart; });
    layout.bandKeyColumns =
        key != texts.cend() && key - texts.cbegin() < kMaxBandKeys ? int(key - texts.cbegin()) + 1 : 1;
    // A narrow table is widened towards the paper's width, as far as it still looks like a table.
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
    const double fontSize = ReportLayout().fontSize;
    return columnFor(dataset, column, dataset.fields().at(column), dataset.titles().at(column),
                     TextWidths(fontSize), fontSize);
}

bool ReportEngine::isPriceField(const QString &field, const QString &title)
{
    return containsAny(title, {u"单价"_s, u"价格"_s, u"金额"_s, u"订金"_s, u"平均价"_s}) ||
           isOneOf(field, {u"jj"_s, u"je"_s, u"dj"_s, u"djj"_s, u"price"_s, u"inprice"_s, u"outprice"_s,
                           u"hjje"_s, u"jejs"_s, u"djejs"_s, u"dinjin"_s});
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
