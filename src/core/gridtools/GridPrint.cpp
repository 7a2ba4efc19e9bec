/*
 * Turns a grid's columns into a report-engine layout and renders that layout, with the grid's
 * model, to a PDF. layout converts screen widths to millimetres, right-aligns numeric columns and
 * picks the paper orientation. toPdf hands the model over under datasetName, which is the same
 * name layout sets as the table dataset, so the two calls work together.
 */
#include "GridPrint.h"

#include "core/outside/ReportEngine.h"

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {
// Pixels on screen to millimetres on paper at 96 dots per inch.
constexpr double mmPerPixel = 25.4 / 96.0;
// Width a portrait A4 page leaves between the default margins.
constexpr double portraitWidthMm = 180.0;
} // namespace

QString GridPrint::datasetName()
{
    return u"Main"_s;
}

outside::ReportLayout GridPrint::layout(const QString &title, const QList<Column> &columns,
                                        QPageLayout::Orientation orientation)
{
    outside::ReportLayout layout;
    layout.title = title;
    layout.tableDataset = datasetName();
    layout.fontSize = 9;
    layout.footer = u"打印日期：%[Today]    第 %[Page] 页 共 %[Pages] 页"_s;
    double total = 0;
    for (const Column &c : columns) {
        outside::ReportColumn column;
        column.field = c.field;
        column.title = c.title;
        // Example: 150 px × 25.4 / 96 ≈ 39.7 mm. A width of 0 leaves the column's width to the
        // engine.
        column.width = c.width > 0 ? c.width * mmPerPixel : 0;
        column.alignment = c.numeric ? Qt::AlignRight : Qt::AlignLeft;
        column.decimals = c.decimals;
        column.sum = c.sum;
        // Columns without a width count as 20 mm in this estimate. For example, ten columns of 80
        // px add up to about 212 mm, which is more than 180, so the page turns landscape.
        total += column.width > 0 ? column.width : 20;
        layout.columns << column;
    }
    layout.page.orientation = orientation == QPageLayout::Landscape || total > portraitWidthMm
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait;
    return layout;
}

bool GridPrint::toPdf(const QString &path, const outside::ReportLayout &layout, QAbstractItemModel *model,
                      QString *error, int *pageCount)
{
    // The model is registered under the name that layout() put in tableDataset.
    const outside::ReportDatasets datasets{{datasetName(), model}};
    return outside::ReportEngine::renderToPdf(layout, datasets, path, error, pageCount);
}

} // namespace zivo::gridtools
