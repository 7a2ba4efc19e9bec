#include "ReportRenderer.h"

#include "ReportText.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace zivo::outside {

namespace {

// Space between the blocks of a page and inside table cells, in millimetres.
constexpr double kBlockGapMm = 2.0;
constexpr double kCellPadXMm = 1.0;
constexpr double kCellPadYMm = 0.6;
constexpr double kGridLineMm = 0.2;
constexpr double kMinAutoColumnMm = 12.0;

struct PageRows {
    int first = 0;
    int end = 0;
    bool last = false;
};

// One paint pass: measures everything on the device's painter, splits the rows into pages and
// paints them.
class Sheet
{
public:
    Sheet(const ReportLayout &layout, const ReportDatasets &datasets, QPainter &painter)
        : m_layout(layout), m_datasets(datasets), m_p(painter)
    {
        const QPaintDevice &device = *painter.device();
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
        m_headerDataset = layout.headerDataset.isEmpty() ? layout.tableDataset : layout.headerDataset;
        m_rowCount = m_table ? m_table->rowCount() : 0;
    }

    int paginate()
    {
        measureColumns();
        measureBlocks();
        measureRows();

        const double bottom = m_height - m_footerHeight;
        const double top = m_pageTop;
        double y = top;
        int first = 0;
        for (int row = 0; row < m_rowCount; ++row) {
            const double h = m_rowHeights.at(row);
            if (y + h > bottom && row > first) {
                m_pages.append({first, row, false});
                first = row;
                y = top;
            }
            y += h;
        }
        if (y + m_trailerHeight > bottom && first < m_rowCount) {
            m_pages.append({first, m_rowCount, false});
            first = m_rowCount;
        }
        m_pages.append({first, m_rowCount, true});
        return int(m_pages.size());
    }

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

    QString expand(const QString &text, int page = 0) const
    {
        return ReportText::expand(text, m_datasets, m_headerDataset, page, int(m_pages.size()));
    }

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

    void drawText(const QFont &font, const QRectF &box, const QString &text, Qt::Alignment alignment)
    {
        if (text.isEmpty())
            return;
        m_p.setFont(font);
        const double h = std::min(textHeight(font, text, box.width()), box.height());
        const QRectF r(box.left(), box.top() + (box.height() - h) / 2, box.width(), h);
        m_p.drawText(r, text, wrapping(alignment));
    }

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
        double total = 0;
        for (const auto &c : columns) {
            m_columnWidths.append(c.width > 0 ? mmX(c.width) : autoWidth);
            total += m_columnWidths.last();
            m_modelColumns.append(m_table ? m_table->column(c.field) : -1);
        }
        // A layout wider than the paper is shrunk to fit rather than cut off.
        if (total > m_width) {
            for (auto &w : m_columnWidths)
                w *= m_width / total;
            total = m_width;
        }
        m_tableLeft = (m_width - total) / 2;
        m_tableWidth = total;
    }

    double cellInner(int column) const { return m_columnWidths.at(column) - 2 * mmX(kCellPadXMm); }

    void measureBlocks()
    {
        const double gap = mmY(kBlockGapMm);
        m_p.setFont(m_body);
        const double line = m_p.fontMetrics().height();

        m_companyHeight =
            m_layout.company.isEmpty() ? 0 : textHeight(m_bold, expand(m_layout.company), m_width);
        m_titleHeight =
            m_layout.title.isEmpty() ? 0 : textHeight(m_titleFont, expand(m_layout.title), m_width);

        const int perLine = std::max(1, m_layout.headerPerLine);
        const double fieldWidth = m_width / perLine;
        for (qsizetype i = 0; i < m_layout.headerFields.size(); i += perLine) {
            double h = line;
            for (qsizetype j = i; j < std::min(i + perLine, m_layout.headerFields.size()); ++j)
                h = std::max(h, textHeight(m_body, headerText(j, 0), fieldWidth - mmX(kCellPadXMm)));
            m_headerLineHeights.append(h);
        }

        double titles = line;
        for (int c = 0; c < m_layout.columns.size(); ++c)
            titles = std::max(titles, textHeight(m_bold, columnTitle(c), cellInner(c)));
        m_tableHeadHeight = m_layout.columns.isEmpty() ? 0 : titles + 2 * mmY(kCellPadYMm);

        double blocks = 0;
        for (double h : {m_companyHeight, m_titleHeight})
            if (h > 0)
                blocks += h + gap;
        for (double h : m_headerLineHeights)
            blocks += h;
        if (!m_headerLineHeights.isEmpty())
            blocks += gap;
        m_pageTop = blocks + m_tableHeadHeight;

        m_footerHeight = m_layout.footer.isEmpty() ? 0 : line + gap;

        m_hasSums = std::any_of(m_layout.columns.begin(), m_layout.columns.end(),
                                [](const ReportColumn &c) { return c.sum; });
        m_trailerHeight = 0;
        if (m_hasSums) {
            computeSums();
            double h = line;
            for (int c = 0; c < m_layout.columns.size(); ++c)
                h = std::max(h, textHeight(m_bold, m_sumTexts.at(c), cellInner(c)));
            m_sumHeight = h + 2 * mmY(kCellPadYMm);
            m_trailerHeight += m_sumHeight;
        }
        if (!m_layout.summary.isEmpty()) {
            m_summaryHeight = textHeight(m_body, expand(m_layout.summary), m_width);
            m_trailerHeight += gap + m_summaryHeight;
        }
    }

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

    QString cellText(int row, int column) const
    {
        const int modelColumn = m_modelColumns.at(column);
        if (modelColumn < 0)
            return {};
        const auto &c = m_layout.columns.at(column);
        return ReportText::format(m_table->value(row, modelColumn), c.decimals, c.dateFormat);
    }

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
            m_sumTexts.append(column.decimals >= 0 ? ReportText::format(sum, column.decimals)
                                                   : ReportText::plainNumber(sum));
        }
        if (!m_layout.columns.isEmpty() && !m_layout.columns.first().sum)
            m_sumTexts[0] = m_layout.sumLabel;
    }

    void measureRows()
    {
        m_p.setFont(m_body);
        const double line = m_p.fontMetrics().height();
        const double pad = 2 * mmY(kCellPadYMm);
        m_rowHeights.reserve(m_rowCount);
        for (int row = 0; row < m_rowCount; ++row) {
            double h = line;
            for (int c = 0; c < m_layout.columns.size(); ++c)
                h = std::max(h, textHeight(m_body, cellText(row, c), cellInner(c)));
            m_rowHeights.append(h + pad);
        }
    }

    // A row of cells with grid lines; texts indexed by layout column.
    void paintRow(double y, double height, const QFont &font, const std::function<QString(int)> &text,
                  bool titles)
    {
        double x = m_tableLeft;
        for (int c = 0; c < m_layout.columns.size(); ++c) {
            const double w = m_columnWidths.at(c);
            const QRectF cell(x, y, w, height);
            if (titles)
                m_p.fillRect(cell, QColor(235, 235, 235));
            m_p.drawRect(cell);
            const QRectF inner =
                cell.adjusted(mmX(kCellPadXMm), mmY(kCellPadYMm), -mmX(kCellPadXMm), -mmY(kCellPadYMm));
            drawText(font, inner, text(c), titles ? Qt::AlignHCenter : m_layout.columns.at(c).alignment);
            x += w;
        }
    }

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

        if (!m_layout.columns.isEmpty()) {
            paintRow(
                y, m_tableHeadHeight, m_bold, [this](int c) { return columnTitle(c); }, true);
            y += m_tableHeadHeight;
            for (int row = rows.first; row < rows.end; ++row) {
                const double h = m_rowHeights.at(row);
                paintRow(
                    y, h, m_body, [this, row](int c) { return cellText(row, c); }, false);
                y += h;
            }
        }
        if (rows.last) {
            if (m_hasSums) {
                paintRow(
                    y, m_sumHeight, m_bold, [this](int c) { return m_sumTexts.at(c); }, false);
                y += m_sumHeight;
            }
            if (m_summaryHeight > 0) {
                y += gap;
                drawText(m_body, QRectF(0, y, m_width, m_summaryHeight), expand(m_layout.summary, page),
                         Qt::AlignLeft);
            }
        }
        if (m_footerHeight > 0) {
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

    QList<double> m_columnWidths;
    QList<int> m_modelColumns;
    double m_tableLeft = 0;
    double m_tableWidth = 0;

    double m_companyHeight = 0;
    double m_titleHeight = 0;
    QList<double> m_headerLineHeights;
    double m_tableHeadHeight = 0;
    double m_pageTop = 0;
    double m_footerHeight = 0;
    bool m_hasSums = false;
    QStringList m_sumTexts;
    double m_sumHeight = 0;
    double m_summaryHeight = 0;
    double m_trailerHeight = 0;
    QList<double> m_rowHeights;
    QList<PageRows> m_pages;
};

} // namespace

ReportRenderer::ReportRenderer(const ReportLayout &layout, const ReportDatasets &datasets)
    : m_layout(layout), m_datasets(datasets)
{}

QPageLayout ReportRenderer::pageLayout(const ReportLayout &layout)
{
    return QPageLayout(QPageSize(layout.page.size), layout.page.orientation, layout.page.margins,
                       QPageLayout::Millimeter);
}

void ReportRenderer::applyPageSetup(QPagedPaintDevice *device) const
{
    device->setPageLayout(pageLayout(m_layout));
}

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
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace zivo::outside
