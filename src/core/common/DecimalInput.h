#pragma once

#include <QString>
#include <QVariant>

namespace zivo {

// The one reader of every quantity, price, amount and rate the user types or a store writes, so a
// number means the same on every window and on both engines.
//
// A number is a plain decimal: an optional sign, digits and at most one point ("12", "-3.5", ".5").
// Full-width digits, sign and point, and the ideographic full stop a Chinese input method types for
// ".", read as their ASCII forms; blanks around the text (the full-width one included) are ignored.
// An empty text is no number, which a field that allows it stores as null.
//
// Anything else is refused, never stored as null or as a guess: exponents ("1e5"), "NaN" and
// "inf", thousands separators (a "," can be a decimal comma to someone), letters and units. So is a
// number either engine would not give back as typed: PostgreSQL keeps NUMERIC(28,8), SQLite a
// double, which holds 15 significant digits exactly. More than 15 digits, or more than 8 decimals,
// are refused rather than rounded: the user sees at once what would be lost, and what is stored is
// exactly what was typed, on both engines.
class DecimalInput
{
public:
    static constexpr int maxDigits = 15;
    static constexpr int maxDecimals = 8;

    enum class Outcome { Number, Empty, NotANumber, TooManyDigits, TooManyDecimals };

    struct Reading {
        Outcome outcome = Outcome::Empty;
        double value = 0;
        QString text; // Number: the plain ASCII decimal, without superfluous zeros ("-3.5", "0.25")

        bool isNumber() const { return outcome == Outcome::Number; }
        bool isEmpty() const { return outcome == Outcome::Empty; }
        bool isRefused() const { return !isNumber() && !isEmpty(); }
        // What a store binds: the number, or null when there is none.
        QVariant stored() const { return isNumber() ? QVariant(value) : QVariant(); }
    };

    // Reads a typed or stored text.
    static Reading read(const QString &text);
    // Reads a value a program or a dataset holds: a text as read() does; a number as it is, refused
    // when it is not finite or has more than 15 digits before the point, and rounded to 8 decimals
    // (which PostgreSQL would do anyway), so both engines keep the same value. Null is empty.
    static Reading readValue(const QVariant &value);

    // The message a refused reading shows, naming the field by its caption as the window shows it
    // ("入库单价 必须是数字。"); empty for a number and for an empty text.
    static QString refusal(const Reading &reading, const QString &caption);
    // refusal(read(text), caption).
    static QString check(const QString &text, const QString &caption);

    // A number the program computed, written as a plain decimal the reader takes back: no exponent,
    // at most 8 decimals and 15 significant digits, no trailing zeros. Empty when it is not finite.
    static QString text(double value);
};

} // namespace zivo
