/*
 * Turns a ReportLayout and its datasets into painted pages. ReportRenderer builds a Sheet for each
 * paint, and the Sheet works in a fixed order. First it sets column widths and bands. Next it
 * measures the blocks above and below the table, together with the sums, and then every row in
 * every band. It then cuts the rows into page chunks that all bands share and paints each page
 * through the QPainter, calling newPage between pages. Lengths are converted from the layout's
 * millimetres to device pixels with the device's logical DPI, and texts are expanded through
 * ReportText, without a page number while measuring and with it while painting.
 */
#include "ReportRenderer.h"

#include "ReportText.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace zivo::outside {

namespace {

// Space between the blocks of a page and inside table cells, in millimetres.
constexpr double kBlockGapMm = 2.0;
// Horizontal padding on both sides of each cell's text, and vertical padding above and below it;
// cell widths lose twice the first and row heights gain twice the second.
constexpr double kCellPadXMm = 1.0;
constexpr double kCellPadYMm = 0.6;
// Pen width of the border drawn round every cell.
constexpr double kGridLineMm = 0.2;
// Floor for a column of width 0: when the fixed columns leave less than this per such column, each
// gets this width and the table grows past the page, to be shrunk or banded.
constexpr double kMinAutoColumnMm = 12.0;

// The columns printed side by side on a page. A table that fits the page is one band; a wider one
// whose layout asks for bands is split into several, each repeating the layout's key columns.
struct Band {
    QList<int> columns;   // layout columns, left to right
    QList<double> widths; // device pixels, parallel to columns
    // Left edge in pixels that centres the band on the page.
    double left = 0;
    double headHeight = 0;
    // Where the band's first row starts: the blocks above the table plus headHeight; paginate
    // starts every band at the greatest of these.
    double pageTop = 0;
    bool hasSums = false;
    double sumHeight = 0;
    // What follows the band's last row: its sum row, and the summary after the last band.
    double trailerHeight = 0;
    // Height of each table row including padding; after paginate every band holds the same list.
    QList<double> rowHeights;
};

// One printed page: its band and the half-open row range [first, end); bandEnd marks the band's
// last page, which carries its sum row, and last the report's final page, which carries the
// summary.
struct PageRows {
    int band = 0;
    int first = 0;
    int end = 0;
    bool bandEnd = false;
    bool last = false;
};

// One paint pass: measures everything on the device's painter, splits the rows into pages and
// paints them.
class Sheet
{
public:
    // Holds references to the layout, datasets and painter, so all three must outlive the Sheet; a
    // table dataset that is not found leaves m_table null and zero rows, which still gives one
    // page with the blocks and the column titles.
    Sheet(const ReportLayout &layout, const ReportDatasets &datasets, QPainter &painter)
        : m_layout(layout), m_datasets(datasets), m_p(painter)
    {
        const QPaintDevice &device = *painter.device();
        // Pixels per millimetre, e.g. 300 dpi gives 300 / 25.4 ≈ 11.8.
        m_pxPerMmX = device.logicalDpiX() / 25.4;
        m_pxPerMmY = device.logicalDpiY() / 25.4;
        m_width = device.width();
        m_height = device.height();

        const QString family = ReportRenderer::fontFamily();
        m_body = QFont(family);
        m_body.setPointSizeF(layout.fontSize);
        m_bold = m_body;
        m_bold.setBold(true);
        m_titleFont = QFont(family);
        m_titleFont.setPointSizeF(layout.titleFontSize);
        m_titleFont.setBold(true);

        m_table = findDataset(datasets, layout.tableDataset);
        // Bare [field] references fall back to the table dataset when the layout names no header
        // dataset.
        m_headerDataset = layout.headerDataset.isEmpty() ? layout.tableDataset : layout.headerDataset;
        m_rowCount = m_table ? m_table->rowCount() : 0;
    }

    // Must run once before paint: measures, cuts the rows into chunks and lays out one page per
    // chunk per band; the returned count is what %[Pages] shows from then on.
    int paginate()
    {
        measureColumns();
        measureBlocks();
        measureRows();

        // Every band breaks its pages at the same rows, so that the pages of one band can be laid
        // beside those of the next: each row is as high as in its highest band.
        double top = 0;
        double trailer = 0;
        QList<double> heights(m_rowCount, 0.0);
        for (const Band &band : std::as_const(m_bands)) {
            top = std::max(top, band.pageTop);
            trailer = std::max(trailer, band.trailerHeight);
            for (int row = 0; row < m_rowCount; ++row)
                heights[row] = std::max(heights.at(row), band.rowHeights.at(row));
        }
        for (Band &band : m_bands)
            band.rowHeights = heights;

        // Rows fill each page from the shared top down to the footer; a row that would cross that
        // line starts a new chunk unless it is the first of its chunk, which stays even when too
        // tall so the loop always advances. Example: top 100, bottom 1000, rows of 300: rows 0–2
        // end at 1000 and fit, row 3 starts the second chunk.
        const double bottom = m_height - m_footerHeight;
        QList<std::pair<int, int>> chunks;
        double y = top;
        int first = 0;
        for (int row = 0; row < m_rowCount; ++row) {
            const double h = heights.at(row);
            if (y + h > bottom && row > first) {
                chunks.append({first, row});
                first = row;
                y = top;
            }
            y += h;
        }
        // When the trailer does not fit under the last chunk's rows, that chunk is closed and an
        // empty chunk follows, giving the trailer a page with only the column titles above it.
        // With no rows at all, chunks ends as the single empty chunk {0, 0}.
        if (y + trailer > bottom && first < m_rowCount) {
            chunks.append({first, m_rowCount});
            first = m_rowCount;
        }
        chunks.append({first, m_rowCount});

        // Pages run band by band: with 2 bands and 3 chunks, pages 1–3 show the first band and 4–6
        // the second, and only page 6 has last set.
        for (int b = 0; b < m_bands.size(); ++b) {
            for (qsizetype i = 0; i < chunks.size(); ++i) {
                const bool bandEnd = i + 1 == chunks.size();
                m_pages.append({b, chunks.at(i).first, chunks.at(i).second, bandEnd,
                                bandEnd && b + 1 == m_bands.size()});
            }
        }
        return int(m_pages.size());
    }

    // The device starts on its first page, so newPage is asked only between pages; painting stops
    // at its first failure.
    bool paint(const std::function<bool()> &newPage)
    {
        for (int i = 0; i < m_pages.size(); ++i) {
            if (i > 0 && !newPage())
                return false;
            paintPage(i);
        }
        return true;
    }

private:
    double mmX(double mm) const { return mm * m_pxPerMmX; }
    double mmY(double mm) const { return mm * m_pxPerMmY; }

    // Page 0, used while measuring, expands %[Page] and %[Pages] to empty text.
    QString expand(const QString &text, int page = 0) const
    {
        return ReportText::expand(text, m_datasets, m_headerDataset, page, int(m_pages.size()));
    }

    // Wraps at word boundaries and breaks inside a word only when that word is wider than the box.
    static QTextOption wrapping(Qt::Alignment alignment)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    // Height of a text wrapped into a width, at least one line.
    double textHeight(const QFont &font, const QString &text, double width)
    {
        m_p.setFont(font);
        const double line = m_p.fontMetrics().height();
        if (text.isEmpty())
            return line;
        if (!text.contains(u'\n') && m_p.fontMetrics().horizontalAdvance(text) <= width)
            return line;
        const QRectF r =
            m_p.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e7), text, wrapping(Qt::AlignLeft));
        return std::max(line, r.height());
    }

    // Centres the text vertically in the box; its height is clamped to the box, so a text taller
    // than the box gets the box itself.
    void drawText(const QFont &font, const QRectF &box, const QString &text, Qt::Alignment alignment)
    {
        if (text.isEmpty())
            return;
        m_p.setFont(font);
        const double h = std::min(textHeight(font, text, box.width()), box.height());
        const QRectF r(box.left(), box.top() + (box.height() - h) / 2, box.width(), h);
        m_p.drawText(r, text, wrapping(alignment));
    }

    // Fixed widths convert from millimetres and columns of width 0 share what is left. Example:
    // page 180 mm, fixed 100 mm, two such columns: 40 mm each; with 175 mm fixed each gets the 12
    // mm floor. Also maps each layout column to its dataset column, -1 when the field or the table
    // is missing.
    void measureColumns()
    {
        const auto &columns = m_layout.columns;
        double fixed = 0;
        int autos = 0;
        for (const auto &c : columns) {
            if (c.width > 0)
                fixed += mmX(c.width);
            else
                ++autos;
        }
        const double autoWidth = autos ? std::max((m_width - fixed) / autos, mmX(kMinAutoColumnMm)) : 0;
        QList<double> widths;
        double total = 0;
        for (const auto &c : columns) {
            widths.append(c.width > 0 ? mmX(c.width) : autoWidth);
            total += widths.last();
            m_modelColumns.append(m_table ? m_table->column(c.field) : -1);
        }

        const int keys = std::min(m_layout.bandKeyColumns, int(columns.size()));
        // One band holds all columns when they fit, when no key columns are asked, or when the
        // keys are all the columns and nothing is left to band.
        if (total <= m_width || keys <= 0 || keys == columns.size()) {
            Band band;
            for (int c = 0; c < columns.size(); ++c)
                band.columns.append(c);
            band.widths = widths;
            m_bands.append(band);
        } else {
            // Bands of the columns that fit beside the key columns, which each band repeats so
            // that every page tells whose rows it shows.
            double width = 0;
            // A band starts at the first non-key column and whenever the next column would
            // overflow. Example: 1 key, widths 20, 30, 30, 30 mm on an 80 mm page give bands [0,
            // 1, 2] (exactly 80) and [0, 3]. A band whose keys and one column already overflow is
            // shrunk below.
            for (int c = keys; c < columns.size(); ++c) {
                if (c == keys || width + widths.at(c) > m_width) {
                    m_bands.append(Band());
                    width = 0;
                    for (int k = 0; k < keys; ++k) {
                        m_bands.last().columns.append(k);
                        m_bands.last().widths.append(widths.at(k));
                        width += widths.at(k);
                    }
                }
                m_bands.last().columns.append(c);
                m_bands.last().widths.append(widths.at(c));
                width += widths.at(c);
            }
        }

        // Each band is scaled on its own, so a key column may print at different widths in
        // different bands.
        for (Band &band : m_bands) {
            double bandWidth = 0;
            for (double w : std::as_const(band.widths))
                bandWidth += w;
            // A layout wider than the paper is shrunk to fit rather than cut off.
            if (bandWidth > m_width) {
                for (double &w : band.widths)
                    w *= m_width / bandWidth;
                bandWidth = m_width;
            }
            band.left = (m_width - bandWidth) / 2;
        }
    }

    // May come out negative for a very narrow column; textHeight then measures at 1 pixel.
    double cellInner(const Band &band, int index) const
    {
        return band.widths.at(index) - 2 * mmX(kCellPadXMm);
    }

    // Needs the bands and the dataset column map, so it must follow measureColumns. Texts are
    // measured at page 0, so a block holding %[Page] is measured without the number.
    void measureBlocks()
    {
        const double gap = mmY(kBlockGapMm);
        m_p.setFont(m_body);
        const double line = m_p.fontMetrics().height();

        m_companyHeight =
            m_layout.company.isEmpty() ? 0 : textHeight(m_bold, expand(m_layout.company), m_width);
        m_titleHeight =
            m_layout.title.isEmpty() ? 0 : textHeight(m_titleFont, expand(m_layout.title), m_width);

        // Header fields fill a grid of perLine equal columns (at least 1), each line as tall as
        // its tallest field. Example: 7 fields at 3 per line make lines of 3, 3 and 1.
        const int perLine = std::max(1, m_layout.headerPerLine);
        const double fieldWidth = m_width / perLine;
        for (qsizetype i = 0; i < m_layout.headerFields.size(); i += perLine) {
            double h = line;
            for (qsizetype j = i; j < std::min(i + perLine, m_layout.headerFields.size()); ++j)
                h = std::max(h, textHeight(m_body, headerText(j, 0), fieldWidth - mmX(kCellPadXMm)));
            m_headerLineHeights.append(h);
        }

        // Height above the table: company and title each with a gap when present, then the header
        // lines and one gap after them.
        double blocks = 0;
        for (double h : {m_companyHeight, m_titleHeight})
            if (h > 0)
                blocks += h + gap;
        for (double h : m_headerLineHeights)
            blocks += h;
        if (!m_headerLineHeights.isEmpty())
            blocks += gap;

        // The footer reserves one body line plus a gap above it, whatever its text.
        m_footerHeight = m_layout.footer.isEmpty() ? 0 : line + gap;

        // m_sumTexts is left empty when no column sums; then no band has sums and the list is
        // never read.
        if (std::any_of(m_layout.columns.begin(), m_layout.columns.end(),
                        [](const ReportColumn &c) { return c.sum; }))
            computeSums();
        if (!m_layout.summary.isEmpty())
            m_summaryHeight = textHeight(m_body, expand(m_layout.summary), m_width);

        for (int b = 0; b < m_bands.size(); ++b) {
            Band &band = m_bands[b];
            double titles = line;
            for (int i = 0; i < band.columns.size(); ++i)
                titles =
                    std::max(titles, textHeight(m_bold, columnTitle(band.columns.at(i)), cellInner(band, i)));
            // A band with no columns has no title row.
            band.headHeight = band.columns.isEmpty() ? 0 : titles + 2 * mmY(kCellPadYMm);
            band.pageTop = blocks + band.headHeight;

            // Sums stay under their columns, in the band that holds them.
            band.hasSums = std::any_of(band.columns.begin(), band.columns.end(),
                                       [this](int c) { return m_layout.columns.at(c).sum; });
            band.trailerHeight = 0;
            if (band.hasSums) {
                double h = line;
                for (int i = 0; i < band.columns.size(); ++i)
                    h = std::max(h,
                                 textHeight(m_bold, m_sumTexts.at(band.columns.at(i)), cellInner(band, i)));
                band.sumHeight = h + 2 * mmY(kCellPadYMm);
                band.trailerHeight += band.sumHeight;
            }
            // Only the last band carries the summary; paginate reserves the greatest trailer for
            // every band.
            if (!m_layout.summary.isEmpty() && b + 1 == m_bands.size())
                band.trailerHeight += gap + m_summaryHeight;
        }
    }

    // Joins label and value with a full-width colon; a field with no label prints its value alone.
    QString headerText(qsizetype field, int page) const
    {
        const auto &f = m_layout.headerFields.at(field);
        const QString value = expand(f.value, page);
        if (f.label.isEmpty())
            return value;
        return f.label + u"：" + value;
    }

    QString columnTitle(int column) const
    {
        QString title = m_layout.columns.at(column).title;
        return title.replace(u'|', u'\n');
    }

    // Empty for a column whose field is not in the table.
    QString cellText(int row, int column) const
    {
        const int modelColumn = m_modelColumns.at(column);
        if (modelColumn < 0)
            return {};
        const auto &c = m_layout.columns.at(column);
        return ReportText::format(m_table->value(row, modelColumn), c.decimals, c.dateFormat);
    }

    // One text per layout column, in layout order: empty for a column without a sum or without a
    // dataset field, else the total of the values toNumber reads, skipping any other value. The
    // first cell shows sumLabel unless the first column itself sums.
    void computeSums()
    {
        for (int c = 0; c < m_layout.columns.size(); ++c) {
            const auto &column = m_layout.columns.at(c);
            const int modelColumn = m_modelColumns.at(c);
            if (!column.sum || modelColumn < 0) {
                m_sumTexts.append(QString());
                continue;
            }
            double sum = 0;
            for (int row = 0; row < m_rowCount; ++row) {
                double v = 0;
                if (ReportText::toNumber(m_table->value(row, modelColumn), &v))
                    sum += v;
            }
            // With decimals -1 the total keeps up to 15 significant digits, so 0.1 + 0.2 prints as
            // 0.3.
            m_sumTexts.append(column.decimals >= 0 ? ReportText::format(sum, column.decimals)
                                                   : ReportText::plainNumber(sum));
        }
        if (!m_layout.columns.isEmpty() && !m_layout.columns.first().sum)
            m_sumTexts[0] = m_layout.sumLabel;
    }

    // Each band measures its rows at its own cell widths; a row is as tall as its tallest cell
    // plus padding.
    void measureRows()
    {
        m_p.setFont(m_body);
        const double line = m_p.fontMetrics().height();
        const double pad = 2 * mmY(kCellPadYMm);
        for (Band &band : m_bands) {
            band.rowHeights.reserve(m_rowCount);
            for (int row = 0; row < m_rowCount; ++row) {
                double h = line;
                for (int i = 0; i < band.columns.size(); ++i)
                    h = std::max(h,
                                 textHeight(m_body, cellText(row, band.columns.at(i)), cellInner(band, i)));
                band.rowHeights.append(h + pad);
            }
        }
    }

    // A row of a band's cells with grid lines; texts indexed by layout column.
    void paintRow(const Band &band, double y, double height, const QFont &font,
                  const std::function<QString(int)> &text, bool titles)
    {
        double x = band.left;
        for (int i = 0; i < band.columns.size(); ++i) {
            const int c = band.columns.at(i);
            const double w = band.widths.at(i);
            const QRectF cell(x, y, w, height);
            // The grey fill goes in before the border so the border stays on top.
            if (titles)
                m_p.fillRect(cell, QColor(235, 235, 235));
            m_p.drawRect(cell);
            const QRectF inner =
                cell.adjusted(mmX(kCellPadXMm), mmY(kCellPadYMm), -mmX(kCellPadXMm), -mmY(kCellPadYMm));
            // Titles are always centred; data and sum cells follow the column's alignment.
            drawText(font, inner, text(c), titles ? Qt::AlignHCenter : m_layout.columns.at(c).alignment);
            x += w;
        }
    }

    // Paints the blocks at the offsets measureBlocks counted; changing their order or gaps here
    // must be matched there and in pageTop.
    void paintPage(int index)
    {
        const int page = index + 1;
        const PageRows &rows = m_pages.at(index);
        const double gap = mmY(kBlockGapMm);
        QPen pen(Qt::black);
        pen.setWidthF(mmX(kGridLineMm));
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);

        double y = 0;
        if (m_companyHeight > 0) {
            drawText(m_bold, QRectF(0, y, m_width, m_companyHeight), expand(m_layout.company, page),
                     Qt::AlignHCenter);
            y += m_companyHeight + gap;
        }
        if (m_titleHeight > 0) {
            drawText(m_titleFont, QRectF(0, y, m_width, m_titleHeight), expand(m_layout.title, page),
                     Qt::AlignHCenter);
            y += m_titleHeight + gap;
        }
        const int perLine = std::max(1, m_layout.headerPerLine);
        const double fieldWidth = m_width / perLine;
        for (qsizetype line = 0; line < m_headerLineHeights.size(); ++line) {
            const double h = m_headerLineHeights.at(line);
            for (int j = 0; j < perLine; ++j) {
                const qsizetype field = line * perLine + j;
                if (field >= m_layout.headerFields.size())
                    break;
                drawText(m_body, QRectF(j * fieldWidth, y, fieldWidth - mmX(kCellPadXMm), h),
                         headerText(field, page), Qt::AlignLeft);
            }
            y += h;
        }
        if (!m_headerLineHeights.isEmpty())
            y += gap;

        // The table part: the title row, then this page's chunk of rows at the heights every band
        // shares.
        const Band &band = m_bands.at(rows.band);
        if (!band.columns.isEmpty()) {
            paintRow(
                band, y, band.headHeight, m_bold, [this](int c) { return columnTitle(c); }, true);
            y += band.headHeight;
            for (int row = rows.first; row < rows.end; ++row) {
                const double h = band.rowHeights.at(row);
                paintRow(
                    band, y, h, m_body, [this, row](int c) { return cellText(row, c); }, false);
                y += h;
            }
        }
        // The sum row follows the band's last chunk, on that band's last page.
        if (rows.bandEnd && band.hasSums) {
            paintRow(
                band, y, band.sumHeight, m_bold, [this](int c) { return m_sumTexts.at(c); }, false);
            y += band.sumHeight;
        }
        if (rows.last) {
            if (m_summaryHeight > 0) {
                y += gap;
                drawText(m_body, QRectF(0, y, m_width, m_summaryHeight), expand(m_layout.summary, page),
                         Qt::AlignLeft);
            }
        }
        if (m_footerHeight > 0) {
            // The footer sits in the page's last line, below the gap measureBlocks reserved.
            const double h = m_footerHeight - gap;
            drawText(m_body, QRectF(0, m_height - h, m_width, h), expand(m_layout.footer, page),
                     Qt::AlignHCenter);
        }
    }

    const ReportLayout &m_layout;
    const ReportDatasets &m_datasets;
    QPainter &m_p;
    const ReportDataset *m_table = nullptr;
    QString m_headerDataset;
    int m_rowCount = 0;

    double m_pxPerMmX = 1;
    double m_pxPerMmY = 1;
    double m_width = 0;
    double m_height = 0;
    QFont m_body;
    QFont m_bold;
    QFont m_titleFont;

    QList<int> m_modelColumns;
    QList<Band> m_bands;

    double m_companyHeight = 0;
    double m_titleHeight = 0;
    QList<double> m_headerLineHeights;
    double m_footerHeight = 0;
    QStringList m_sumTexts;
    double m_summaryHeight = 0;
    QList<PageRows> m_pages;
};

} // namespace

// Keeps the layout and datasets as members so the same renderer can paint more than once.
ReportRenderer::ReportRenderer(const ReportLayout &layout, const ReportDatasets &datasets)
    : m_layout(layout), m_datasets(datasets)
{}

// Margins are taken in millimetres, as the layout file gives them.
QPageLayout ReportRenderer::pageLayout(const ReportLayout &layout)
{
    return QPageLayout(QPageSize(layout.page.size), layout.page.orientation, layout.page.margins,
                       QPageLayout::Millimeter);
}

void ReportRenderer::applyPageSetup(QPagedPaintDevice *device) const
{
    device->setPageLayout(pageLayout(m_layout));
}

// Begins the painter itself and always ends it. True only when the pages and end() both succeed; a
// page failure is reported by the other paint, a failing end() here.
bool ReportRenderer::paint(QPagedPaintDevice *device)
{
    m_pageCount = 0;
    m_error.clear();
    QPainter painter;
    if (!painter.begin(device)) {
        m_error = u"无法在打印设备上输出"_s;
        return false;
    }
    const bool painted = paint(painter, [device] { return device->newPage(); });
    const bool finished = painter.end();
    if (painted && !finished)
        m_error = u"打印输出未能完成"_s;
    return painted && finished;
}

// Pages are counted before any is painted, so pageCount() gives the full count even when newPage
// fails partway.
bool ReportRenderer::paint(QPainter &painter, const std::function<bool()> &newPage)
{
    m_pageCount = 0;
    m_error.clear();
    Sheet sheet(m_layout, m_datasets, painter);
    m_pageCount = sheet.paginate();
    if (!sheet.paint(newPage)) {
        m_error = u"打印输出未能完成"_s;
        return false;
    }
    return true;
}

// Chosen on the first call and kept in a function-local static for the rest of the process;
// installed families are matched in the listed order, ignoring case.
QString ReportRenderer::fontFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // Fonts whose ordinary characters come before the radicals that share their glyphs, so a
        // PDF's text copies and searches as written (示, not ⽰); the Noto and Source Han fonts map
        // such a glyph back to the radical.
        for (const QString &name : {u"WenQuanYi Micro Hei"_s, u"WenQuanYi Zen Hei"_s,
                                    u"Droid Sans Fallback"_s, u"Microsoft YaHei"_s, u"SimSun"_s,
                                    u"Noto Sans CJK SC"_s, u"Source Han Sans SC"_s, u"Noto Sans SC"_s}) {
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        // With none of them installed, the system's general font.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace zivo::outside
