#pragma once

#include "GridSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zivo::gridtools {

// The file formats a grid is saved in.
enum class ExportFormat { Text, Csv, Html, Rtf, Xlsx };

// Writes a grid's rows to a file: the titles of the chosen columns in their order, then one line
// per row. Text is tab-separated UTF-8; CSV follows RFC 4180 in UTF-8 with a byte-order mark, so
// spreadsheet programs read Chinese; HTML is a UTF-8 table; RTF is a table whose non-ASCII
// characters are written as \uN escapes; the Excel workbook (.xlsx) keeps numbers as numbers.
class GridExport
{
public:
    // One column of the file: the source's column, its title and its width in pixels (0: default).
    struct Column {
        int column = 0;
        QString title;
        int width = 0;
    };

    // The save dialog's filter, one entry per format in ExportFormat order.
    static QStringList filterCaptions();
    static QString dialogFilter();
    // The format of a filter entry (Text when the entry is unknown).
    static ExportFormat formatOfFilter(const QString &caption);
    // The format a file name's extension names, if any (".txt", ".csv", ".htm"/".html", ".rtf",
    // ".xlsx"/".xls").
    static std::optional<ExportFormat> formatOfName(const QString &fileName);
    // "txt", "csv", "htm", "rtf", "xlsx"
    static QString extension(ExportFormat format);
    // The typed name, with "." + extension appended unless its last letters, compared in upper
    // case, already are the extension; a workbook name ending in ".xls" or ".xlsx" (any letter
    // case) keeps its name.
    static QString withExtension(const QString &typedName, ExportFormat format);

    // Writes the rows (every row of the result when rows is empty) of the source, reading them
    // once in order and telling progress how far it has come. title names the table (HTML title,
    // worksheet). The file is replaced only when everything was written; false with *error
    // otherwise, and false with no error when progress cancelled it (the file that was there
    // stays as it was).
    static bool write(const QString &path, ExportFormat format, GridSource &source,
                      const QList<Column> &columns, const QList<int> &rows, const QString &title,
                      QString *error = nullptr, const RowProgress &progress = {});
};

} // namespace zivo::gridtools
