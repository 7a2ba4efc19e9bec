/*
 * Qt Test suite for the master-data code tables: the family of small lookup tables edited through
 * a CodeTableStore, plus the company profile and the active-user list. Each data-driven test opens
 * a fresh test::TestHome for one database engine, builds a store on one member table and drives
 * add, update and remove through it. It then checks the returned CodeTableResult, the stored rows,
 * the wwl_xtrj_log audit rows and, for warehouses, the cascade into categories and goods. init
 * logs a user in before every test, because the store checks that user's rights and writes them
 * into the log. cleanup removes the clock and login again.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/masterdata/ActiveUsers.h"
#include "core/masterdata/CodeTableStore.h"
#include "core/masterdata/CodeTables.h"
#include "core/masterdata/CompanyProfileStore.h"
#include "core/outside/AppServer.h"
#include "core/outside/ClientDataSet.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using masterdata::CodeRow;
using masterdata::CodeTable;
using masterdata::CodeTableResult;
using masterdata::CodeTableStore;
using masterdata::FieldInput;
using test::logInAs;
using Status = CodeTableResult::Status;

// Registers the status enum with Qt's meta-type system so it can travel through QVariant, which
// QTest data rows and QCOMPARE messages rely on.
Q_DECLARE_METATYPE(CodeTableResult::Status)

namespace {

// Looks a member table up by its window name. qFatal stops the whole run when the name is unknown,
// so every caller can use the returned reference without a check.
const CodeTable &member(const QString &windowName)
{
    const CodeTable *t = masterdata::findCodeTable(windowName);
    if (!t)
        qFatal("no code table %s", qPrintable(windowName));
    return *t;
}

// A row that passes every check of the table, with the given name.
CodeRow validRow(const CodeTable &t, const QString &name)
{
    // Fills one cell per field, in the table's field order, so the row lines up with fieldIndex.
    // Number fields get 6.85, which stays inside the 15-digit and 8-decimal limits tested below.
    // Automatic fields are left empty. Other text fields get a text made from the field's title.
    CodeRow row;
    for (const masterdata::CodeField &f : t.fields) {
        if (f.column == t.nameColumn)
            row.append(name);
        else if (f.input == FieldInput::Number)
            row.append(u"6.85"_s);
        else if (f.input == FieldInput::Telephone)
            row.append(u"0769-22334455"_s);
        else if (f.input == FieldInput::Automatic)
            row.append(QString());
        else
            row.append(u"备注 "_s + f.title);
    }
    return row;
}

// Takes the row by value, so the caller's row stays unchanged. It replaces only the cell that
// belongs to the named column.
CodeRow withField(const CodeTable &t, CodeRow row, const QString &column, const QString &value)
{
    row[t.fieldIndex(column)] = value;
    return row;
}

// Turns the first column of each result row into text with db::valueText. This lets assertions
// compare plain strings whatever type the engine returned.
QStringList column(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList texts;
    for (const QVariantList &row : db.rows(sql, values))
        texts.append(db::valueText(row.value(0)));
    return texts;
}

// Lists the store's rows by name, in the order rows() returns them. The tests below show that this
// is identity order.
QStringList names(CodeTableStore &store)
{
    QStringList result;
    for (const CodeRow &row : store.rows())
        result.append(row.value(store.table().nameIndex()));
    return result;
}

// Same as names, but reads the identity column, which everyEMemberIsComplete pins at index 0.
QStringList identities(CodeTableStore &store)
{
    QStringList result;
    for (const CodeRow &row : store.rows())
        result.append(row.value(store.table().identityIndex()));
    return result;
}

// engine × every member of the family
void addMemberRows()
{
    // Adds one data row per engine and member table, tagged "engine window", so each test runs on
    // every table in every engine.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    for (const QString &engine : test::testEngines()) {
        for (const CodeTable &t : masterdata::codeTables())
            QTest::newRow(qPrintable(engine + u" "_s + t.windowName)) << engine << t.windowName;
    }
}

// Two warehouses with categories and goods of their own, and a receipt naming the first.
struct Warehouses {
    // Adds the two warehouses through the store, so their identities come from it. On an empty
    // table that is 1000 and 1001. Categories and goods are inserted directly, keyed by warehouse
    // name in ck. The three categories go to first, second, first. The five goods alternate, so
    // the first warehouse holds 3 goods (HP0800001, HP0800003, HP0800005) and the second holds 2.
    // The receipt names the first warehouse, so tests can check that documents keep old names.
    explicit Warehouses(db::Database &db) : database(db), store(db, member(u"Twck"_s))
    {
        first = store.add(validRow(store.table(), firstName)).identity;
        second = store.add(validRow(store.table(), secondName)).identity;
        int category = 1;
        for (const QString &ck : {firstName, secondName, firstName})
            db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                    {category++, QString(u"类别"_s + ck), ck});
        int goods = 1;
        for (const QString &ck : {firstName, secondName, firstName, secondName, firstName})
            db.exec(u"INSERT INTO wwl_main (bm, mcxh, ck) VALUES (?, ?, ?)"_s,
                    {u"HP08%1"_s.arg(goods++, 5, 10, QChar(u'0')), u"螺丝"_s, ck});
        db.exec(u"INSERT INTO wwl_jhd_top (jhbh, rq, ck, ckid) VALUES (?, ?, ?, ?)"_s,
                {u"JH08010001"_s, u"2008-01-05"_s, firstName, first.toInt()});
    }
    // Ordered by leibid, so snapshots taken before and after a change compare element by element.
    QStringList categoriesOf(const QString &ck)
    {
        return column(database, u"SELECT leibie FROM wwl_leibie WHERE ck = ? ORDER BY leibid"_s, {ck});
    }
    // Ordered by code, for the same stable comparison as categoriesOf.
    QStringList goodsOf(const QString &ck)
    {
        return column(database, u"SELECT bm FROM wwl_main WHERE ck = ? ORDER BY bm"_s, {ck});
    }

    db::Database &database;
    CodeTableStore store;
    QString firstName = u"成品仓"_s;
    QString secondName = u"原料仓"_s;
    // Identities returned by store.add, as the strings the store hands back.
    QString first, second;
};

} // namespace

class tst_CodeTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function. It logs in as QZ508 with a fixed IP and machine name.
    // everyChangeIsLogged expects that user and IP in each log row, and rightsRefuseInTheStore
    // edits that user's rights.
    void init() { logInAs(u"QZ508"_s, u"sysop"_s, {}, {}, u"192.168.1.20"_s, u"CANGKU-PC"_s); }
    void cleanup()
    {
        // Tests install a FixedClock that lives on their own stack. Uninstalling it here keeps the
        // pointer from outliving the object. Clearing the login leaves no user behind for the next
        // test.
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // Checks the rules every member table must keep. The identity is at column 0 and the name
    // comes after it. Both refusal messages are non-empty. Each handed-over column is empty or a
    // real field. findCodeTable returns the very registry object, compared by address rather than
    // by copy.
    void everyMemberIsComplete()
    {
        QStringList windows;
        for (const CodeTable &t : masterdata::codeTables()) {
            windows.append(t.windowName);
            QCOMPARE(t.identityIndex(), 0);
            QVERIFY2(t.nameIndex() > 0, qPrintable(t.windowName));
            QVERIFY(!t.nameEmptyMessage.isEmpty() && !t.nameTakenMessage.isEmpty());
            for (const QString &handed : t.handedOver)
                QVERIFY2(handed.isEmpty() || t.fieldIndex(handed) >= 0, qPrintable(t.windowName + handed));
            QVERIFY(masterdata::findCodeTable(t.windowName) == &t);
        }
        // Fixes both the set of nine tables and their order in codeTables().
        QCOMPARE(windows, (QStringList{u"Twck"_s, u"Twbm"_s, u"Twyg"_s, u"TWDW"_s, u"Twfk"_s, u"Twsongh"_s,
                                       u"Twbbie"_s, u"TwJiaGong"_s, u"TwShuiBie"_s}));
    }

    void onlyNewNamesMustBeUnique_data() { addMemberRows(); }
    // Uniqueness is enforced only when a row is added. An update may give a row a name another row
    // already has.
    void onlyNewNamesMustBeUnique()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        test::TestHome home(engine);
        CodeTableStore store(home.db(), member(window));
        const CodeTable &t = store.table();

        const CodeTableResult first = store.add(validRow(t, u"甲"_s));
        const CodeTableResult second = store.add(validRow(t, u"乙"_s));
        QVERIFY2(first.ok() && second.ok(), qPrintable(first.message + second.message));

        // Re-adding 甲 must report NameTaken with the table's own message, and must not add a third
        // row.
        const CodeTableResult again = store.add(validRow(t, u"甲"_s));
        QCOMPARE(again.status, Status::NameTaken);
        QCOMPARE(again.message, t.nameTakenMessage);
        // Spaces around a name do not make it another one.
        QCOMPARE(store.add(validRow(t, u" 乙 "_s)).status, Status::NameTaken);
        QCOMPARE(names(store), (QStringList{u"甲"_s, u"乙"_s}));

        // An edited row may take the name of another.
        const CodeTableResult renamed = store.update(second.identity, validRow(t, u"甲"_s));
        QVERIFY2(renamed.ok(), qPrintable(renamed.message));
        // Both rows now read 甲 but keep their identities, which tells them apart.
        QCOMPARE(names(store), (QStringList{u"甲"_s, u"甲"_s}));
        QCOMPARE(identities(store), (QStringList{first.identity, second.identity}));
    }

    void identitiesFollowTheLargest_data() { addMemberRows(); }
    // Identities start at 1000, and each new one is the largest remaining plus one. Trace: 1000,
    // 1001, 1002. Removing 1001 leaves 1002 as the largest, so the next add gets 1003. Removing
    // 1003 makes 1002 the largest again, so 1003 is handed out a second time. An emptied table
    // starts over at 1000.
    void identitiesFollowTheLargest()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        test::TestHome home(engine);
        CodeTableStore store(home.db(), member(window));
        const CodeTable &t = store.table();

        QStringList made;
        for (const QString &name : {u"一"_s, u"二"_s, u"三"_s})
            made.append(store.add(validRow(t, name)).identity);
        QCOMPARE(made, (QStringList{u"1000"_s, u"1001"_s, u"1002"_s}));

        // Deleting renumbers nothing; a new row follows the largest left.
        QVERIFY(store.remove(u"1001"_s).ok());
        QCOMPARE(identities(store), (QStringList{u"1000"_s, u"1002"_s}));
        QCOMPARE(store.add(validRow(t, u"四"_s)).identity, u"1003"_s);
        QVERIFY(store.remove(u"1003"_s).ok());
        QCOMPARE(store.add(validRow(t, u"五"_s)).identity, u"1003"_s);

        for (const QString &identity : identities(store))
            QVERIFY(store.remove(identity).ok());
        QVERIFY(store.rows().isEmpty());
        QCOMPARE(store.add(validRow(t, u"六"_s)).identity, u"1000"_s);
    }

    // Each data row names a table, a column, a value that must be refused, and the exact message.
    // Required fields fail when empty or only spaces. Numbers fail on a lone point, NaN, trailing
    // letters or exponent notation. Values with more than 15 digits (24 here) or more than 8
    // decimals (9 here) are also refused.
    void valuesAreChecked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            row("name empty") << u"Twfk"_s << u"fkname"_s << QString() << u"付款类型 不能为空"_s;
            row("name only spaces") << u"Twck"_s << u"ck"_s << u"   "_s << u"仓库名称 不能为空"_s;
            row("processing centre name")
                << u"TwJiaGong"_s << u"jianame"_s << QString() << u"加工名称不能为空"_s;
            row("preset rate") << u"Twbbie"_s << u"bbys"_s << QString() << u"预设汇率 不能为空"_s;
            row("buying rate") << u"Twbbie"_s << u"bbru"_s << QString() << u"买入汇率 不能为空"_s;
            row("selling rate") << u"Twbbie"_s << u"bbchu"_s << QString() << u"卖出汇率 不能为空"_s;
            row("tax rate") << u"TwShuiBie"_s << u"sblv"_s << QString() << u"税率(%) 不能为空"_s;
            row("not a number") << u"Twfk"_s << u"fktshu"_s << u"."_s << u"付款天数 必须是数字。"_s;
            row("NaN") << u"Twbbie"_s << u"bbru"_s << u"NaN"_s << u"买入汇率 必须是数字。"_s;
            row("letters after digits")
                << u"Twfk"_s << u"fkday"_s << u"12abc"_s << u"固定付款日 必须是数字。"_s;
            row("exponent") << u"TwShuiBie"_s << u"sblv"_s << u"1e309"_s << u"税率(%) 必须是数字。"_s;
            row("24 digits") << u"Twbbie"_s << u"bbchu"_s << u"123456789012345678901234"_s
                             << u"卖出汇率 最多只能有 15 位数字。"_s;
            row("9 decimals") << u"Twbbie"_s << u"bbys"_s << u"6.123456789"_s
                              << u"预设汇率 最多只能有 8 位小数。"_s;
        }
    }
    // Each bad value is tried through both add and update. A refused add leaves the table empty. A
    // refused update leaves the kept row exactly as it was.
    void valuesAreChecked()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        test::TestHome home(engine);
        CodeTableStore store(home.db(), member(window));
        const CodeTable &t = store.table();
        const CodeRow row = withField(t, validRow(t, u"甲"_s), column, value);

        const CodeTableResult added = store.add(row);
        QCOMPARE(added.status, Status::Invalid);
        QCOMPARE(added.message, message);
        QVERIFY(store.rows().isEmpty());

        // The only successful change in this test is this add, so it accounts for the single log
        // row counted below.
        const QString kept = store.add(validRow(t, u"乙"_s)).identity;
        const CodeRow before = store.row(kept);
        QCOMPARE(store.update(kept, row).status, Status::Invalid);
        QCOMPARE(store.row(kept), before);
        // A refused value is refused before anything is logged.
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt(), 1);
    }

    void numbersAndDatesAreStoredAsSuch_data() { test::addEngineRows(); }
    // Checks the stored form. Rates are kept as numbers and the rate date comes from the clock,
    // not from the row. Full-width digits are converted to ASCII. An empty optional number is
    // stored as NULL.
    void numbersAndDatesAreStoredAsSuch()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        FixedClock clock(QDateTime(QDate(2008, 3, 14), QTime(9, 30)));
        Clock::install(&clock);
        CodeTableStore currencies(home.db(), member(u"Twbbie"_s));
        const CodeTable &t = currencies.table();
        CodeRow usd = validRow(t, u"美元"_s);
        usd = withField(t, usd, u"bbru"_s, u"6.8512"_s);
        usd = withField(t, usd, u"bbrq"_s, u"1999-01-01"_s); // not typed: the store dates it
        const QString id = currencies.add(usd).identity;

        const QList<QVariantList> stored =
            home.db().rows(u"SELECT bbrq, bbru FROM wabibiehehuilv WHERE bbid = ?"_s, {id.toInt()});
        QCOMPARE(db::valueText(stored.first().at(0)), u"2008-03-14"_s);
        QCOMPARE(stored.first().at(1).toDouble(), 6.8512);
        // Compares bbru numerically in SQL against 6.85. This only matches the 6.8512 row if the
        // value was stored as a number.
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wabibiehehuilv WHERE bbru > ?"_s, {6.85}).toInt(),
                 1);

        // Editing keeps the date the rates were set.
        clock.set(QDateTime(QDate(2008, 4, 1), QTime(8, 0)));
        // The clock has moved to 1 April. The stored bbrq must still be 14 March, because an edit
        // does not re-date the rates.
        QVERIFY(currencies.update(id, withField(t, usd, u"bbru"_s, u"6.9"_s)).ok());
        QCOMPARE(currencies.row(id).value(t.fieldIndex(u"bbrq"_s)), u"2008-03-14"_s);
        QCOMPARE(currencies.row(id).value(t.fieldIndex(u"bbru"_s)), u"6.9"_s);

        // Full-width digits and point, as a Chinese input method types them, are the number.
        const QString yen =
            currencies.add(withField(t, validRow(t, u"日元"_s), u"bbru"_s, u"０．０４８５"_s)).identity;
        // The full-width input ０．０４８５ must come back as the ASCII text 0.0485.
        QCOMPARE(db::valueText(
                     home.db().scalar(u"SELECT bbru FROM wabibiehehuilv WHERE bbid = ?"_s, {yen.toInt()})),
                 u"0.0485"_s);

        // An optional number left empty is stored as no number.
        CodeTableStore terms(home.db(), member(u"Twfk"_s));
        // fkday is emptied on purpose. The next check expects SQL NULL rather than an empty string
        // or zero.
        const QString term =
            terms.add(withField(terms.table(), validRow(terms.table(), u"月结"_s), u"fkday"_s, QString()))
                .identity;
        QVERIFY(home.db().scalar(u"SELECT fkday FROM wahuokuanfk WHERE fkid = ?"_s, {term.toInt()}).isNull());
    }

    // The store asks the rights of the table's function itself, as the window does: an add, edit or
    // delete whose flag is exactly "N" is refused with the window's refusal and writes nothing, not
    // the row, not the log, not a warehouse's categories and goods; an empty flag refuses nothing.
    void rightsRefuseInTheStore_data()
    {
        // Per engine this gives two windows, times three flags, times the values N and empty:
        // twelve rows.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("flag"); // ADP, EDP or DLP
        QTest::addColumn<QString>("value");
        for (const QString &engine : test::testEngines()) {
            for (const QString &window : {u"Twbm"_s, u"Twck"_s}) {
                for (const QString &flag : {u"ADP"_s, u"EDP"_s, u"DLP"_s}) {
                    for (const QString &value : {u"N"_s, QString(u""_s)})
                        QTest::addRow("%s %s %s=%s", qPrintable(engine), qPrintable(window), qPrintable(flag),
                                      value.isEmpty() ? "empty" : qPrintable(value))
                            << engine << window << flag << value;
                }
            }
        }
    }
    void rightsRefuseInTheStore()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        QFETCH(QString, flag);
        QFETCH(QString, value);
        test::TestHome home(engine);
        db::Database &db = home.db();
        CodeTableStore store(db, member(window));
        const CodeTable &t = store.table();
        // The setup add runs before any flag is changed, so it cannot be refused, and it gives
        // edit and delete a row to act on.
        const QString id = store.add(validRow(t, u"甲"_s)).identity;
        QVERIFY(!id.isEmpty());
        // A category and a good named after the row. If a refused warehouse delete or rename
        // cascaded anyway, the ck checks at the end would show it.
        db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1, ?, ?)"_s, {u"螺丝"_s, u"甲"_s});
        db.exec(u"INSERT INTO wwl_main (bm, mcxh, ck) VALUES (?, ?, ?)"_s,
                {u"HP0800001"_s, u"螺丝"_s, u"甲"_s});
        // A column name cannot be bound as a parameter, so the flag from the data row is put into
        // the SQL text. The function code ties the right to this table.
        db.exec(u"UPDATE wwl_user1 SET "_s + flag + u" = ? WHERE bm = ? AND F_ID = ?"_s,
                {value, u"QZ508"_s, t.functionCode});
        const QList<CodeRow> rowsBefore = store.rows();
        const int logBefore = db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt();

        CodeTableResult result;
        if (flag == u"ADP")
            result = store.add(validRow(t, u"乙"_s));
        else if (flag == u"EDP")
            result = store.update(id, validRow(t, u"乙"_s));
        else
            result = store.remove(id);

        // With an empty flag the change must go through, and there is nothing further to check.
        if (value != u"N") {
            QVERIFY2(result.ok(), qPrintable(result.message));
            return;
        }
        QCOMPARE(result.status, Status::Refused);
        QCOMPARE(result.message, u"对不起！您没这个权限。请联系管理员。"_s);
        QCOMPARE(store.rows(), rowsBefore);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt(), logBefore);
        QCOMPARE(column(db, u"SELECT ck FROM wwl_leibie"_s), QStringList{u"甲"_s});
        QCOMPARE(column(db, u"SELECT ck FROM wwl_main"_s), QStringList{u"甲"_s});
    }

    void everyChangeIsLogged_data() { test::addEngineRows(); }
    // Shows what each log row records. in_date is the shownAt time handed to the store. out_date
    // is the clock time of the change. jl is the action, and jhbh is the name as it stands after
    // the change, so the edit and the delete both log 采购一部.
    void everyChangeIsLogged()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        FixedClock clock(QDateTime(QDate(2008, 3, 14), QTime(9, 30, 5)));
        Clock::install(&clock);
        const QString shownAt = u"2008-03-14 09:00:00"_s;
        CodeTableStore store(home.db(), member(u"Twbm"_s), shownAt);
        const CodeTable &t = store.table();

        const QString id = store.add(validRow(t, u"采购部"_s)).identity;
        // This refused duplicate add must leave no log row, so only three actions appear below.
        QCOMPARE(store.add(validRow(t, u"采购部"_s)).status, Status::NameTaken); // not carried out
        QVERIFY(store.update(id, validRow(t, u"采购一部"_s)).ok());
        QVERIFY(store.remove(id).ok());

        const QList<QVariantList> log = home.db().rows(
            u"SELECT user_bh, user_name, caidan, in_date, out_date, jl, jhbh, ip, comp FROM wwl_xtrj_log ORDER BY id"_s);
        QStringList actions;
        for (const QVariantList &row : log) {
            QCOMPARE(db::valueText(row.at(0)), u"QZ508"_s);
            QCOMPARE(db::valueText(row.at(2)), u"部门资料"_s);
            QCOMPARE(db::valueText(row.at(3)), shownAt);
            QCOMPARE(db::valueText(row.at(4)), u"2008-03-14 09:30:05"_s);
            QCOMPARE(db::valueText(row.at(7)), u"192.168.1.20"_s);
            actions.append(db::valueText(row.at(5)) + u"|"_s + db::valueText(row.at(6)));
        }
        QCOMPARE(actions,
                 (QStringList{u"增 加 &A|采购部"_s, u"编 辑 &E|采购一部"_s, u"删 除 &D|采购一部"_s}));
    }

    // The log holds only what happened: an add, edit or delete that was refused or failed leaves
    // no log row, whatever step it failed at.
    void failedChangesAreNotLogged_data()
    {
        // Five failure kinds per engine. The two "cascade" cases fail inside the warehouse cascade
        // instead of before it.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("change");
        for (const QString &engine : test::testEngines()) {
            for (const char *change : {"add a taken name", "edit a row gone", "delete a row gone",
                                       "delete, cascade failing", "rename, cascade failing"})
                QTest::addRow("%s %s", qPrintable(engine), change) << engine << QString::fromUtf8(change);
        }
    }
    void failedChangesAreNotLogged()
    {
        QFETCH(QString, engine);
        QFETCH(QString, change);
        test::TestHome home(engine);
        // The log count is read after Warehouses has logged its own two adds, so it measures only
        // the failing change.
        Warehouses w(home.db());
        const CodeTable &t = w.store.table();
        const int logged = home.db().scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt();
        // Dropping wwl_main makes the goods step of the cascade fail for a delete or rename of a
        // warehouse.
        if (change.contains(u"cascade"_s))
            home.db().exec(u"DROP TABLE wwl_main"_s);

        CodeTableResult result;
        if (change == u"add a taken name"_s)
            result = w.store.add(validRow(t, w.firstName));
        else if (change == u"edit a row gone"_s)
            result = w.store.update(u"9999"_s, validRow(t, u"新仓"_s));
        else if (change == u"delete a row gone"_s)
            result = w.store.remove(u"9999"_s);
        else if (change == u"delete, cascade failing"_s)
            result = w.store.remove(w.first);
        else
            result = w.store.update(w.first, validRow(t, u"新仓"_s));
        QVERIFY(!result.ok());
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt(), logged);
        // A depth of 0 shows that no transaction was left open after the failure.
        QCOMPARE(home.db().transactionDepth(), 0);
    }

    void deletingWarehouseTakesItsCategoriesAndGoods_data() { test::addEngineRows(); }
    // Removing the first warehouse deletes the categories and goods whose ck equals its name.
    // Everything of the second warehouse stays as it was.
    void deletingWarehouseTakesItsCategoriesAndGoods()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        Warehouses w(home.db());
        const QStringList secondCategories = w.categoriesOf(w.secondName);
        const QStringList secondGoods = w.goodsOf(w.secondName);
        // Three goods for the first warehouse, per the alternating order set up in Warehouses.
        QCOMPARE(w.goodsOf(w.firstName).size(), 3);

        QVERIFY(w.store.remove(w.first).ok());
        QVERIFY(w.categoriesOf(w.firstName).isEmpty());
        QVERIFY(w.goodsOf(w.firstName).isEmpty());
        QCOMPARE(names(w.store), QStringList{w.secondName});
        QCOMPARE(w.categoriesOf(w.secondName), secondCategories);
        QCOMPARE(w.goodsOf(w.secondName), secondGoods);
        // Documents keep the name they were made with.
        QCOMPARE(column(home.db(), u"SELECT ck FROM wwl_jhd_top"_s), QStringList{w.firstName});
    }

    void renamingWarehouseRenamesItInCategoriesAndGoods_data() { test::addEngineRows(); }
    // A rename rewrites ck in categories and goods from the old name to the new one, leaves the
    // receipt's ck alone, and leaves the second warehouse untouched.
    void renamingWarehouseRenamesItInCategoriesAndGoods()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        Warehouses w(home.db());
        const QStringList firstCategories = w.categoriesOf(w.firstName);
        const QStringList firstGoods = w.goodsOf(w.firstName);
        const QStringList secondGoods = w.goodsOf(w.secondName);
        const QString newName = u"成品一仓"_s;

        QVERIFY(w.store.update(w.first, validRow(w.store.table(), newName)).ok());
        QCOMPARE(w.categoriesOf(newName), firstCategories);
        QCOMPARE(w.goodsOf(newName), firstGoods);
        QVERIFY(w.goodsOf(w.firstName).isEmpty());
        QCOMPARE(w.goodsOf(w.secondName), secondGoods);
        QCOMPARE(w.store.nameOf(w.first), newName);
        QCOMPARE(column(home.db(), u"SELECT ck FROM wwl_jhd_top"_s), QStringList{w.firstName});

        // Renamed onto the other warehouse's name, the two share it, goods and all.
        QVERIFY(w.store.update(w.first, validRow(w.store.table(), w.secondName)).ok());
        // Renaming onto the second name is allowed because only adds are checked for uniqueness.
        // The goods of both then share that name: 3 + 2 = 5.
        QCOMPARE(w.goodsOf(w.secondName).size(), firstGoods.size() + secondGoods.size());
    }

    void failedCascadeChangesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("operation");
        for (const QString &engine : test::testEngines()) {
            for (const QString &op : {u"delete"_s, u"rename"_s})
                QTest::newRow(qPrintable(engine + u" "_s + op)) << engine << op;
        }
    }
    // Compares snapshots of categories and warehouses taken before and after a delete or rename
    // whose goods step fails. Equal snapshots show that the category step and the warehouse row
    // itself were rolled back.
    void failedCascadeChangesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, operation);
        test::TestHome home(engine);
        Warehouses w(home.db());
        // The goods step comes after the categories step: it failing must undo the categories too.
        home.db().exec(u"DROP TABLE wwl_main"_s);
        const QStringList before =
            column(home.db(), u"SELECT leibid || ':' || ck FROM wwl_leibie ORDER BY leibid"_s) +
            column(home.db(), u"SELECT ckid || ':' || ck FROM wwl_ck ORDER BY ckid"_s);

        // Both operations target the first warehouse, which has categories that the cascade
        // reaches before it fails.
        const CodeTableResult result = operation == u"delete"_s
                                           ? w.store.remove(w.first)
                                           : w.store.update(w.first, validRow(w.store.table(), u"新仓"_s));
        QCOMPARE(result.status, Status::Failed);
        QVERIFY(!result.message.isEmpty());
        const QStringList after =
            column(home.db(), u"SELECT leibid || ':' || ck FROM wwl_leibie ORDER BY leibid"_s) +
            column(home.db(), u"SELECT ckid || ':' || ck FROM wwl_ck ORDER BY ckid"_s);
        QCOMPARE(after, before);
        QCOMPARE(home.db().transactionDepth(), 0);
    }

    // Each pair would collide if the name check or the cascade treated input as a LIKE pattern or
    // as SQL text. 100% would match 1000, A_B would match A-B, and a doubled quote would equal a
    // single one. The last pair mixes quotes and a bare percent sign.
    void quotesAndWildcardsAreOrdinaryCharacters_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("added");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            row("percent") << u"1000"_s << u"100%"_s;
            row("underscore") << u"A-B"_s << u"A_B"_s;
            row("quote") << u"O'Neil"_s << u"O''Neil"_s;
            row("quote and percent") << u"仓' OR '1'='1"_s << u"%"_s;
        }
    }
    // The added name must be accepted as new, then refused as taken. Both names must read back
    // unchanged.
    void quotesAndWildcardsAreOrdinaryCharacters()
    {
        QFETCH(QString, engine);
        QFETCH(QString, existing);
        QFETCH(QString, added);
        test::TestHome home(engine);
        Warehouses w(home.db());
        const CodeTable &t = w.store.table();

        const QString a = w.store.add(validRow(t, existing)).identity;
        const CodeTableResult b = w.store.add(validRow(t, added));
        QVERIFY2(b.ok(), qPrintable(b.message));
        QCOMPARE(w.store.add(validRow(t, added)).status, Status::NameTaken);
        QCOMPARE(w.store.nameOf(a), existing);
        QCOMPARE(w.store.nameOf(b.identity), added);

        // The cascade matches the name exactly too.
        home.db().exec(u"INSERT INTO wwl_main (bm, ck) VALUES (?, ?)"_s, {u"HP0899999"_s, added});
        QVERIFY(w.store.update(a, validRow(t, existing + u"'%_"_s)).ok());
        QCOMPARE(w.goodsOf(added), QStringList{u"HP0899999"_s});
        QVERIFY(w.store.remove(a).ok());
        QCOMPARE(w.goodsOf(added), QStringList{u"HP0899999"_s});
        QCOMPARE(w.goodsOf(w.firstName).size(), 3);
        QVERIFY(w.store.remove(b.identity).ok());
        QVERIFY(w.goodsOf(added).isEmpty());
        QCOMPARE(w.goodsOf(w.firstName).size(), 3);
    }

    void companyProfileIsOneRow_data() { test::addEngineRows(); }
    // The profile is six fields written to and read from wwl_comp. A write leaves exactly one row
    // even when another row was inserted by hand. The quote and percent in the changed contact
    // must round-trip as they are. An empty table reads back as six empty strings.
    void companyProfileIsOneRow()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const QStringList profile{u"东莞示范五金厂"_s, u"王经理"_s,        u"东莞市长安镇"_s,
                                  u"0769-85551234"_s,  u"0769-85551235"_s, u"sales@example.com"_s};
        masterdata::CompanyProfileStore::write(db, profile);
        QCOMPARE(masterdata::CompanyProfileStore::read(db), profile);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_comp"_s).toInt(), 1);

        // A table left with a second row by hand ends with the one row written.
        db.exec(u"INSERT INTO wwl_comp (comp) VALUES (?)"_s, {u"旧公司"_s});
        QStringList changed = profile;
        changed[1] = u"李'主管%"_s;
        masterdata::CompanyProfileStore::write(db, changed);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_comp"_s).toInt(), 1);
        QCOMPARE(masterdata::CompanyProfileStore::read(db), changed);

        db.exec(u"DELETE FROM wwl_comp"_s);
        QCOMPARE(masterdata::CompanyProfileStore::read(db), QStringList(6, QString()));
    }

    void activeUsersLeaveOutDisabledAccounts_data() { test::addEngineRows(); }
    // Users whose Flat is Y are left out. The rest come back in code order with three fields each.
    // QZ508, the logged-in user, is already in the test home, which is why it appears after C002
    // and C003.
    void activeUsersLeaveOutDisabledAccounts()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const auto addUser = [&](const QString &code, const QString &flat) {
            db.exec(u"INSERT INTO wwl_user (bm, name, bumen, Flat) VALUES (?, ?, ?, ?)"_s,
                    {code, QString(u"用户"_s + code), u"仓库部"_s, flat});
        };
        addUser(u"C002"_s, u"N"_s);
        addUser(u"C001"_s, u"Y"_s);
        addUser(u"C003"_s, u"N"_s);
        outside::AppServer server(db);
        const auto users = masterdata::openActiveUsers(server);
        QStringList codes;
        // Reads the code column row by row through the client data set, up to recordCount.
        for (int r = 0; r < users->recordCount(); ++r)
            codes.append(users->value(r, u"bm"_s).toString());
        QCOMPARE(codes, (QStringList{u"C002"_s, u"C003"_s, u"QZ508"_s}));
        QCOMPARE(users->fieldNames().size(), 3);
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_CodeTables)
#include "tst_codetables.moc"
