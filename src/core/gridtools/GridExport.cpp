/*
 * Writes a grid's chosen columns and rows to a tab-separated text, CSV, HTML, RTF or Excel file
 * through one Writer interface. write() picks and opens the writer, calls begin() with the titles,
 * feeds row() from the source's streamRows, then calls finish() to commit. The text formats write
 * to a QSaveFile that replaces the target only on commit; the workbook is built in a hidden
 * ".part" file beside the target and renamed into place. A writer dropped without a successful
 * finish leaves the target untouched, which is how cancellation and errors discard a half-written
 * export.
 */
#include "GridExport.h"

#include "core/common/BackgroundQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {

// One file being written: the title line, then the rows, then the end.
class Writer
{
public:
    virtual ~Writer() = default;
    // numeric holds, per exported column, whether the source column is an integer or number;
    // writers use it for alignment or cell type.
    virtual bool begin(const QList<GridExport::Column> &columns, const QList<bool> &numeric) = 0;
    // values are the raw cells and texts the shown texts, in column order; returns false to report
    // a write failure.
    virtual bool row(const QVariantList &values, const QStringList &texts) = 0;
    // Must be called once after the last row; error receives the reason on failure.
    virtual bool finish(QString *error) = 0;
};

// The formats written as text: a save file replaced only at the end.
class TextWriter : public Writer
{
public:
    explicit TextWriter(const QString &path) : m_file(path) {}
    // Opening only creates QSaveFile's temporary file; the target is not touched until commit.
    bool open(QString *error)
    {
        if (m_file.open(QIODevice::WriteOnly))
            return true;
        if (error)
            *error = m_file.errorString();
        return false;
    }
    bool finish(QString *error) override
    {
        // The format's closing text is written before commit, and any failure skips commit so the
        // old file stays.
        if (!end() || !m_file.commit()) {
            if (error)
                *error = m_file.errorString();
            return false;
        }
        return true;
    }

protected:
    // Formats with no closing text keep the default.
    virtual bool end() { return true; }
    // Text is always written as UTF-8.
    bool put(const QString &text) { return m_file.write(text.toUtf8()) >= 0; }
    bool putBytes(const QByteArray &bytes) { return m_file.write(bytes) >= 0; }
    // Per-column numeric flags, filled by the writers that align figures.
    QList<bool> m_numeric;

private:
    // Destroyed without commit, QSaveFile discards what was written.
    QSaveFile m_file;
};

// The UTF-8 byte order mark, written first by the text and CSV writers so readers detect the
// encoding.
const QByteArray utf8Bom("\xEF\xBB\xBF");

class TabWriter : public TextWriter
{
public:
    using TextWriter::TextWriter;
    bool begin(const QList<GridExport::Column> &columns, const QList<bool> &) override
    {
        QStringList titles;
        for (const auto &c : columns)
            titles << c.title;
        return putBytes(utf8Bom) && line(titles);
    }
    bool row(const QVariantList &, const QStringList &texts) override { return line(texts); }

private:
    // Tabs and line breaks inside a cell become spaces, so each row stays one line with one tab
    // between cells.
    bool line(const QStringList &cells)
    {
        QStringList clean;
        for (QString cell : cells)
            clean << cell.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        return put(clean.join(u'\t') + u"\r\n"_s);
    }
};

class CsvWriter : public TextWriter
{
public:
    using TextWriter::TextWriter;
    bool begin(const QList<GridExport::Column> &columns, const QList<bool> &) override
    {
        QStringList titles;
        for (const auto &c : columns)
            titles << c.title;
        return putBytes(utf8Bom) && line(titles);
    }
    bool row(const QVariantList &, const QStringList &texts) override { return line(texts); }

private:
    bool line(const QStringList &cells)
    {
        QStringList fields;
        for (const QString &cell : cells) {
            // Only cells with a comma, quote or line break are quoted, and inner quotes are
            // doubled: a"b becomes "a""b".
            if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r'))
                fields << u"\""_s + QString(cell).replace(u"\""_s, u"\"\""_s) + u"\""_s;
            else
                fields << cell;
        }
        return put(fields.join(u',') + u"\r\n"_s);
    }
};

class HtmlWriter : public TextWriter
{
public:
    HtmlWriter(const QString &path, const QString &title) : TextWriter(path), m_title(title) {}
    bool begin(const QList<GridExport::Column> &columns, const QList<bool> &numeric) override
    {
        // Kept so row() can right-align numeric columns.
        m_numeric = numeric;
        // The title and every cell are HTML-escaped, so "<" or "&" in the data shows as text.
        QString head = u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>"_s +
                       m_title.toHtmlEscaped() +
                       u"</title>\r\n</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" "
                       u"cellpadding=\"2\">\r\n<thead>\r\n<tr>"_s;
        for (const auto &c : columns)
            head += u"<th>"_s + c.title.toHtmlEscaped() + u"</th>"_s;
        return put(head + u"</tr>\r\n</thead>\r\n<tbody>\r\n"_s);
    }
    bool row(const QVariantList &, const QStringList &texts) override
    {
        QString line = u"<tr>"_s;
        for (int i = 0; i < texts.size(); ++i)
            line += (m_numeric.value(i) ? u"<td align=\"right\">"_s : u"<td>"_s) +
                    texts.at(i).toHtmlEscaped() + u"</td>"_s;
        return put(line + u"</tr>\r\n"_s);
    }

protected:
    // Closes the tags opened by begin().
    bool end() override { return put(u"</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n"_s); }

private:
    QString m_title;
};

class RtfWriter : public TextWriter
{
public:
    using TextWriter::TextWriter;
    bool begin(const QList<GridExport::Column> &columns, const QList<bool> &numeric) override
    {
        m_numeric = numeric;
        // Cell borders and right edges in twips (15 per pixel at 96 dpi).
        int right = 0;
        for (const auto &c : columns) {
            right += (c.width > 0 ? c.width : 96) * 15;
            m_rowStart += u"\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx"_s +
                          QString::number(right);
        }
        // The row definition is built once and repeated before every row, titles included.
        m_rowStart = u"\\trowd\\trgaph60"_s + m_rowStart + u"\r\n"_s;
        QStringList titles;
        for (const auto &c : columns)
            titles << c.title;
        // A GBK code page, the SimSun font and size 18 half-points (9 pt) for the whole document.
        return put(u"{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                   u"\\f0\\fs18\r\n"_s) &&
               line(titles, true);
    }
    bool row(const QVariantList &, const QStringList &texts) override { return line(texts, false); }

protected:
    bool end() override { return put(u"\\pard\r\n}\r\n"_s); }

private:
    static QString escaped(const QString &text)
    {
        QString out;
        out.reserve(text.size() * 2);
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Backslash and braces are RTF control characters and take a backslash before them.
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += u'\\';
                out += c;
            } else if (u == u'\t')
                out += u"\\tab "_s;
            else if (u == u'\n')
                out += u"\\line "_s;
            else if (u == u'\r')
                continue;
            else if (u < 0x80)
                out += c;
            else // one escape per UTF-16 unit, as a signed 16-bit number, then the one-character fallback
                out += u"\\u"_s + QString::number(qint16(u)) + u"?"_s;
        }
        return out;
    }
    bool line(const QStringList &cells, bool titles)
    {
        QString text = m_rowStart;
        for (int i = 0; i < cells.size(); ++i) {
            // Titles are centred and bold; data cells align right when numeric, left otherwise.
            text += u"\\pard\\intbl"_s +
                    (titles ? u"\\qc\\b"_s : (m_numeric.value(i) ? u"\\qr"_s : u"\\ql"_s)) + u" "_s +
                    escaped(cells.at(i)) + (titles ? u"\\b0"_s : QString()) + u"\\cell\r\n"_s;
        }
        return put(text + u"\\row\r\n"_s);
    }

    QString m_rowStart;
};

class XlsxWriter : public Writer
{
public:
    XlsxWriter(const QString &path, const QString &temporary) : m_path(path), m_temporary(temporary) {}
    // Reached with an open workbook only when finish() was not called: the workbook is closed to
    // release it and its temporary file removed, so the target stays as it was.
    ~XlsxWriter() override
    {
        if (m_book) {
            workbook_close(m_book);
            QFile::remove(m_temporary);
        }
    }
    bool open(QString *error)
    {
        // Zero-initialised, so every option other than constant memory keeps its default.
        lxw_workbook_options options{};
        // Rows go straight to a temporary file as they come: a large grid never sits in memory.
        options.constant_memory = LXW_TRUE;
        // The workbook is created at the temporary path; the target is only replaced in finish().
        m_book = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &options);
        if (m_book)
            m_sheet = workbook_add_worksheet(m_book, nullptr);
        if (!m_book || !m_sheet) {
            if (error)
                *error = u"无法建立工作簿"_s;
            return false;
        }
        // The bold format is used only for the title row.
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        return true;
    }
    bool begin(const QList<GridExport::Column> &columns, const QList<bool> &numeric) override
    {
        m_numeric = numeric;
        for (int c = 0; c < columns.size(); ++c) {
            const int px = columns.at(c).width > 0 ? columns.at(c).width : 96;
            // Pixel widths become character units at 7 pixels each, so 96 pixels gives about 13.7.
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), px / 7.0, nullptr);
            if (!string(0, c, columns.at(c).title, m_bold))
                return false;
        }
        // Row 0 holds the titles; data starts at row 1.
        m_row = 1;
        return true;
    }
    bool row(const QVariantList &values, const QStringList &texts) override
    {
        // Row indexes must stay below the sheet's row limit; the title row takes one of them.
        if (m_row > LXW_ROW_MAX - 1) {
            m_error = u"行数超过 Excel 工作表的上限"_s;
            return false;
        }
        for (int c = 0; c < texts.size(); ++c) {
            const QVariant &v = values.value(c);
            bool number = false;
            double d = 0;
            // A numeric column's value is written as a number only when it converts to a double;
            // otherwise its shown text is written.
            if (m_numeric.value(c) && !v.isNull() && v.isValid())
                d = v.toDouble(&number);
            lxw_error result = LXW_NO_ERROR;
            if (number)
                result = worksheet_write_number(m_sheet, m_row, lxw_col_t(c), d, nullptr);
            else if (!texts.at(c).isEmpty() && !string(m_row, c, texts.at(c), nullptr))
                return false;
            if (result != LXW_NO_ERROR) {
                m_error = QString::fromUtf8(lxw_strerror(result));
                return false;
            }
        }
        ++m_row;
        return true;
    }
    bool finish(QString *error) override
    {
        // Closing writes the whole package to the temporary file; m_book is cleared so the
        // destructor does not close it again.
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        // An error recorded by row() or begin() fails the export even when the close succeeded.
        if (result != LXW_NO_ERROR || !m_error.isEmpty()) {
            if (error)
                *error = m_error.isEmpty() ? QString::fromUtf8(lxw_strerror(result)) : m_error;
            QFile::remove(m_temporary);
            return false;
        }
        // The old target is removed first because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(m_path);
        if (!QFile::rename(m_temporary, m_path)) {
            if (error)
                *error = u"无法写入文件 %1"_s.arg(QDir::toNativeSeparators(m_path));
            QFile::remove(m_temporary);
            return false;
        }
        return true;
    }

private:
    bool string(lxw_row_t row, int column, const QString &text, lxw_format *format)
    {
        // Text is handed to the library as UTF-8; a failure is kept in m_error for finish() to
        // report.
        const lxw_error result =
            worksheet_write_string(m_sheet, row, lxw_col_t(column), text.toUtf8().constData(), format);
        if (result != LXW_NO_ERROR) {
            m_error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        return true;
    }

    QString m_path;
    QString m_temporary;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_row_t m_row = 0;
    QList<bool> m_numeric;
    QString m_error;
};

} // namespace

QStringList GridExport::filterCaptions()
{
    // The list order is the ExportFormat order that formatOfFilter relies on.
    return {u"Text files (*.txt)"_s, u"Comma separated values (*.csv)"_s, u"HTML file (*.htm)"_s,
            u"Rich Text Format (*.rtf)"_s, u"Microsoft Excel Workbook (*.xlsx)"_s};
}

QString GridExport::dialogFilter()
{
    return filterCaptions().join(u";;"_s);
}

ExportFormat GridExport::formatOfFilter(const QString &caption)
{
    const int i = int(filterCaptions().indexOf(caption));
    // An unknown caption falls back to Text.
    return i < 0 ? ExportFormat::Text : ExportFormat(i);
}

std::optional<ExportFormat> GridExport::formatOfName(const QString &fileName)
{
    // Letter case of the extension is ignored: "A.CSV" is a CSV file.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"txt"_s)
        return ExportFormat::Text;
    if (suffix == u"csv"_s)
        return ExportFormat::Csv;
    if (suffix == u"htm"_s || suffix == u"html"_s)
        return ExportFormat::Html;
    if (suffix == u"rtf"_s)
        return ExportFormat::Rtf;
    if (suffix == u"xlsx"_s || suffix == u"xls"_s)
        return ExportFormat::Xlsx;
    return std::nullopt;
}

QString GridExport::extension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Text:
        return u"txt"_s;
    case ExportFormat::Csv:
        return u"csv"_s;
    case ExportFormat::Html:
        return u"htm"_s;
    case ExportFormat::Rtf:
        return u"rtf"_s;
    case ExportFormat::Xlsx:
        return u"xlsx"_s;
    }
    return u"txt"_s;
}

// For example "report" with Csv gives "report.csv", and "Report.CSV" stays as typed.
QString GridExport::withExtension(const QString &typedName, ExportFormat format)
{
    const QString ext = extension(format);
    const QString upper = typedName.toUpper();
    if (upper.endsWith(ext.toUpper()))
        return typedName;
    // A workbook typed with the older extension is one already: "a.xls" does not become "a.xls.xlsx".
    if (format == ExportFormat::Xlsx && upper.endsWith(u".XLS"_s))
        return typedName;
    return typedName + u"."_s + ext;
}

bool GridExport::write(const QString &path, ExportFormat format, GridSource &source,
                       const QList<Column> &columns, const QList<int> &rows, const QString &title,
                       QString *error, const RowProgress &progress)
{
    QString message;
    std::unique_ptr<Writer> writer;
    bool opened = false;
    switch (format) {
    case ExportFormat::Text:
    case ExportFormat::Csv:
    case ExportFormat::Html:
    case ExportFormat::Rtf: {
        std::unique_ptr<TextWriter> text;
        if (format == ExportFormat::Text)
            text = std::make_unique<TabWriter>(path);
        else if (format == ExportFormat::Csv)
            text = std::make_unique<CsvWriter>(path);
        else if (format == ExportFormat::Html)
            text = std::make_unique<HtmlWriter>(path, title);
        else
            text = std::make_unique<RtfWriter>(path);
        opened = text->open(&message);
        writer = std::move(text);
        break;
    }
    case ExportFormat::Xlsx: {
        // The temporary file sits in the target's own directory, so the final rename stays on one
        // file system: "/home/x/a.xlsx" uses "/home/x/.a.xlsx.part".
        const QFileInfo target(path);
        auto book = std::make_unique<XlsxWriter>(path, target.absolutePath() + u"/."_s + target.fileName() +
                                                           u".part"_s);
        opened = book->open(&message);
        writer = std::move(book);
        break;
    }
    }
    // A writer that did not open reports its own reason after the path.
    if (!opened) {
        if (error)
            *error = u"无法写入文件 %1：%2"_s.arg(QDir::toNativeSeparators(path), message);
        return false;
    }

    QList<int> chosen;
    QList<bool> numeric;
    for (const Column &c : columns) {
        chosen << c.column;
        // A column index outside the source gives a default Text column, so it counts as not
        // numeric.
        numeric << source.columns().value(c.column).isNumeric();
    }
    bool ok = writer->begin(columns, numeric);
    if (ok) {
        bool written = true;
        // The callback passes on the writer's result; written keeps it, so a writer failure fails
        // the export even when streamRows returns true.
        ok = source.streamRows(
            chosen, rows,
            [&](const QVariantList &values, const QStringList &texts) {
                written = writer->row(values, texts);
                return written;
            },
            progress);
        ok = ok && written;
    }
    // A cancelled export returns false without setting error.
    if (progress.cancelled())
        return false; // the writer's destructor drops the unfinished file
    if (!ok) {
        if (error)
            *error =
                u"无法写入文件 %1：%2"_s.arg(QDir::toNativeSeparators(path),
                                             source.errorString().isEmpty() ? message : source.errorString());
        return false; // the writer's destructor drops the unfinished file
    }
    // Closing a workbook packs it, and a text file is flushed to the disk before it replaces the
    // target: seconds for a large result, so it runs off the caller's thread.
    bool finished = false;
    // finish() runs inside BackgroundQuery::perform with a waiting message; finished and message
    // are read only after it returns.
    BackgroundQuery::perform(u"正在导出数据，请等候..."_s, [&] { finished = writer->finish(&message); });
    if (!finished) {
        if (error)
            *error = u"无法写入文件 %1：%2"_s.arg(QDir::toNativeSeparators(path), message);
        return false;
    }
    return true;
}

} // namespace zivo::gridtools
