/*
 * Parses decimal text by hand rather than with a locale parser. read() maps full-width forms to
 * ASCII, splits the sign, whole digits and fraction digits, strips leading and trailing zeros, and
 * checks the digit limits before converting the normalised text. readValue() sends numbers through
 * text() and back into read(), so stored and typed numbers pass the same checks. refusal() and
 * check() turn an outcome into the message a window shows.
 */
#include "DecimalInput.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// Full-width digits, sign and point, and the ideographic full stop, as their ASCII forms.
QString asciiForms(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The full-width digits form one contiguous range, so the offset from the full-width zero
        // gives the ASCII digit, e.g. full-width 7 becomes '7'.
        if (u >= u'０' && u <= u'９')
            out += QChar(char16_t(u'0' + (u - u'０')));
        else if (u == u'．' || u == u'。')
            out += u'.';
        else if (u == u'－')
            out += u'-';
        else if (u == u'＋')
            out += u'+';
        else
            out += c;
    }
    return out;
}

DecimalInput::Reading outcome(DecimalInput::Outcome outcome)
{
    DecimalInput::Reading reading;
    reading.outcome = outcome;
    return reading;
}

} // namespace

DecimalInput::Reading DecimalInput::read(const QString &text)
{
    // Trimming happens after the ASCII mapping, on the converted text.
    const QString t = asciiForms(text).trimmed();
    if (t.isEmpty())
        return outcome(Outcome::Empty);

    qsizetype i = 0;
    bool negative = false;
    // Only one leading sign is taken; a second sign reaches the loop and is refused.
    if (t.at(0) == u'+' || t.at(0) == u'-') {
        negative = t.at(0) == u'-';
        ++i;
    }
    QString whole;
    QString fraction;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Any other character refuses the whole text, e.g. "1e5", "1,000" or "1.2.3" (the second
        // point).
        if (c >= u'0' && c <= u'9')
            (point ? fraction : whole) += c;
        else if (c == u'.' && !point)
            point = true;
        else
            return outcome(Outcome::NotANumber);
    }
    // "-", "." and "+." are refused here, while ".5" and "5." pass.
    if (whole.isEmpty() && fraction.isEmpty())
        return outcome(Outcome::NotANumber);

    // Leading zeros count toward no limit: "007.50" leaves whole "7" and fraction "5".
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0')
        ++lead;
    whole.remove(0, lead);
    while (!fraction.isEmpty() && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Checked after trailing zeros are gone, so "1.000000000", nine decimals all zero, is accepted
    // as "1".
    if (fraction.size() > maxDecimals)
        return outcome(Outcome::TooManyDecimals);
    // The zeros right after the point count too: the number as a whole of so many digits is what a
    // double must hold.
    if (whole.size() + fraction.size() > maxDigits)
        return outcome(Outcome::TooManyDigits);

    // "-0.0" leaves both parts empty, becomes "0" and drops its sign, so a negative zero is never
    // produced.
    QString plain = whole.isEmpty() ? u"0"_s : whole;
    if (!fraction.isEmpty())
        plain += u'.' + fraction;
    if (negative && plain != u"0"_s)
        plain.prepend(u'-');

    Reading reading;
    reading.outcome = Outcome::Number;
    reading.text = plain;
    // The C locale reads "." as the point whatever the user's locale.
    reading.value = QLocale::c().toDouble(plain);
    return reading;
}

DecimalInput::Reading DecimalInput::readValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return outcome(Outcome::Empty);
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return read(value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return outcome(Outcome::NotANumber);
        // 1e15 is the first value with 16 whole digits, so larger values are refused here. Smaller
        // ones are rounded by text() to at most 8 decimals: 2.123456789 becomes "2.12345679",
        // which read() accepts.
        if (std::fabs(number) >= 1e15)
            return outcome(Outcome::TooManyDigits);
        return read(text(number));
    }
    // Any other type, a bool or a date for instance, is refused.
    default:
        return outcome(Outcome::NotANumber);
    }
}

QString DecimalInput::refusal(const Reading &reading, const QString &caption)
{
    switch (reading.outcome) {
    case Outcome::NotANumber:
        return caption + u" 必须是数字。"_s;
    case Outcome::TooManyDigits:
        return caption + u" 最多只能有 %1 位数字。"_s.arg(maxDigits);
    case Outcome::TooManyDecimals:
        return caption + u" 最多只能有 %1 位小数。"_s.arg(maxDecimals);
    case Outcome::Number:
    case Outcome::Empty:
        break;
    }
    return {};
}

QString DecimalInput::check(const QString &text, const QString &caption)
{
    return refusal(read(text), caption);
}

QString DecimalInput::text(double value)
{
    if (!std::isfinite(value))
        return {};
    // The first pass with 8 decimals only counts the whole digits. For 12345678.123456789,
    // wholeDigits is 8 and decimals becomes 7, giving "12345678.1234568". Below 1 every digit is a
    // decimal, so 0.5 keeps 8 places and ends as "0.5".
    QString s = QString::number(value, 'f', maxDecimals);
    qsizetype wholeDigits = s.indexOf(u'.');
    if (s.startsWith(u'-'))
        --wholeDigits;
    if (std::fabs(value) < 1)
        wholeDigits = 0;
    const int decimals = int(std::clamp<qsizetype>(maxDigits - wholeDigits, 0, maxDecimals));
    if (decimals < maxDecimals)
        s = QString::number(value, 'f', decimals);
    // Zeros are stripped only after a point, so "100" keeps its zeros.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative such as -0.000000001 rounds to "-0.00000000" and ends as "-0" after
    // stripping.
    if (s == u"-0"_s)
        s = u"0"_s;
    return s;
}

} // namespace zivo
