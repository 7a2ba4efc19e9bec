#pragma once

#include "ReportDataset.h"
#include "ReportLayout.h"

#include <QPageLayout>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace zivo::outside {

// Lays out and paints a report on a printer, a PDF writer or a print preview.
//
// Every page carries the company line, the title, the header fields, the table's column titles
// and the footer; the table rows flow from page to page; the sum row and the summary follow the
// last row. A row never splits across two pages.
//
// A table wider than the page is shrunk to its width, unless the layout asks for column bands:
// then it is printed in bands of the columns that fit side by side, each band repeating the key
// columns (the first bandKeyColumns), all pages of the first band before those of the next, the
// pages of every band broken at the same rows; each band ends
// with the sums of its own columns, the last with the summary, and the page numbers count the pages of all
// bands.
class ReportRenderer
{
public:
    ReportRenderer(const ReportLayout &layout, const ReportDatasets &datasets);

    // Paper, orientation and margins of the layout.
    static QPageLayout pageLayout(const ReportLayout &layout);
    void applyPageSetup(QPagedPaintDevice *device) const;

    // Paints every page on the device with the page setup the device has (the preview lets the
    // user change it). False, with errorString(), when the device cannot be painted on.
    bool paint(QPagedPaintDevice *device);
    // Paints every page through a painter already active on a device; newPage() moves the device
    // to the next page and returns false when it cannot.
    bool paint(QPainter &painter, const std::function<bool()> &newPage);

    // Pages of the last paint().
    int pageCount() const { return m_pageCount; }
    QString errorString() const { return m_error; }

    // A family that shows Chinese: Noto Sans CJK SC when installed, else the closest one present.
    static QString fontFamily();

private:
    ReportLayout m_layout;
    ReportDatasets m_datasets;
    int m_pageCount = 0;
    QString m_error;
};

} // namespace zivo::outside
