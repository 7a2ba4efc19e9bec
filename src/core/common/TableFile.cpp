/*
 * Loads a file as a table of texts. read() checks that the file exists and is not too large, then
 * sends .xlsx files through XlsxSheet and everything else through the CSV parser. Both paths end
 * in fromRows(), which takes the first non-blank row as the column names and checks or pads the
 * other rows against them. Every failure returns nothing and writes a Chinese reason through
 * error, which is dereferenced without a check.
 */
#include "TableFile.h"

#include "XlsxSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// Files beyond this are not a document import but a mistake; reading them would only fill memory.
constexpr qint64 maxFileBytes = qint64(512) * 1024 * 1024;

} // namespace

std::optional<TableFile> TableFile::read(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = u"找不到文件：%1"_s.arg(path);
        return std::nullopt;
    }
    if (info.size() > maxFileBytes) {
        *error = u"文件太大：%1"_s.arg(path);
        return std::nullopt;
    }
    // The suffix is compared ignoring case, so "Data.XLSX" is read as a workbook, and a file with
    // no suffix is read as CSV.
    if (info.suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) == 0) {
        const std::optional<XlsxSheet> sheet = XlsxSheet::read(path, error);
        if (!sheet)
            return std::nullopt;
        // Worksheet rows are stored at their sheet position, so row index i is reported as line i
        // + 1.
        QList<int> lines;
        for (int i = 0; i < sheet->rows.size(); ++i)
            lines << i + 1;
        return fromRows(sheet->rows, lines, error);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"无法读取文件：%1（%2）"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    return fromCsv(file.readAll(), error);
}

std::optional<TableFile> TableFile::fromCsv(const QByteArray &bytes, QString *error)
{
    // The whole buffer is decoded at once, and any invalid UTF-8 sequence sets hasError(). A file
    // in another encoding is therefore refused rather than read as garbled text.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        *error = u"文件不是 UTF-8 编码的文本"_s;
        return std::nullopt;
    }
    // Drops a leading byte order mark so it does not become part of the first column name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QList<QStringList> rows;
    QList<int> lines;
    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    bool rowStarted = false; // something of the row has been read
    // line counts physical lines, including breaks inside quoted fields. rowLine keeps the line
    // where the current row began, for error messages.
    int line = 1;
    int rowLine = 1;
    // Unquoted fields are trimmed and quoted ones are kept as written: `  a ` gives "a", while `"
    // a "` keeps its spaces.
    const auto endField = [&] {
        row << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A line with nothing on it ends no row: blank lines between rows are passed over.
        if (!(row.size() == 1 && row.first().isEmpty())) {
            rows << row;
            lines << rowLine;
        }
        row.clear();
        rowStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!rowStarted) {
            rowStarted = true;
            rowLine = line;
        }
        // Inside quotes, a doubled quote stands for one quote, and any other character, line
        // breaks included, belongs to the field; for example `"a""b"` reads as a"b.
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (wasQuoted && (c == u' ' || c == u'\t'))
            continue; // blanks after a closing quote
        // A quote opens a quoted field only at the field's start, with at most blanks before it,
        // and those blanks are dropped. A quote in the middle, as in 5"x, stays as text.
        if (c == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break, and a lone CR also ends a row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
            ++line;
        } else {
            field += c;
        }
    }
    // An unclosed quote takes in the rest of the file, so the whole read is refused and the
    // message names the line where that row began.
    if (quoted) {
        *error = u"第 %1 行：引号没有结束"_s.arg(rowLine);
        return std::nullopt;
    }
    // Ends a last row that has no trailing line break. After a final break rowStarted is false, so
    // no extra row is added.
    if (rowStarted)
        endRow();
    return fromRows(rows, lines, error);
}

std::optional<TableFile> TableFile::fromRows(const QList<QStringList> &rows, const QList<int> &lineNumbers,
                                             QString *error)
{
    // Skips leading rows whose cells are all blank; the first row with any text holds the names.
    qsizetype first = 0;
    while (first < rows.size() && rows.at(first).join(QString()).trimmed().isEmpty())
        ++first;
    if (first == rows.size()) {
        *error = u"文件中没有数据"_s;
        return std::nullopt;
    }
    TableFile table;
    for (const QString &name : rows.at(first))
        table.names << name.trimmed();
    // Drops trailing empty names, so a header "a,b,," gives two columns.
    while (!table.names.isEmpty() && table.names.last().isEmpty())
        table.names.removeLast();
    for (qsizetype i = first + 1; i < rows.size(); ++i) {
        QStringList row = rows.at(i);
        if (row.join(QString()).trimmed().isEmpty())
            continue;
        // Cells past the named columns must be empty: a value there has no column to go to.
        for (qsizetype c = table.names.size(); c < row.size(); ++c) {
            if (!row.at(c).trimmed().isEmpty()) {
                *error = u"第 %1 行的值多于第一行的列名"_s.arg(lineNumbers.value(i, int(i) + 1));
                return std::nullopt;
            }
        }
        // Pads short rows with empty strings up to the name count, so every row has exactly
        // names.size() cells.
        row.resize(table.names.size());
        table.rows << row;
        table.lineNumbers << lineNumbers.value(i, int(i) + 1);
    }
    return table;
}

} // namespace zivo
