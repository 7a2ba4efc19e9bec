/*
 * Tests Numbering, which hands out the next code for a table column: document numbers made of a
 * prefix, a two-digit year, a two-digit month and a sequence; partner and goods codes; and plain
 * numeric identities. Each data-driven test repeats its rows for every engine from
 * test::testEngines(). A test makes a fresh TestHome for its engine, seeds a table with store,
 * sets the login with logInAs and, where the clock matters, installs a FixedClock. Error rows
 * check that an empty string and a warning come back and that nothing else in the database
 * changes.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Numbering.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::logInAs;
using test::rowName;

namespace {

// Inserts each value as its own row in one column and commits them together. Table and column are
// pasted into the SQL while values are bound, so callers pass only fixed names. An empty list
// commits an empty transaction and leaves the table as it was.
void store(db::Database &db, const QString &table, const QString &column, const QStringList &values)
{
    db::Transaction t(db);
    for (const QString &value : values)
        db.exec(u"INSERT INTO "_s + table + u" ("_s + column + u") VALUES (?)"_s, {value});
    t.commit();
}

} // namespace

class tst_Numbering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a FixedClock that lives on a test's stack is not left
    // installed once it is destroyed, and one test's login date never reaches the next.
    void cleanup()
    {
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // Each row gives the numbers already in wwl_jhd_top.jhbh, the login date and the expected next
    // number. The rows show the form: JH, year 07, month 11, then four digits, so a login in
    // November 2007 with nothing stored gives JH07110001.
    void documentNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("loginDate");
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "first of the month"))
                << e << QStringList() << u"2007-11-05"_s << u"JH07110001"_s;
            // Stored sequences 0001, 0007 and 0002 give the largest plus one, 0008; the unused
            // 0003 to 0006 are not filled in.
            QTest::newRow(rowName(e, "largest plus one, gaps stay"))
                << e << QStringList{u"JH07110001"_s, u"JH07110007"_s, u"JH07110002"_s} << u"2007-11-05"_s
                << u"JH07110008"_s;
            // A sequence belongs to one month, so October's numbers up to 1500 do not carry over
            // and November starts again at 0001.
            QTest::newRow(rowName(e, "restart after a higher sequence the month before"))
                << e << QStringList{u"JH07100999"_s, u"JH07101500"_s} << u"2007-11-01"_s << u"JH07110001"_s;
            // Year and month together make the key, so December's JH0712 number does not count in
            // January and JH0801 starts at 0001.
            QTest::newRow(rowName(e, "year turn"))
                << e << QStringList{u"JH07120031"_s} << u"2008-01-02"_s << u"JH08010001"_s;
            // Only values with the same prefix, year and month count: the JD value, the later
            // month and the same month a year earlier are all ignored.
            QTest::newRow(rowName(e, "other types and months do not count"))
                << e << QStringList{u"JD07110005"_s, u"JH07120003"_s, u"JH06110009"_s} << u"2007-11-05"_s
                << u"JH07110001"_s;
            // The sequence has no four-digit cap: 9999 is followed by 10000, which makes the
            // number eleven characters long.
            QTest::newRow(rowName(e, "past 9999 written in full"))
                << e << QStringList{u"JH07119998"_s, u"JH07119999"_s} << u"2007-11-05"_s << u"JH071110000"_s;
            // Sequences are compared as numbers, not as text: as strings JH07119999 sorts after
            // JH071110001, yet the result follows 10001.
            QTest::newRow(rowName(e, "past 9999 the numerically largest counts"))
                << e << QStringList{u"JH07119999"_s, u"JH071110001"_s, u"JH071110000"_s} << u"2007-11-05"_s
                << u"JH071110002"_s;
            // Only JH07110004 has the expected form. A letter in the sequence, a lower-case
            // prefix, a five-digit sequence with a leading zero, a space and a trailing letter
            // each keep a value out, so the next sequence is 0005.
            QTest::newRow(rowName(e, "values of another form are passed over"))
                << e << QStringList{u"JH07110004"_s,  u"JH0711000A"_s, u"jh07110009"_s,
                                    u"JH071100099"_s, u"JH0711 12"_s,  u"JH071199999X"_s}
                << u"2007-11-05"_s << u"JH07110005"_s;
        }
    }
    // Asks once and inserts nothing, so each row tests only how the stored values are read.
    void documentNumber()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, stored);
        QFETCH(QString, loginDate);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        store(home.db(), u"wwl_jhd_top"_s, u"jhbh"_s, stored);
        logInAs(u"U0001"_s, u"张三"_s, loginDate);
        QCOMPARE(Numbering::nextDocumentNumber(home.db(), u"wwl_jhd_top"_s, u"jhbh"_s, u"JH"_s), expected);
    }

    // Draws and saves one number after the other, as the entry window does for each new document.
    void numbersDrawnInTurn_data() { test::addEngineRows(); }
    // Each number is inserted before the next is drawn, all in one open transaction, so every draw
    // must see the uncommitted rows of earlier draws. The 1001 draws cross into four significant
    // digits: index 998 is 0999 and index 999 is 1000. The QSet size shows that no number is
    // handed out twice.
    void numbersDrawnInTurn()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        logInAs(u"U0001"_s, u"张三"_s, u"2007-11-20"_s);
        QStringList drawn;
        db::Transaction t(home.db());
        for (int i = 0; i < 1001; ++i) {
            const QString number =
                Numbering::nextDocumentNumber(home.db(), u"wwl_jhd_top"_s, u"jhbh"_s, u"JH"_s);
            home.db().exec(u"INSERT INTO wwl_jhd_top (jhbh) VALUES (?)"_s, {number});
            drawn.append(number);
        }
        t.commit();
        QCOMPARE(drawn.first(), u"JH07110001"_s);
        QCOMPARE(drawn.at(998), u"JH07110999"_s);
        QCOMPARE(drawn.at(999), u"JH07111000"_s);  // the 1000th
        QCOMPARE(drawn.at(1000), u"JH07111001"_s); // the 1001st
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
    }

    // The clock and the login date disagree in each row. A login on 31 October with the clock just
    // past midnight still gives JH0710, and the stored JH07100001 makes the sequence 0002. With no
    // login, the clock's month is used instead.
    void loginDateNotToday_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("loginDate");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "started on 31 October, after midnight"))
                << e << u"2007-10-31"_s << QDateTime(QDate(2007, 11, 1), QTime(0, 5)) << u"JH07100002"_s;
            QTest::newRow(rowName(e, "started in December, clock in January"))
                << e << u"2007-12-31"_s << QDateTime(QDate(2008, 1, 2), QTime(9, 0)) << u"JH07120001"_s;
            QTest::newRow(rowName(e, "nobody logged in: today"))
                << e << QString() << QDateTime(QDate(2007, 11, 1), QTime(0, 5)) << u"JH07110001"_s;
        }
    }
    // Every row seeds JH07100001, so a number in October shows sequence 0002 and any other month
    // shows 0001.
    void loginDateNotToday()
    {
        QFETCH(QString, engine);
        QFETCH(QString, loginDate);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        store(home.db(), u"wwl_jhd_top"_s, u"jhbh"_s, {u"JH07100001"_s});
        FixedClock clock(now);
        Clock::install(&clock);
        logInAs(u"U0001"_s, u"张三"_s, loginDate);
        QCOMPARE(Numbering::nextDocumentNumber(home.db(), u"wwl_jhd_top"_s, u"jhbh"_s, u"JH"_s), expected);
    }

    void partnerCode_data() { test::addEngineRows(); }
    // Partner codes use the same scheme with prefix GG on wwl_gys_main.bm. After GG07110001 and an
    // October code are stored, the next is GG07110002 because the October code does not count.
    void partnerCode()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        logInAs(u"U0001"_s, u"张三"_s, u"2007-11-05"_s);
        QCOMPARE(Numbering::nextPartnerCode(home.db()), u"GG07110001"_s);
        store(home.db(), u"wwl_gys_main"_s, u"bm"_s, {u"GG07110001"_s, u"GG07100044"_s});
        QCOMPARE(Numbering::nextPartnerCode(home.db()), u"GG07110002"_s);
    }

    // Goods codes carry only the year: HP, two year digits and a five-digit sequence, such as
    // HP0800001. The sequence runs through the whole year and grows past five digits in the same
    // way document numbers do.
    void goodsCode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "first of 2008")) << e << QStringList() << u"HP0800001"_s;
            // HP0799999 is the largest value but belongs to year 07; in year 08 only HP0800001
            // counts, so the next code is HP0800002.
            QTest::newRow(rowName(e, "one sequence per year"))
                << e << QStringList{u"HP0799999"_s, u"HP0800001"_s, u"HP0700123"_s} << u"HP0800002"_s;
            QTest::newRow(rowName(e, "past 99999 written in full"))
                << e << QStringList{u"HP0899999"_s} << u"HP08100000"_s;
            QTest::newRow(rowName(e, "past 99999 the numerically largest counts"))
                << e << QStringList{u"HP0899999"_s, u"HP08100000"_s} << u"HP08100001"_s;
        }
    }
    // Every row uses a clock one second into 2008 with a login on the last day of 2007, so each
    // expected HP08 code shows where the year is taken from.
    void goodsCode()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        store(home.db(), u"wwl_main"_s, u"bm"_s, stored);
        // The current year counts, not the login date's.
        FixedClock clock(QDateTime(QDate(2008, 1, 1), QTime(0, 0, 1)));
        Clock::install(&clock);
        logInAs(u"U0001"_s, u"张三"_s, u"2007-12-31"_s);
        QCOMPARE(Numbering::nextGoodsCode(home.db()), expected);
    }

    void identity_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "warehouses")) << e << u"wwl_ck"_s << u"ckid"_s;
            QTest::newRow(rowName(e, "tax types")) << e << u"waShuiBie"_s << u"sbid"_s;
        }
    }
    // An empty table gives 1000; otherwise the result is one above the largest stored value. add
    // binds the id converted to int. Deleting every row brings the next identity back to 1000.
    void identity()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, column);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const auto add = [&](const QString &id) {
            db.exec(u"INSERT INTO "_s + table + u" ("_s + column + u") VALUES (?)"_s, {id.toInt()});
        };
        QCOMPARE(Numbering::nextIdentity(db, table, column), u"1000"_s);
        add(u"1000"_s);
        QCOMPARE(Numbering::nextIdentity(db, table, column), u"1001"_s);
        // Compared as numbers: 10000 is larger than 9999.
        add(u"9999"_s);
        add(u"10000"_s);
        QCOMPARE(Numbering::nextIdentity(db, table, column), u"10001"_s);
        db.exec(u"DELETE FROM "_s + table);
        QCOMPARE(Numbering::nextIdentity(db, table, column), u"1000"_s);
    }

    // Two rows name a table or column that does not exist. The other two carry SQL in the name; if
    // that SQL ran, its DELETE would empty wwl_user.
    void errorGivesEmpty_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "missing table")) << e << u"wwl_nosuch_top"_s << u"jhbh"_s;
            QTest::newRow(rowName(e, "missing column")) << e << u"wwl_jhd_top"_s << u"nosuch"_s;
            QTest::newRow(rowName(e, "refused table name"))
                << e << u"wwl_jhd_top; DELETE FROM wwl_user"_s << u"jhbh"_s;
            QTest::newRow(rowName(e, "refused column name")) << e << u"wwl_jhd_top"_s << u"jhbh--"_s;
        }
    }
    // Each call must log a warning beginning with Numbering, or ignoreMessage fails the test, and
    // must return an empty string. The wwl_user count, taken before and after, shows no part of a
    // refused name was executed.
    void errorGivesEmpty()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, column);
        test::TestHome home(engine);
        logInAs(u"U0001"_s, u"张三"_s, u"2007-11-05"_s);
        const int users = home.db().scalar(u"SELECT COUNT(*) FROM wwl_user"_s).toInt();
        const QRegularExpression warning(u"^Numbering"_s);
        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(Numbering::nextDocumentNumber(home.db(), table, column, u"JH"_s), QString());
        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(Numbering::nextIdentity(home.db(), table, column), QString());
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_user"_s).toInt(), users);
    }
};

QTEST_MAIN(tst_Numbering)
#include "tst_numbering.moc"
