/*
 * Table-driven checks that zivo::db::valueText turns doubles, integers, dates and a null QVariant
 * into fixed display text: valueText_data pairs each value with its expected string, and valueText
 * compares the two for each row.
 */
#include "database/Database.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

// The text every window, export and check reads a stored value as.
class tst_ValueText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number as double") << QVariant(100.0) << u"100"_s;
        QTest::newRow("decimals") << QVariant(12.5) << u"12.5"_s;
        QTest::newRow("zero") << QVariant(0.0) << u"0"_s;
        QTest::newRow("negative") << QVariant(-3.25) << u"-3.25"_s;
        // Eight decimals at most, rounded: 0.123456789 becomes 0.12345679, and trailing zeros
        // after the point are dropped.
        QTest::newRow("eight decimals at most") << QVariant(0.123456789) << u"0.12345679"_s;
        QTest::newRow("zeros before the point stay") << QVariant(1000000.0) << u"1000000"_s;
        QTest::newRow("zero inside the decimals") << QVariant(10.05) << u"10.05"_s;
        QTest::newRow("integer") << QVariant(qlonglong(42)) << u"42"_s;
        QTest::newRow("date") << QVariant(QDate(2026, 12, 1)) << u"2026-12-01"_s;
        QTest::newRow("null") << QVariant() << QString();
    }
    void valueText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(zivo::db::valueText(value), text);
    }
};

QTEST_GUILESS_MAIN(tst_ValueText)
#include "tst_valuetext.moc"
