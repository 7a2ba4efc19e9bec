#pragma once

// Report layout files ("Report/<code>.rls", "<code>01.rls" for the copy without prices).
//
// A layout file is one JSON object in UTF-8. Every key is optional except "format". A missing key
// takes its default: the values shown below for version, page, fontSize, title.fontSize, perLine,
// sumLabel and footer; for a column width 0, align "left", decimals -1, no date format and no sum;
// empty for the other texts and lists. Lengths are millimetres, font sizes points. Keys may come
// in any order (the program writes them sorted); unknown keys are ignored, so a later version may
// add keys without breaking older copies of the program.
//
//   {
//     "format": "zivo-report-layout",        fixed; tells a layout file from any other JSON
//     "version": 1,                          files of a newer version are refused
//     "page": {
//       "size": "A4",                        "A4", "A5" or "Letter"
//       "orientation": "portrait",           "portrait" or "landscape"
//       "margins": {"left": 15, "top": 12, "right": 15, "bottom": 12}
//     },
//     "fontSize": 10,                        body text: header fields, table, footer
//     "company": "[OtherDanJuNameComp.comp]",   line above the title, each page
//     "title": {"text": "采购进货单", "fontSize": 16},   each page
//     "header": {                            label and value pairs under the title, each page
//       "dataset": "TOP",                    [field] in the values reads this dataset's first row
//       "perLine": 3,                        pairs side by side on one line
//       "fields": [{"label": "单号", "value": "[jhbh]"}]
//     },
//     "table": {                             one row per row of the dataset, flowing across pages
//       "dataset": "Main",
//       "sumLabel": "合计",                  first cell of the sum row when that column has no sum
//       "bandKeys": 0,                       n > 0: columns wider than the page print in bands of
//                                            columns that fit it, each repeating the first n
//                                            columns, the rows band after band; 0 shrinks them
//                                            to the page
//       "columns": [{
//         "field": "shl",                    the dataset's field name (see ReportDataset)
//         "title": "数量",                   a "|" in a title starts a second line
//         "width": 25,                       0 shares the width the other columns leave
//         "align": "right",                  "left", "center" or "right"
//         "decimals": 2,                     fixed decimals for numbers; -1 prints the value as it is
//         "date": "yyyy-MM-dd",              reformats date values; empty prints them as they are
//         "sum": true                        total of the column in a sum row after the last row
//       }]
//     },
//     "summary": "制单：[zdr]",              once, after the sum row
//     "footer": "第 %[Page] 页 共 %[Pages] 页"   bottom of each page
//   }
//
// Texts (company, title, header values, summary, footer) may hold substitutions:
//   [field]           the field in the first row of the header dataset (else of the table dataset)
//   [Dataset.field]   the field in the first row of the named dataset, e.g. [OtherDanJuName.mc]
//   [[                a literal "["
//   %[Today]          the date of today, yyyy-MM-dd
//   %[Page] %[Pages]  this page's number and the number of pages
// A field or dataset that is not there gives an empty text.

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QJsonObject;

namespace zivo::outside {

struct ReportPage {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 12, 15, 12};

    bool operator==(const ReportPage &) const = default;
};

struct ReportHeaderField {
    QString label;
    QString value;

    bool operator==(const ReportHeaderField &) const = default;
};

struct ReportColumn {
    QString field;
    QString title;
    double width = 0;
    Qt::AlignmentFlag alignment = Qt::AlignLeft; // AlignLeft, AlignHCenter or AlignRight
    int decimals = -1;
    QString dateFormat;
    bool sum = false;

    bool operator==(const ReportColumn &) const = default;
};

struct ReportLayout {
    ReportPage page;
    double fontSize = 10;
    QString company;
    QString title;
    double titleFontSize = 16;
    QString headerDataset;
    int headerPerLine = 3;
    QList<ReportHeaderField> headerFields;
    QString tableDataset;
    QString sumLabel = defaultSumLabel();
    QList<ReportColumn> columns;
    // Leading columns every column band repeats; 0: no bands (see "bandKeys" above).
    int bandKeyColumns = 0;
    QString summary;
    QString footer = defaultFooter();

    bool operator==(const ReportLayout &) const = default;

    static QString defaultFooter();
    static QString defaultSumLabel();
    // ".rls"
    static QString fileExtension();

    QJsonObject toJson() const;
    // False with a message naming the offending key when the object is not a layout.
    bool fromJson(const QJsonObject &object, QString *error = nullptr);

    // Both return false with a message for the user; a failed load leaves this layout unchanged.
    bool load(const QString &path, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;
};

} // namespace zivo::outside
