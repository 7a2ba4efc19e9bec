#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace zivo::test {

// Reads back what a PDF file holds, without a PDF library: its pages, its fonts and the characters
// its fonts' ToUnicode maps give (the text a PDF reader can copy out of it).
class PdfProbe
{
public:
    explicit PdfProbe(const QString &path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_data = file.readAll();
        inflateStreams();
    }

    bool isPdf() const { return m_data.startsWith("%PDF-") && m_data.trimmed().endsWith("%%EOF"); }

    // Page objects: "/Type /Page", not the "/Type /Pages" tree.
    int pageCount() const
    {
        using namespace Qt::StringLiterals;
        static const QRegularExpression page(u"/Type\\s*/Page(?![A-Za-z])"_s);
        return int(QString::fromLatin1(m_data).count(page));
    }

    QStringList fontNames() const
    {
        using namespace Qt::StringLiterals;
        static const QRegularExpression font(u"/BaseFont\\s*/([^\\s/<>\\[\\]]+)"_s);
        QStringList names;
        auto it = font.globalMatch(QString::fromLatin1(m_data));
        while (it.hasNext())
            names << it.next().captured(1);
        return names;
    }

    // Every character some glyph of the document stands for. Where a font draws a Kangxi radical
    // and an ideograph with one glyph (示 and ⽰), Qt's map names the radical, which a reader
    // copies out as such; the compatibility form taken here is the ideograph.
    QSet<QChar> mappedCharacters() const
    {
        using namespace Qt::StringLiterals;
        static const QRegularExpression hex(u"<([0-9A-Fa-f]+)>"_s);
        QSet<QChar> chars;
        for (const QByteArray &stream : m_streams) {
            if (!stream.contains("begincmap"))
                continue;
            enum { Outside, Chars, Ranges } section = Outside;
            for (const QByteArray &raw : stream.split('\n')) {
                const QString line = QString::fromLatin1(raw);
                if (line.contains(u"beginbfrange"_s) || line.contains(u"beginbfchar"_s)) {
                    section = line.contains(u"beginbfrange"_s) ? Ranges : Chars;
                    continue;
                }
                if (line.contains(u"endbfrange"_s) || line.contains(u"endbfchar"_s)) {
                    section = Outside;
                    continue;
                }
                if (section == Outside)
                    continue;
                // bfchar: <glyph> <unicode>; bfrange: <first> <last> <unicode> or [<unicode> ...]
                QList<uint> codes;
                auto it = hex.globalMatch(line);
                while (it.hasNext())
                    codes << it.next().captured(1).toUInt(nullptr, 16);
                const int sources = section == Ranges ? 2 : 1;
                if (codes.size() <= sources)
                    continue;
                if (section == Ranges && !line.contains(u'[')) {
                    for (uint c = 0; c <= codes.at(1) - codes.at(0); ++c)
                        chars.insert(ideograph(codes.at(2) + c));
                } else {
                    for (qsizetype i = sources; i < codes.size(); ++i)
                        chars.insert(ideograph(codes.at(i)));
                }
            }
        }
        return chars;
    }

    // The text of each page as pdftotext (poppler-utils) reads it, laid out as printed: a value
    // broken over two lines of its cell does not come out whole. Empty when pdftotext fails.
    static QStringList pageTexts(const QString &path)
    {
        using namespace Qt::StringLiterals;
        QProcess extract;
        extract.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
        if (!extract.waitForFinished(60000) || extract.exitStatus() != QProcess::NormalExit ||
            extract.exitCode() != 0)
            return {};
        QStringList pages = QString::fromUtf8(extract.readAllStandardOutput()).split(u'\f');
        // A form feed ends every page, the last one too.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

private:
    static QChar ideograph(uint code)
    {
        const QString normal = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
        return normal.size() == 1 ? normal.at(0) : QChar(char16_t(code));
    }

    void inflateStreams()
    {
        using namespace Qt::StringLiterals;
        static const QRegularExpression start(u"stream\\r?\\n"_s);
        const QString text = QString::fromLatin1(m_data);
        auto it = start.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            if (match.capturedStart() > 0 && text.at(match.capturedStart() - 1) == u'd')
                continue; // "endstream"
            const qsizetype begin = match.capturedEnd();
            const qsizetype end = m_data.indexOf("endstream", begin);
            if (end < 0)
                break;
            const qsizetype dictionary = m_data.lastIndexOf("obj", match.capturedStart());
            const QByteArray head = m_data.mid(dictionary, match.capturedStart() - dictionary);
            QByteArray body = m_data.mid(begin, end - begin);
            if (!head.contains("/FlateDecode")) {
                m_streams << body;
                continue;
            }
            // qUncompress wants the expected size in front; it grows its buffer when that is short.
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(quint32(body.size() * 8 + 1024), sized.data());
            m_streams << qUncompress(sized + body);
        }
    }

    QByteArray m_data;
    QList<QByteArray> m_streams;
};

} // namespace zivo::test
