#pragma once

#include "ReportDataset.h"
#include "ReportLayout.h"

#include <QString>

namespace zivo::outside {

// How layoutFor() picks a layout.
struct LayoutOptions {
    // Title of a layout made from the datasets; the code when empty.
    QString caption;
    // false: the copy without prices, "<code>01.rls".
    bool withPrices = true;
};

// The report engine the windows print through: a layout file or a layout made from the datasets,
// painted (ReportRenderer) on any paged device: a PDF file here, a printer or a preview by the
// windows, which alone know about printers and print dialogs.
class ReportEngine
{
public:
    // reportDir/<code>.rls
    static QString layoutPath(const QString &reportDir, const QString &code);
    // The path layoutFor() reads first: <code>.rls, or <code>01.rls for the copy without prices.
    static QString layoutPath(const QString &reportDir, const QString &code, bool withPrices);

    // The layout of a print item:
    //  - with prices: reportDir/<code>.rls;
    //  - without prices: reportDir/<code>01.rls, else <code>.rls without its price columns;
    //  - when there is no such file, the automatic layout (without price columns for the copy
    //    without prices), so every print item works on a new installation.
    // A file that cannot be read is passed over like a missing one, and *error tells why.
    static ReportLayout layoutFor(const QString &reportDir, const QString &code,
                                  const ReportDatasets &datasets, const LayoutOptions &options = {},
                                  QString *error = nullptr);

    // The layout made from the datasets:
    //  - table: "Main", else "TOP", else the first dataset that is not a party or company record
    //    ("OtherDanJuName", "OtherDanJuNameComp", "公司信息"), else the first; every column of it,
    //    titled by the header text; numeric columns right-aligned with a sum (not for unit prices,
    //    rates and line numbers), dates as yyyy-MM-dd;
    //  - header fields: every column of "TOP" when the table is "Main";
    //  - of a dataset that titles some columns apart from their field names, only those columns;
    //  - company line: the company name (field comp) of "OtherDanJuNameComp" or "公司信息";
    //  - each column as wide as its widest value among the first rows (and its sum) in the body
    //    font, so that codes, numbers and dates print on one line, and as its title on at most two
    //    lines; at most 60 mm, within which longer texts wrap;
    //  - landscape paper when the columns need it; when they do not fit that either, a smaller body
    //    font, down to 7 points, and then column bands (see ReportRenderer), each repeating the
    //    leading columns up to the first whose values are longer than a letter (the document
    //    number, also after a void flag);
    //  - without price columns and header fields when withPrices is false (see withoutPrices()).
    static ReportLayout automaticLayout(const ReportDatasets &datasets, const QString &title,
                                        bool withPrices = true);
    // One table column of a field as the automatic layout makes it.
    static ReportColumn automaticColumn(const ReportDataset &dataset, const QString &field);

    // The layout without the columns and header fields that show unit prices or amounts: those
    // whose title holds "单价", "价格", "金额", "订金" or "平均价", or whose field is one of the
    // program's price and amount fields (jj, je, dj, djj, price, inprice, outprice, DinJin, ...).
    static ReportLayout withoutPrices(ReportLayout layout);
    static bool isPriceField(const QString &field, const QString &title);

    // Writes the report as a PDF file; the file is replaced only when the whole report was written.
    static bool renderToPdf(const ReportLayout &layout, const ReportDatasets &datasets, const QString &path,
                            QString *error = nullptr, int *pageCount = nullptr);
};

} // namespace zivo::outside
