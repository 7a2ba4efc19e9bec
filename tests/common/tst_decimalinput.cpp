/*
 * Table-driven checks of DecimalInput, which turns typed or stored values into decimal numbers.
 * read takes text and yields a Reading with an outcome, a normalised text, a value and its stored
 * form. check turns a refused reading into a message that names the field, and readValue applies
 * the same rules to QVariant values. text writes a double back in a form that read accepts. The
 * rows pin down the limits: at most 15 significant digits and 8 decimals, with leading and
 * trailing zeros not counted.
 */
#include "core/common/DecimalInput.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using zivo::DecimalInput;
using Outcome = DecimalInput::Outcome;

// Lets Outcome serve as a test data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(DecimalInput::Outcome)

class tst_DecimalInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a typed text reads as: a plain decimal, full-width forms as ASCII, blanks ignored;
    // everything else refused, never guessed.
    void read_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("plain");
        QTest::newRow("integer") << u"12"_s << Outcome::Number << u"12"_s;
        QTest::newRow("decimal") << u"12.5"_s << Outcome::Number << u"12.5"_s;
        QTest::newRow("negative") << u"-3.25"_s << Outcome::Number << u"-3.25"_s;
        QTest::newRow("plus sign") << u"+7"_s << Outcome::Number << u"7"_s;
        QTest::newRow("point first") << u".5"_s << Outcome::Number << u"0.5"_s;
        QTest::newRow("point last") << u"5."_s << Outcome::Number << u"5"_s;
        // Leading zeros and trailing decimal zeros are dropped from the plain text, so 007.2500
        // becomes 7.25.
        QTest::newRow("superfluous zeros") << u"007.2500"_s << Outcome::Number << u"7.25"_s;
        // Negative zero is written without its sign.
        QTest::newRow("minus zero") << u"-0.0"_s << Outcome::Number << u"0"_s;
        QTest::newRow("blanks around") << u" \t12.5 "_s << Outcome::Number << u"12.5"_s;
        // The full-width blank around the digit is trimmed like an ASCII one.
        QTest::newRow("full-width blank") << u"　８　"_s << Outcome::Number << u"8"_s;
        QTest::newRow("full-width digits") << u"１２３"_s << Outcome::Number << u"123"_s;
        QTest::newRow("full-width sign and point") << u"－３．５"_s << Outcome::Number << u"-3.5"_s;
        // The ideographic full stop counts as a decimal point.
        QTest::newRow("ideographic full stop") << u"１２。５"_s << Outcome::Number << u"12.5"_s;
        QTest::newRow("15 digits") << u"123456789012345"_s << Outcome::Number << u"123456789012345"_s;
        // Exactly at both limits: 7 integer digits and 8 decimal digits make 15.
        QTest::newRow("15 digits, 8 decimals")
            << u"1234567.12345678"_s << Outcome::Number << u"1234567.12345678"_s;
        // Trailing zeros after the point count neither as decimals nor as digits, so twelve
        // decimal places still pass.
        QTest::newRow("trailing zeros are no decimals") << u"1.500000000000"_s << Outcome::Number << u"1.5"_s;
        QTest::newRow("leading zeros are no digits") << u"0000000000000001"_s << Outcome::Number << u"1"_s;

        QTest::newRow("empty") << QString() << Outcome::Empty << QString();
        QTest::newRow("blanks only") << u"  "_s << Outcome::Empty << QString();

        QTest::newRow("NaN") << u"NaN"_s << Outcome::NotANumber << QString();
        QTest::newRow("inf") << u"inf"_s << Outcome::NotANumber << QString();
        QTest::newRow("letters after") << u"12abc"_s << Outcome::NotANumber << QString();
        QTest::newRow("exponent") << u"1e5"_s << Outcome::NotANumber << QString();
        QTest::newRow("exponent overflowing") << u"1e309"_s << Outcome::NotANumber << QString();
        QTest::newRow("thousands separator") << u"1,234"_s << Outcome::NotANumber << QString();
        QTest::newRow("decimal comma") << u"1,5"_s << Outcome::NotANumber << QString();
        QTest::newRow("two points") << u"1.2.3"_s << Outcome::NotANumber << QString();
        QTest::newRow("point alone") << u"."_s << Outcome::NotANumber << QString();
        QTest::newRow("sign alone") << u"-"_s << Outcome::NotANumber << QString();
        QTest::newRow("two signs") << u"--1"_s << Outcome::NotANumber << QString();
        QTest::newRow("blank inside") << u"1 000"_s << Outcome::NotANumber << QString();
        QTest::newRow("hexadecimal") << u"0x10"_s << Outcome::NotANumber << QString();
        // Only ASCII and full-width digits are accepted; digits from other scripts are refused.
        QTest::newRow("other digits") << u"١٢"_s << Outcome::NotANumber << QString();

        QTest::newRow("16 digits") << u"1234567890123456"_s << Outcome::TooManyDigits << QString();
        QTest::newRow("24 digits") << u"123456789012345678901234"_s << Outcome::TooManyDigits << QString();
        // 8 integer digits and 8 decimal digits make 16, so the digit limit is hit before the
        // decimal limit.
        QTest::newRow("16 digits with a point")
            << u"12345678.12345678"_s << Outcome::TooManyDigits << QString();
        QTest::newRow("9 decimals") << u"0.123456789"_s << Outcome::TooManyDecimals << QString();
        // Zeros right after the point still count as decimals: the 1 sits in the ninth place.
        QTest::newRow("9 decimals, the first zeros")
            << u"0.000000001"_s << Outcome::TooManyDecimals << QString();
    }
    void read()
    {
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(QString, plain);
        const DecimalInput::Reading reading = DecimalInput::read(typed);
        QCOMPARE(reading.outcome, outcome);
        QCOMPARE(reading.text, plain);
        // Only a Number carries a value, and its stored form is a QVariant double. Every other
        // outcome, Empty included, stores a null QVariant.
        if (outcome == Outcome::Number) {
            QCOMPARE(reading.value, plain.toDouble());
            QCOMPARE(reading.stored(), QVariant(plain.toDouble()));
        } else {
            QVERIFY(reading.stored().isNull());
        }
        // Empty is not a refusal, so a blank field passes, while not a number, too many digits and
        // too many decimals are refused.
        QCOMPARE(reading.isRefused(), outcome != Outcome::Number && outcome != Outcome::Empty);
    }

    // A refusal names the field as the window shows it; a number or an empty text is no refusal.
    void refusal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << u"NaN"_s << u"入库单价 必须是数字。"_s;
        // Sixteen nines exceed the 15-digit limit, and the message states that limit after the
        // field's name.
        QTest::newRow("too many digits") << u"9999999999999999"_s << u"入库单价 最多只能有 15 位数字。"_s;
        QTest::newRow("too many decimals") << u"1.000000001"_s << u"入库单价 最多只能有 8 位小数。"_s;
        // Full-width and ASCII characters mixed still make a number, so no message comes back.
        QTest::newRow("a number") << u"１２.５"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void refusal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QCOMPARE(DecimalInput::check(typed, u"入库单价"_s), message);
    }

    // Values a program or a dataset holds: texts as typed ones, numbers as they are when both
    // engines keep them, rounded to 8 decimals.
    void readValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("plain");
        QTest::newRow("null") << QVariant() << Outcome::Empty << QString();
        QTest::newRow("empty text") << QVariant(QString()) << Outcome::Empty << QString();
        // A text value goes through the same rules as typed text, full-width digits included.
        QTest::newRow("text") << QVariant(u"１２.５"_s) << Outcome::Number << u"12.5"_s;
        QTest::newRow("text NaN") << QVariant(u"NaN"_s) << Outcome::NotANumber << QString();
        QTest::newRow("integer") << QVariant(42) << Outcome::Number << u"42"_s;
        QTest::newRow("long integer")
            << QVariant(qlonglong(999999999999999)) << Outcome::Number << u"999999999999999"_s;
        // 1000000000000000 has 16 digits, one more than 999999999999999 in the row above.
        QTest::newRow("integer too large")
            << QVariant(qlonglong(1000000000000000)) << Outcome::TooManyDigits << QString();
        QTest::newRow("double") << QVariant(6.8512) << Outcome::Number << u"6.8512"_s;
        // 1/3 is cut to 8 decimals, which gives 0.33333333.
        QTest::newRow("double, 8 decimals kept") << QVariant(1.0 / 3) << Outcome::Number << u"0.33333333"_s;
        QTest::newRow("double NaN") << QVariant(std::numeric_limits<double>::quiet_NaN())
                                    << Outcome::NotANumber << QString();
        QTest::newRow("double infinite")
            << QVariant(std::numeric_limits<double>::infinity()) << Outcome::NotANumber << QString();
        // 1e23 has 24 digits when written out, so it counts as too many digits rather than as not
        // a number.
        QTest::newRow("double too large") << QVariant(1e23) << Outcome::TooManyDigits << QString();
        // A value that is neither text nor a number, such as a date, reads as not a number.
        QTest::newRow("a date") << QVariant(QDate(2008, 3, 5)) << Outcome::NotANumber << QString();
    }
    void readValue()
    {
        QFETCH(QVariant, value);
        QFETCH(Outcome, outcome);
        QFETCH(QString, plain);
        const DecimalInput::Reading reading = DecimalInput::readValue(value);
        QCOMPARE(reading.outcome, outcome);
        QCOMPARE(reading.text, plain);
    }

    // A computed number written so the reader takes it back: no exponent, no noise digits.
    void text_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << u"2"_s;
        // (1.5 + 2.55) / 2 is not exactly 2.025 in binary; the text drops the noise digits.
        QTest::newRow("mean") << (1.5 + 2.55) / 2 << u"2.025"_s;
        QTest::newRow("small, no exponent") << 0.00001 << u"0.00001"_s;
        // 0.000000001 rounds to 0 at 8 decimals.
        QTest::newRow("below 8 decimals") << 0.000000001 << u"0"_s;
        QTest::newRow("negative") << -12.5 << u"-12.5"_s;
        // Keeps 15 significant digits: 8 before the point leave room for 7 after it, so .123456789
        // rounds to .1234568.
        QTest::newRow("large, 15 digits at most") << 12345678.123456789 << u"12345678.1234568"_s;
        // Rounding to zero also drops the minus sign, as with -0.0 in read_data.
        QTest::newRow("tiny negative is zero") << -0.000000001 << u"0"_s;
        // A value that is not finite has no text, so the result is empty.
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << QString();
    }
    void text()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DecimalInput::text(value), text);
        // Every text the writer produces must read back as a number.
        if (!text.isEmpty())
            QVERIFY(DecimalInput::read(text).isNumber());
    }
};

QTEST_APPLESS_MAIN(tst_DecimalInput)
#include "tst_decimalinput.moc"
