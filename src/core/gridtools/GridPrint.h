#pragma once

#include "core/outside/ReportLayout.h"

#include <QList>
#include <QPageLayout>
#include <QString>

class QAbstractItemModel;

namespace zivo::gridtools {

// Grid print ("网格打印"): the grid's visible columns in their order, painted by the report engine
// with the window's title as the page's centred heading and the print date at the foot.
class GridPrint
{
public:
    struct Column {
        QString field;
        QString title;
        int width = 0; // pixels on screen
        bool numeric = false;
        int decimals = -1;
        bool sum = false; // a total under the column
    };

    // The dataset name the grid's model is handed over as.
    static QString datasetName();

    // The layout of a grid print. "%[Today]" in the title becomes today's date; landscape paper when
    // asked or when the columns need it.
    static outside::ReportLayout layout(const QString &title, const QList<Column> &columns,
                                        QPageLayout::Orientation orientation = QPageLayout::Portrait);

    // Writes the grid print of the model (every row, read through the model) as a PDF file.
    static bool toPdf(const QString &path, const outside::ReportLayout &layout, QAbstractItemModel *model,
                      QString *error = nullptr, int *pageCount = nullptr);
};

} // namespace zivo::gridtools
