#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zivo {

// The first worksheet of an .xlsx workbook as rows of texts, read through libzip and Qt's XML stream
// reader. Texts come as the workbook stores them (shared or inline strings); numbers as their stored
// decimal text; a number whose cell is formatted as a date as "yyyy-MM-dd" (with " hh:mm:ss" when
// the format shows a time). Empty rows inside the sheet are kept, so row i is the sheet's row i + 1.
struct XlsxSheet {
    QList<QStringList> rows;

    // Nothing, with the reason in error, for a file that is not a readable workbook.
    static std::optional<XlsxSheet> read(const QString &path, QString *error);
};

} // namespace zivo
