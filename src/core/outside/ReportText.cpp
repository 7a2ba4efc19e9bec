/*
 * Expands the substitutions in layout texts and turns dataset values into printed text. expand
 * scans a text once, left to right, and sends [field] references to fieldText and %[name]
 * variables to variableText. fieldText reads only the first row of a dataset and prints it through
 * format. format, toNumber and plainNumber also serve the renderer for cells and sums.
 */
#include "ReportText.h"

#include "core/common/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace zivo::outside {

namespace {

// Example: [OtherDanJuName.mc] reads mc from OtherDanJuName when that dataset is handed over, else
// the field "OtherDanJuName.mc" of the default dataset.
QString fieldText(const ReportDatasets &datasets, const QString &defaultDataset, const QString &reference)
{
    // "[Dataset.field]" only when the part before the first dot names a dataset handed over, so
    // that a field name holding a dot still reads the default dataset.
    const qsizetype dot = reference.indexOf(u'.');
    if (dot > 0) {
        if (const ReportDataset *d = findDataset(datasets, reference.left(dot)))
            return ReportText::format(d->value(0, reference.mid(dot + 1)));
    }
    if (const ReportDataset *d = findDataset(datasets, defaultDataset))
        return ReportText::format(d->value(0, reference));
    return {};
}

// Names match ignoring case; any other name sets *known false so expand keeps it as written. Page
// numbers are empty for page 0, the measuring pass.
QString variableText(const QString &name, int page, int pages, bool *known)
{
    *known = true;
    if (name.compare(u"Today", Qt::CaseInsensitive) == 0)
        return Clock::todayText();
    if (name.compare(u"Page", Qt::CaseInsensitive) == 0)
        return page > 0 ? QString::number(page) : QString();
    if (name.compare(u"Pages", Qt::CaseInsensitive) == 0)
        return page > 0 ? QString::number(pages) : QString();
    *known = false;
    return {};
}

} // namespace

// "[[" gives "[", "%[" opens a variable and "[" a field, each running to the next "]" with the
// name trimmed. An opening with no "]" after it copies the rest unchanged. Example: "第 %[Page] 页"
// on page 2 gives "第 2 页"; "%[Foo]" stays "%[Foo]".
QString ReportText::expand(const QString &text, const ReportDatasets &datasets, const QString &defaultDataset,
                           int page, int pages)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'[' && i + 1 < text.size() && text.at(i + 1) == u'[') {
            out += u'[';
            i += 2;
            continue;
        }
        const bool variable = c == u'%' && i + 1 < text.size() && text.at(i + 1) == u'[';
        if (c == u'[' || variable) {
            const qsizetype open = variable ? i + 1 : i;
            const qsizetype close = text.indexOf(u']', open + 1);
            if (close < 0) {
                out += text.mid(i);
                break;
            }
            const QString name = text.mid(open + 1, close - open - 1).trimmed();
            if (variable) {
                bool known = false;
                const QString value = variableText(name, page, pages, &known);
                out += known ? value : text.mid(i, close - i + 1);
            } else {
                out += fieldText(datasets, defaultDataset, name);
            }
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool ReportText::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Numeric variants convert directly; strings and byte arrays are trimmed and parsed in the C
// locale, with a dot as the decimal point. Any other type returns false and leaves *number
// untouched.
bool ReportText::toNumber(const QVariant &value, double *number)
{
    bool ok = false;
    if (isNumber(value))
        *number = value.toDouble(&ok);
    else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        *number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    return ok;
}

QString ReportText::plainNumber(double number)
{
    if (number == 0)
        return u"0"_s; // not "-0"
    return QString::number(number, 'g', 15);
}

// Decides in order: null or invalid gives empty; QDate and QDateTime print in dateFormat or an
// ISO-style default; a date text is reformatted only when dateFormat is set; decimals >= 0 then
// fixes the decimals of anything toNumber reads, so the string "3" with 2 gives "3.00"; a double
// or float otherwise goes through plainNumber; anything else prints as its own text.
QString ReportText::format(const QVariant &value, int decimals, const QString &dateFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return value.toDate().toString(dateFormat.isEmpty() ? u"yyyy-MM-dd"_s : dateFormat);
    if (type == QMetaType::QDateTime)
        return value.toDateTime().toString(dateFormat.isEmpty() ? u"yyyy-MM-dd HH:mm:ss"_s : dateFormat);
    if (!dateFormat.isEmpty() && type == QMetaType::QString) {
        // Dates are kept as "yyyy-mm-dd" texts, time stamps as "yyyy-mm-dd hh:mm:ss".
        const QString text = value.toString().trimmed();
        // A text that does not parse as a date falls through to the number and plain-text cases.
        if (text.size() == 10) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (date.isValid())
                return date.toString(dateFormat);
        } else if (text.size() == 19) {
            const QDateTime at = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
            if (at.isValid())
                return at.toString(dateFormat);
        }
    }
    double number = 0;
    if (decimals >= 0 && toNumber(value, &number))
        return QLocale::c().toString(number, 'f', decimals);
    if (type == QMetaType::Double || type == QMetaType::Float)
        return plainNumber(value.toDouble());
    return value.toString();
}

} // namespace zivo::outside
