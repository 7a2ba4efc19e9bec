#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zivo {

// A table taken over from a file: the names of the first row and the rows below it, all as texts.
// A UTF-8 CSV file (comma-separated, fields in double quotes where they hold a comma, a quote or a
// line break) or the first worksheet of an .xlsx workbook.
struct TableFile {
    QStringList names;
    QList<QStringList> rows; // each exactly as long as names
    QList<int> lineNumbers;  // where each row starts in the file (the names are on line 1)

    // By the file's extension: ".xlsx" is read as a workbook, anything else as CSV. Nothing, with
    // the reason in error, when the file cannot be read or is not a table.
    static std::optional<TableFile> read(const QString &path, QString *error);
    static std::optional<TableFile> fromCsv(const QByteArray &bytes, QString *error);
    // The rows of a worksheet, first row the names.
    static std::optional<TableFile> fromRows(const QList<QStringList> &rows, const QList<int> &lineNumbers,
                                             QString *error);
};

} // namespace zivo
