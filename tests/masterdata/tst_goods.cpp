/*
 * Qt Test cases for the goods master data: adding, editing and deleting goods through GoodsStore,
 * categories through CategoryStore, searches and row limits through GoodsSearch, batch changes
 * through GoodsBatchUpdate, approval through GoodsApproval, and the pick lists. Most tests are
 * data-driven, with one row set per engine from test::testEngines(). Each row builds a fresh
 * TestHome database, seeds it with the helpers in the anonymous namespace, writes the user's
 * rights row, logs a user in, then compares the returned check codes and the tables read back.
 * init and cleanup bracket every row: a fixed clock and the U01 login go in before the row and
 * come out after it, so codes, dates and edit times are predictable. Rights come only from rows
 * written into wwl_user1, so each test writes the rights it needs before calling a store.
 */
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/masterdata/CategoryStore.h"
#include "core/masterdata/GoodsApproval.h"
#include "core/masterdata/GoodsBatchUpdate.h"
#include "core/masterdata/GoodsColumns.h"
#include "core/masterdata/GoodsSearch.h"
#include "core/masterdata/GoodsStore.h"
#include "core/masterdata/PickList.h"
#include "database/Seed.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::masterdata;
using test::logInAs;

// These declarations let addColumn and QFETCH carry the store's check codes, rule sets, batch
// results and filter operators as test data values.
Q_DECLARE_METATYPE(zivo::masterdata::GoodsCheck)
Q_DECLARE_METATYPE(zivo::masterdata::GoodsRules)
Q_DECLARE_METATYPE(zivo::masterdata::BatchResult)
Q_DECLARE_METATYPE(zivo::gridtools::FilterCondition::Operator)

namespace {

// Tests that need the creator rule or the administrator-only columns to pass log in with this
// code.
const QString admin = QString::fromUtf16(db::adminCode);

// The statement of the rights row that lets a user (?) add, edit and delete in a function (?): the
// goods (2000) or the categories (2001).
const QString mayChangeRow =
    u"INSERT INTO wwl_user1 (bm, F_ID, DSP, ADP, EDP, DLP) VALUES (?, ?, 'Y', 'Y', 'Y', 'Y')"_s;

// Two warehouses and their categories, in the order they were made.
void fillPlaces(db::Database &db)
{
    // All the seed rows go in one transaction and are committed together at the end.
    db::Transaction t(db);
    // This single row supplies the tree's root text; tree() checks it, and expects the default
    // text while no such row exists.
    db.exec(u"INSERT INTO Wwl_huocang (name1) VALUES (?)"_s, {u"全部仓库"_s});
    // Warehouse ids 1000 and 1001; the categories below refer to a warehouse by its name in ck,
    // not by this id.
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"原料仓"_s});
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1001, u"成品仓"_s});
    // Category ids 1000 to 1002: tests remove or rename category 1000 by id, and categorySave
    // expects the next new category to get 1003.
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
            {1000, u"螺丝"_s, u"原料仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
            {1001, u"电阻"_s, u"原料仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
            {1002, u"整机"_s, u"成品仓"_s});
    t.commit();
}

// A goods row that passes every test of the add window.
Goods complete(const QString &name = u"螺丝"_s)
{
    // The fields are filled in the same order the add window tests them, which is the order of the
    // pointer array in addTestsInOrder.
    Goods g = GoodsStore::fresh();
    g.mcxh = name;
    g.gg = u"M3×8"_s;
    g.ck = u"原料仓"_s;
    g.leibie = u"螺丝"_s;
    g.lb = u"A"_s;
    g.dw = u"K"_s;
    // The conversion is given as text, and addStoresRow expects "1000" back unchanged.
    g.hdw = u"1000"_s;
    g.cdw = u"PCS"_s;
    return g;
}

// A goods row written directly, as another computer or an older version left it.
void insertGoods(db::Database &db, const QString &code, const QString &creator,
                 const QString &name = u"货品"_s, const QString &warehouse = u"原料仓"_s,
                 const QString &category = u"螺丝"_s)
{
    // Class, units and conversion are fixed literals, and HPZTai 'Y' makes every such row
    // approved; tests that need an unapproved row set HPZTai to 'N' afterwards. The creator code
    // goes into user_name_bh, the column behind the creator rule.
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, gg, ck, leibie, lb, DW, Hdw, CDW, user_name_bh, HPZTai) "
            "VALUES (?, ?, ?, ?, ?, 'A', 'K', 1, 'K', ?, 'Y')"_s,
            {code, name, u"规格"_s, warehouse, category, creator});
}

// Callers pass the table and an optional WHERE clause, for example count(db, "wwl_main WHERE bm =
// ?", {code}), with the values bound to the placeholders.
int count(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    // COUNT(*) comes back as a QVariant, and toInt gives 0 if the scalar cannot be read as a
    // number.
    return db.scalar(u"SELECT COUNT(*) FROM "_s + sql, values).toInt();
}

// The third value is what the log row's jl column receives; addStoresRow looks the log row up by
// it.
const GoodsLog testLog{u"货品增加"_s, u"2008-03-05 08:00:00"_s, u"保存 &S"_s};

// The goods codes a query selects, in its order.
QStringList codesOf(db::Database &db, const gridtools::GridQuery &query)
{
    // The bm column is found by name in the query's column list, so the helper works for any
    // column order the search builds.
    gridtools::SqlTableSource source(db, query);
    const int bm = gridtools::columnIndex(query.columns, u"bm"_s);
    QStringList codes;
    for (int row = 0; row < source.totalRows(); ++row)
        codes << source.text(row, bm);
    return codes;
}

} // namespace

// Each private slot is one test function, and its _data twin, where present, adds one row per case
// and per engine.
class tst_Goods : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row. The third argument of logInAs is the working date, which matches
    // the clock date set two lines below.
    void init()
    {
        logInAs(u"U01"_s, u"张三"_s, u"2008-03-05"_s);
        // All code reading the current time now sees m_clock. codeNumbering takes its year 08 from
        // it, and edit expects "2008-03-05 09:30:00" as the edit time.
        Clock::install(&m_clock);
        m_clock.set(QDateTime(QDate(2008, 3, 5), QTime(9, 30, 0)));
    }
    // Runs after every row. It uninstalls the clock before the test object, which owns m_clock,
    // goes away, and it clears the login so no row inherits another row's user.
    void cleanup()
    {
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // The add window's tests run in order: a goods row lacking several fields is refused with the
    // message of the first, and nothing is stored.
    void addTestsInOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<GoodsRules>("rules");
        QTest::addColumn<int>("firstBlank");
        QTest::addColumn<QString>("message");
        // The position in this list is also the index, in the pointer array of addTestsInOrder, of
        // the first field blanked: name, spec, warehouse, category, class, purchase unit,
        // conversion, base unit.
        const QStringList catalogue{u"请填写货品名称,谢谢"_s,   u"请填写货品规格,谢谢"_s,
                                    u"请选择货品存放仓,谢谢"_s, u"请选择货品类别,谢谢"_s,
                                    u"请选择A/B/C类,谢谢"_s,    u"请填写采购单位,谢谢"_s,
                                    u"请填写换算关系,谢谢"_s,   u"请填写基本单位,谢谢"_s};
        // With approval: no warehouse, category or class, but an opening quantity.
        const QList<int> approvalFields{0, 1, 5, 6, 7, 8};
        // Approval rules skip warehouse, category and class (indexes 2 to 4) and add the opening
        // quantity (index 8), so approvalFields maps each message to its field. For example, row
        // "approval 2" blanks field 5 onward, and the purchase unit message is expected.
        const QStringList approval{u"请填写货品名称,谢谢"_s, u"请填写货品规格,谢谢"_s,
                                   u"请填写采购单位,谢谢"_s, u"请填写换算关系,谢谢"_s,
                                   u"请填写基本单位,谢谢"_s, u"期初库存量不能为空，至少要为0，谢谢"_s};
        // For each engine, eight catalogue rows and six approval rows.
        for (const QString &engine : test::testEngines()) {
            for (int i = 0; i < catalogue.size(); ++i)
                QTest::addRow("%s catalogue %d", qPrintable(engine), i)
                    << engine << GoodsRules::Catalogue << i << catalogue.at(i);
            for (int i = 0; i < approval.size(); ++i)
                QTest::addRow("%s approval %d", qPrintable(engine), i)
                    << engine << GoodsRules::Approval << approvalFields.at(i) << approval.at(i);
        }
    }
    void addTestsInOrder()
    {
        QFETCH(QString, engine);
        QFETCH(GoodsRules, rules);
        QFETCH(int, firstBlank);
        QFETCH(QString, message);
        // TestHome opens a new, empty database for the engine, so every row starts without goods
        // and without log rows.
        test::TestHome home(engine);
        fillPlaces(home.db());
        // U01 gets every goods right, so a refusal can only come from the field tests.
        home.db().exec(mayChangeRow, {u"U01"_s, u"2000"_s});

        Goods g = complete();
        // Index 8 is the opening quantity; it is blanked only when firstBlank reaches it or lies
        // before it.
        QString *fields[] = {&g.mcxh, &g.gg, &g.ck, &g.leibie, &g.lb, &g.dw, &g.hdw, &g.cdw, &g.startnu};
        // This field and every later one are blank (spaces count as blank).
        for (int i = firstBlank; i < int(std::size(fields)); ++i)
            *fields[i] = u"  "_s;
        QString code;
        const GoodsCheck check = GoodsStore(home.db()).add(g, rules, testLog, &code);
        QCOMPARE(GoodsStore::message(check), message);
        // A refused add leaves the out-parameter for the new code untouched.
        QVERIFY(code.isEmpty());
        QCOMPARE(count(home.db(), u"wwl_main"_s), 0);
    }

    // After the empty fields: the code shown, then the feature code, are tested against the table.
    void addDuplicates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QString>("featureCode");
        QTest::addColumn<GoodsCheck>("expected");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // The typed code equals the existing row's code, so the code test refuses before the
            // feature code is looked at.
            QTest::addRow("%s code shown taken", e.constData())
                << engine << u"HP0800007"_s << u"NEW-1"_s << GoodsCheck::CodeTaken;
            // In the other rows the code shown is not a stored code, so the feature code alone
            // decides. An exact match refuses, a different one passes, and an empty one is not
            // tested against the table.
            QTest::addRow("%s feature code taken", e.constData())
                << engine << u"自动编号"_s << u"F(1)-A"_s << GoodsCheck::FeatureCodeTaken;
            QTest::addRow("%s feature code free", e.constData())
                << engine << u"自动编号"_s << u"F(1)-B"_s << GoodsCheck::Ok;
            QTest::addRow("%s no feature code", e.constData())
                << engine << u"自动编号"_s << QString() << GoodsCheck::Ok;
        }
    }
    void addDuplicates()
    {
        QFETCH(QString, engine);
        QFETCH(QString, shownCode);
        QFETCH(QString, featureCode);
        QFETCH(GoodsCheck, expected);
        test::TestHome home(engine);
        fillPlaces(home.db());
        // The existing row that both the code and the feature code are tested against.
        insertGoods(home.db(), u"HP0800007"_s, u"U01"_s);
        home.db().exec(u"UPDATE wwl_main SET bm2 = ? WHERE bm = ?"_s, {u"F(1)-A"_s, u"HP0800007"_s});
        home.db().exec(mayChangeRow, {u"U01"_s, u"2000"_s});

        Goods g = complete();
        g.bm = shownCode;
        g.bm2 = featureCode;
        QCOMPARE(GoodsStore(home.db()).add(g, GoodsRules::Catalogue, testLog), expected);
        // An accepted add leaves two rows; a refusal leaves only the seeded one.
        QCOMPARE(count(home.db(), u"wwl_main"_s), expected == GoodsCheck::Ok ? 2 : 1);
    }

    // "HP" + the two-digit year + five digits, one sequence per year; codes of other years and of
    // other forms do not count.
    void codeNumbering_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // HP0799999 belongs to year 07, so the first code of 2008 starts the sequence at
            // 00001.
            QTest::addRow("%s first of the year", e.constData())
                << engine << QStringList{u"HP0799999"_s} << u"HP0800001"_s;
            // The highest number of the year wins whatever the insert order: 41 is stored before
            // 09, and the next code is 00042.
            QTest::addRow("%s next", e.constData())
                << engine << QStringList{u"HP0800041"_s, u"HP0800009"_s} << u"HP0800042"_s;
            // HP08ABC has the year but not five digits, so it is ignored: 00003 is the highest,
            // and 00004 follows.
            QTest::addRow("%s typed code passed over", e.constData())
                << engine << QStringList{u"HP0800003"_s, u"HP08ABC"_s} << u"HP0800004"_s;
        }
    }
    void codeNumbering()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        fillPlaces(home.db());
        for (const QString &code : existing)
            insertGoods(home.db(), code, u"U01"_s);
        home.db().exec(mayChangeRow, {u"U01"_s, u"2000"_s});

        QString code;
        // The out-parameter receives the generated code, which is checked against expected and
        // then counted in the table.
        QCOMPARE(GoodsStore(home.db()).add(complete(), GoodsRules::Catalogue, testLog, &code),
                 GoodsCheck::Ok);
        QCOMPARE(code, expected);
        QCOMPARE(count(home.db(), u"wwl_main WHERE bm = ?"_s, {expected}), 1);
    }

    // What the add window stores besides what was typed, and the log row.
    void addStoresRow_data() { test::addEngineRows(); }
    void addStoresRow()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillPlaces(home.db());
        home.db().exec(mayChangeRow, {u"U01"_s, u"2000"_s});
        Goods g = complete();
        g.bm2 = u"X-9"_s;
        g.inPrice = u"2"_s;
        g.outPrice = u"3"_s;
        // The window computes the average before saving: (2 + 3) / 2 gives "2.5", which the stored
        // price must equal.
        g.price = GoodsStore::averagePrice(g.inPrice, g.outPrice, g.price);
        // A quote and a percent sign in the remark must come back exactly as typed.
        g.bz = u"O'Brien 100%"_s;
        QString code;
        QCOMPARE(GoodsStore(home.db()).add(g, GoodsRules::Catalogue, testLog, &code), GoodsCheck::Ok);

        const std::optional<Goods> stored = GoodsStore(home.db()).load(code);
        QVERIFY(stored);
        QCOMPARE(stored->bm, u"HP0800001"_s);
        // The add stores leibID "1", approval "Y" under the catalogue rules, the working date as
        // dtime and the logged-in user's code as the creator.
        QCOMPARE(stored->leibID, u"1"_s);
        QCOMPARE(stored->approval, u"Y"_s);
        QCOMPARE(stored->dtime, u"2008-03-05"_s);
        QCOMPARE(stored->userCode, u"U01"_s);
        QCOMPARE(stored->price, u"2.5"_s);
        QCOMPARE(stored->hdw, u"1000"_s);
        QCOMPARE(stored->bz, g.bz);
        QCOMPARE(stored->bm2, g.bm2);
        // Exactly one log row, carrying the log text, the new goods code and the user.
        QCOMPARE(count(home.db(), u"wwl_xtrj_log WHERE jl = ? AND jhbh = ? AND user_bh = ?"_s,
                       {u"保存 &S"_s, code, u"U01"_s}),
                 1);
    }

    void averagePrice_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("expected");
        // (1.5 + 2.5) / 2 = 2, which is written without a fraction.
        QTest::newRow("both") << u"1.5"_s << u"2.5"_s << u"2"_s;
        // When either price cannot be read, the third argument ("7" here) is returned unchanged.
        QTest::newRow("receipt price emptied") << QString() << u"2.5"_s << u"7"_s;
        QTest::newRow("outgoing price not a number") << u"1"_s << u"."_s << u"7"_s;
        // Full-width digits and full-width points are read as ASCII, 1.5 and 2.5, which gives 2.
        QTest::newRow("full-width digits") << u"１.５"_s << u"２．５"_s << u"2"_s;
        // NaN, and digits followed by letters, count as unreadable, so the fallback is returned.
        QTest::newRow("receipt price NaN") << u"NaN"_s << u"2.5"_s << u"7"_s;
        QTest::newRow("outgoing price with letters") << u"1"_s << u"3kg"_s << u"7"_s;
    }
    void averagePrice()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, expected);
        // The fallback "7" is what the unreadable rows expect.
        QCOMPARE(GoodsStore::averagePrice(in, out, u"7"_s), expected);
    }

    // Every quantity and price is read as a plain decimal, on both engines alike: full-width digits
    // as ASCII; NaN, letters, exponents and separators refused; more than 15 digits or 8 decimals
    // refused, not stored as null, NaN, 1e23 or an overflow. A refused value stores nothing and
    // logs nothing, on adding as on editing.
    void numbersReadOneWay_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::addColumn<QString>("stored");
        for (const QString &engine : test::testEngines()) {
            // The lambda names each row "<engine> <case>" and streams the engine first, so each
            // row below adds only column, typed, message and stored.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s %s", qPrintable(engine), name) << engine;
            };
            row("NaN") << u"InPrice"_s << u"NaN"_s << u"入库单价 必须是数字。"_s << QString();
            row("letters after digits")
                << u"OutPrice"_s << u"12abc"_s << u"出库单价 必须是数字。"_s << QString();
            // 1e309 lies beyond the range of a double; it is refused as not a number rather than
            // stored as infinity.
            row("exponent too large")
                << u"InPrice"_s << u"1e309"_s << u"入库单价 必须是数字。"_s << QString();
            row("thousands separator")
                << u"DepotUp"_s << u"1,200"_s << u"库存上限 必须是数字。"_s << QString();
            // 24 digits exceed the 15-digit limit, and the message names the column and the limit.
            row("24 digits") << u"startnu"_s << u"123456789012345678901234"_s
                             << u"期初数量 最多只能有 15 位数字。"_s << QString();
            // Nine decimals exceed the 8-decimal limit.
            row("9 decimals") << u"Hdw"_s << u"0.123456789"_s << u"换算关系 最多只能有 8 位小数。"_s
                              << QString();
            // The tax rate goes through the same reading, so "inf" is refused.
            row("tax rate") << u"sblv"_s << u"inf"_s << u"税率(%) 必须是数字。"_s << QString();
            row("full-width digits") << u"InPrice"_s << u"１２３"_s << QString() << u"123"_s;
            // A full-width minus sign and a full-width point both become ASCII: -3.5.
            row("full-width sign and point") << u"startnu"_s << u"－３．５"_s << QString() << u"-3.5"_s;
            // Blanks around the number are trimmed before it is stored.
            row("blanks around") << u"Hdw"_s << u" 1000 "_s << QString() << u"1000"_s;
            // Seven integer and eight decimal digits, 15 in all, is the largest value both limits
            // accept, and it is stored without rounding.
            row("15 digits, 8 decimals")
                << u"InPrice"_s << u"1234567.12345678"_s << QString() << u"1234567.12345678"_s;
            // An empty entry is allowed and reads back as empty text.
            row("empty") << u"DepotUp"_s << QString() << QString() << QString();
        }
    }
    void numbersReadOneWay()
    {
        QFETCH(QString, engine);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        // The administrator, whose edit also writes the opening quantity.
        logInAs(admin, u"张三"_s, u"2008-03-05"_s);
        // Maps each tested column name to its Goods member, so one test body sets any of the six
        // fields. The same name is placed into the read-back SELECT.
        const QHash<QString, QString Goods::*> members{
            {u"InPrice"_s, &Goods::inPrice}, {u"OutPrice"_s, &Goods::outPrice},
            {u"DepotUp"_s, &Goods::depotUp}, {u"startnu"_s, &Goods::startnu},
            {u"Hdw"_s, &Goods::hdw},         {u"sblv"_s, &Goods::sblv}};
        QString Goods::*member = members.value(column);
        // A column name missing from the map would give a null member pointer, which is stopped
        // here.
        QVERIFY(member);
        GoodsStore store(db);
        // db::valueText turns the scalar into text, so both engines are compared with the same
        // string form.
        const auto storedText = [&](const QString &code) {
            return db::valueText(db.scalar(u"SELECT "_s + column + u" FROM wwl_main WHERE bm = ?"_s, {code}));
        };

        Goods g = complete();
        g.*member = typed;
        QString code;
        // An accepted value ends the row after its read-back; a refused one goes on to test
        // editing as well.
        const GoodsCheck added = store.add(g, GoodsRules::Catalogue, testLog, &code);
        if (message.isEmpty()) {
            QCOMPARE(added, GoodsCheck::Ok);
            QCOMPARE(storedText(code), stored);
            return;
        }
        QCOMPARE(added, GoodsCheck::BadNumber);
        // numberRefusal gives the message for the first refused number; the flag is true on adding
        // and false on editing, and both must name the same column.
        QCOMPARE(GoodsStore::numberRefusal(g, true), message);
        QCOMPARE(count(db, u"wwl_main"_s), 0);
        // The refused add wrote neither the goods row nor a log row.
        QCOMPARE(count(db, u"wwl_xtrj_log"_s), 0);

        // Editing a stored row: refused the same way, the row as it was.
        QCOMPARE(store.add(complete(), GoodsRules::Catalogue, testLog, &code), GoodsCheck::Ok);
        const std::optional<Goods> before = store.load(code);
        QVERIFY(before);
        Goods edited = *before;
        edited.*member = typed;
        // The edit is keyed by the stored code and carries the same bad value.
        QCOMPARE(store.update(edited, code, GoodsRules::Catalogue, testLog), GoodsCheck::BadNumber);
        QCOMPARE(GoodsStore::numberRefusal(edited, false), message);
        // The whole record loaded after the refusal must equal the record loaded before it.
        QCOMPARE(store.load(code), before);
        QCOMPARE(count(db, u"wwl_xtrj_log"_s), 1);
    }

    // Only the creator and the administrator change or delete goods; a refusal changes nothing.
    void creatorRule_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("allowed");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s creator", e.constData()) << engine << u"U01"_s << true;
            QTest::addRow("%s another user", e.constData()) << engine << u"U02"_s << false;
            QTest::addRow("%s administrator", e.constData()) << engine << admin << true;
        }
    }
    void creatorRule()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(bool, allowed);
        test::TestHome home(engine);
        fillPlaces(home.db());
        // Both rows are created by U01: the first is edited and the second removed, so each action
        // is tested on an untouched row.
        insertGoods(home.db(), u"HP0800001"_s, u"U01"_s, u"旧名称"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"U01"_s, u"旧名称"_s);
        // Both users have the rights; only the creator rule tells them apart.
        for (const QString &u : {u"U01"_s, u"U02"_s})
            home.db().exec(mayChangeRow, {u, u"2000"_s});
        // The rights rows above cover U01 and U02 but not the administrator, who is expected to
        // pass anyway.
        logInAs(user, u"张三"_s, u"2008-03-05"_s);
        GoodsStore store(home.db());
        // mayChange answers the creator rule without writing anything, and it must agree with what
        // update and remove do.
        QCOMPARE(store.mayChange(u"HP0800001"_s), allowed);

        // The row was inserted just above, so load returns a value here.
        Goods edited = *store.load(u"HP0800001"_s);
        edited.mcxh = u"新名称"_s;
        const GoodsLog log{u"货品修改"_s, {}, u"保存 &S"_s};
        QCOMPARE(store.update(edited, u"HP0800001"_s, GoodsRules::Catalogue, log),
                 allowed ? GoodsCheck::Ok : GoodsCheck::NotCreator);
        // The name changes only for an allowed user; otherwise the old name remains.
        QCOMPARE(store.load(u"HP0800001"_s)->mcxh, allowed ? u"新名称"_s : u"旧名称"_s);

        // The delete log row is written only when the delete goes through, so the log count
        // follows allowed.
        QCOMPARE(store.remove(u"HP0800002"_s, {u"货品资料管理"_s, {}, u"删除货品 &D"_s}),
                 allowed ? GoodsCheck::Ok : GoodsCheck::NotCreator);
        QCOMPARE(count(home.db(), u"wwl_main WHERE bm = ?"_s, {u"HP0800002"_s}), allowed ? 0 : 1);
        QCOMPARE(count(home.db(), u"wwl_xtrj_log WHERE jl = ?"_s, {u"删除货品 &D"_s}), allowed ? 1 : 0);
    }

    // The edit window: a changed feature code must be free; the code, opening quantity, creator and
    // creation date change only for the administrator; EditTime is now and leibID 1.
    void edit_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("featureCode");
        QTest::addColumn<GoodsCheck>("expected");
        QTest::addColumn<bool>("protectedChanged");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s feature code of another", e.constData())
                << engine << u"U01"_s << u"B-1"_s << GoodsCheck::FeatureCodeTaken << false;
            QTest::addRow("%s own feature code kept", e.constData())
                << engine << u"U01"_s << u"A-1"_s << GoodsCheck::Ok << false;
            QTest::addRow("%s new feature code", e.constData())
                << engine << u"U01"_s << u"C-1"_s << GoodsCheck::Ok << false;
            QTest::addRow("%s administrator", e.constData())
                << engine << admin << u"A-1"_s << GoodsCheck::Ok << true;
        }
    }
    void edit()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QString, featureCode);
        QFETCH(GoodsCheck, expected);
        QFETCH(bool, protectedChanged);
        test::TestHome home(engine);
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"U01"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"U01"_s);
        // The first row gets feature code A-1, opening quantity 5 and leibID 0, so the edit can be
        // seen resetting leibID to 1 and keeping or changing the quantity.
        home.db().exec(u"UPDATE wwl_main SET bm2 = 'A-1', startnu = 5, leibID = 0 WHERE bm = 'HP0800001'"_s);
        // The second row holds B-1, the feature code of another row used by the first data row.
        home.db().exec(u"UPDATE wwl_main SET bm2 = 'B-1' WHERE bm = 'HP0800002'"_s);
        home.db().exec(mayChangeRow, {u"U01"_s, u"2000"_s});
        logInAs(user, u"张三"_s, u"2008-03-05"_s);
        GoodsStore store(home.db());

        // The edit tries to change every protected field: code, opening quantity, creator and
        // creation date.
        Goods g = *store.load(u"HP0800001"_s);
        g.bm2 = featureCode;
        g.bm = u"HP0800099"_s;
        g.startnu = u"8"_s;
        g.userCode = u"U09"_s;
        g.dtime = u"2001-01-01"_s;
        // The stored row is found by its old code, passed separately from g.bm.
        QCOMPARE(store.update(g, u"HP0800001"_s, GoodsRules::Catalogue, {u"货品修改"_s, {}, u"保存 &S"_s}),
                 expected);
        if (expected != GoodsCheck::Ok) {
            // A refused edit leaves the old feature code in place.
            QCOMPARE(store.load(u"HP0800001"_s)->bm2, u"A-1"_s);
            return;
        }
        // Only the administrator's edit moves the row to the new code, so the row is loaded by
        // whichever code it should now have.
        const QString code = protectedChanged ? u"HP0800099"_s : u"HP0800001"_s;
        const std::optional<Goods> stored = store.load(code);
        QVERIFY(stored);
        QCOMPARE(stored->bm2, featureCode);
        QCOMPARE(stored->startnu, protectedChanged ? u"8"_s : u"5"_s);
        QCOMPARE(stored->userCode, protectedChanged ? u"U09"_s : u"U01"_s);
        // The edit time comes from the fixed clock installed in init.
        QCOMPARE(stored->editTime, u"2008-03-05 09:30:00"_s);
        // leibID becomes "1" even though the row held 0.
        QCOMPARE(stored->leibID, u"1"_s);
    }

    // The store asks the catalogue's rights itself, as the catalogue's buttons do: add, edit and
    // delete need their flag exactly "Y"; otherwise the call returns the rights refusal and writes
    // nothing, neither the goods nor the log.
    void goodsRightsInTheStore_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag"); // ADP, EDP or DLP
        QTest::addColumn<QString>("value");
        for (const QString &engine : test::testEngines()) {
            for (const QString &flag : {u"ADP"_s, u"EDP"_s, u"DLP"_s}) {
                // Each of the three flags is tried as N, empty and Y: nine rows per engine.
                for (const QString &value : {u"N"_s, u""_s, u"Y"_s})
                    QTest::addRow("%s %s=%s", qPrintable(engine), qPrintable(flag),
                                  value.isEmpty() ? "empty" : qPrintable(value))
                        << engine << flag << value;
            }
        }
    }
    void goodsRightsInTheStore()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        QFETCH(QString, value);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"U01"_s, u"旧名称"_s);
        db.exec(mayChangeRow, {u"U01"_s, u"2000"_s});
        // The flag name is placed into the SQL text; it only ever comes from the fixed list above.
        // The other two flags stay 'Y' from mayChangeRow.
        db.exec(u"UPDATE wwl_user1 SET "_s + flag + u" = ? WHERE bm = ? AND F_ID = ?"_s,
                {value, u"U01"_s, u"2000"_s});
        // A snapshot of codes and names, taken before the call and compared after it.
        const QString goods = u"SELECT bm, mcxh FROM wwl_main ORDER BY bm"_s;
        const QList<QVariantList> before = db.rows(goods);

        GoodsStore store(db);
        GoodsCheck check;
        // Each flag is tested by the action it governs: add for ADP, edit for EDP, delete for DLP.
        if (flag == u"ADP") {
            check = store.add(complete(u"新货品"_s), GoodsRules::Catalogue, testLog);
        } else if (flag == u"EDP") {
            Goods edited = *store.load(u"HP0800001"_s);
            edited.mcxh = u"新名称"_s;
            check = store.update(edited, u"HP0800001"_s, GoodsRules::Catalogue, testLog);
        } else {
            check = store.remove(u"HP0800001"_s, testLog);
        }
        if (value == u"Y") {
            QCOMPARE(check, GoodsCheck::Ok);
            // Any of the three actions changes the snapshot: a new row, a new name, or a row gone.
            QVERIFY(db.rows(goods) != before);
            return;
        }
        // Besides the refusal code, nothing changed, and no log row was written.
        QCOMPARE(check, GoodsCheck::Refused);
        QCOMPARE(GoodsStore::message(check), u"对不起！您没有这个权限,请联系管理员。"_s);
        QCOMPARE(db.rows(goods), before);
        QCOMPARE(count(db, u"wwl_xtrj_log"_s), 0);
    }

    // The category store asks the rights of the categories window (2001): a flag exactly "N" refuses
    // with the window's refusal and writes nothing; an empty flag refuses nothing.
    void categoryRightsInTheStore_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag"); // ADP, EDP or DLP
        QTest::addColumn<QString>("value");
        for (const QString &engine : test::testEngines()) {
            for (const QString &flag : {u"ADP"_s, u"EDP"_s, u"DLP"_s}) {
                // Only N and empty are tried, because here an empty flag allows the action, unlike
                // in the goods store.
                for (const QString &value : {u"N"_s, u""_s})
                    QTest::addRow("%s %s=%s", qPrintable(engine), qPrintable(flag),
                                  value.isEmpty() ? "empty" : qPrintable(value))
                        << engine << flag << value;
            }
        }
    }
    void categoryRightsInTheStore()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        QFETCH(QString, value);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"U01"_s, u"螺丝A"_s, u"原料仓"_s, u"螺丝"_s);
        db.exec(mayChangeRow, {u"U01"_s, u"2001"_s});
        db.exec(u"UPDATE wwl_user1 SET "_s + flag + u" = ? WHERE bm = ? AND F_ID = ?"_s,
                {value, u"U01"_s, u"2001"_s});
        const QString categories = u"SELECT leibid, leibie, ck FROM wwl_leibie ORDER BY leibid"_s;
        const QList<QVariantList> before = db.rows(categories);
        const GoodsLog log{u"中分类"_s, {}, u"保 存 &S"_s};

        CategoryStore store(db);
        CategoryCheck check;
        // Adding a new category in the other warehouse, renaming category 1000, and removing
        // category 1000 each change the snapshot when allowed.
        if (flag == u"ADP")
            check = store.add(u"外壳"_s, u"成品仓"_s, log);
        else if (flag == u"EDP")
            check = store.update(1000, u"螺钉"_s, u"原料仓"_s, log);
        else
            check = store.remove(1000, log);
        // Anything other than exactly "N" counts as allowed.
        if (value != u"N") {
            QCOMPARE(check, CategoryCheck::Ok);
            QVERIFY(db.rows(categories) != before);
            return;
        }
        QCOMPARE(check, CategoryCheck::Refused);
        QCOMPARE(CategoryStore::message(check), u"对不起！您没这个权限。请联系管理员。"_s);
        QCOMPARE(db.rows(categories), before);
        QCOMPARE(count(db, u"wwl_main"_s), 1);
        QCOMPARE(count(db, u"wwl_xtrj_log"_s), 0);
    }

    // Deleting a category deletes the goods of its warehouse and name with it, in one transaction.
    void categoryDeleteCascade_data() { test::addEngineRows(); }
    void categoryDeleteCascade()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillPlaces(home.db());
        // The first two rows match category 1000's name and warehouse. The third has another
        // category in the same warehouse and is kept.
        insertGoods(home.db(), u"HP0800001"_s, u"U01"_s, u"a"_s, u"原料仓"_s, u"螺丝"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"U01"_s, u"b"_s, u"原料仓"_s, u"螺丝"_s);
        insertGoods(home.db(), u"HP0800003"_s, u"U01"_s, u"c"_s, u"原料仓"_s, u"电阻"_s);
        // The same category name in another warehouse is not this category.
        insertGoods(home.db(), u"HP0800004"_s, u"U01"_s, u"d"_s, u"成品仓"_s, u"螺丝"_s);
        home.db().exec(mayChangeRow, {u"U01"_s, u"2001"_s});

        // removed receives the number of goods deleted with the category: rows 1 and 2, so 2.
        int removed = 0;
        QCOMPARE(CategoryStore(home.db()).remove(1000, {u"中分类"_s, {}, u"删 除 &D"_s}, &removed),
                 CategoryCheck::Ok);
        QCOMPARE(removed, 2);
        QCOMPARE(count(home.db(), u"wwl_leibie WHERE leibid = 1000"_s), 0);
        // allGoods lists every remaining row, in code order here.
        QCOMPARE(codesOf(home.db(), GoodsSearch(GoodsColumns::catalogue(), home.db().engine()).allGoods()),
                 (QStringList{u"HP0800003"_s, u"HP0800004"_s}));
        // The category's log row stores the category name in jhbh, where goods log rows store the
        // goods code.
        QCOMPARE(count(home.db(), u"wwl_xtrj_log WHERE jl = ? AND jhbh = ?"_s, {u"删 除 &D"_s, u"螺丝"_s}),
                 1);
    }

    // When the category cannot be deleted, its goods stay too.
    void categoryDeleteRollsBack_data() { test::addEngineRows(); }
    void categoryDeleteRollsBack()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"U01"_s);
        db.exec(mayChangeRow, {u"U01"_s, u"2001"_s});
        // A trigger makes every delete from wwl_leibie fail. PostgreSQL needs a plpgsql function
        // behind the trigger, while SQLite raises inline with RAISE(ABORT).
        if (db.engine() == db::Engine::Postgres) {
            db.exec(u"CREATE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN RAISE EXCEPTION ''category kept''; END'"_s);
            db.exec(u"CREATE TRIGGER keep_category BEFORE DELETE ON wwl_leibie "
                    "FOR EACH ROW EXECUTE FUNCTION refuse_delete()"_s);
        } else {
            db.exec(u"CREATE TRIGGER keep_category BEFORE DELETE ON wwl_leibie "
                    "BEGIN SELECT RAISE(ABORT, 'category kept'); END"_s);
        }
        // The failure reaches the caller as db::DbError instead of a check code.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 CategoryStore(db).remove(1000, {u"中分类"_s, {}, u"删 除 &D"_s}));
        // Depth 0 means the store's transaction was closed on the error, not left open.
        QCOMPARE(db.transactionDepth(), 0);
        // The goods row is still there, so no deletion of goods outlived the failed category
        // delete.
        QCOMPARE(count(db, u"wwl_main WHERE bm = 'HP0800001'"_s), 1);
        QCOMPARE(count(db, u"wwl_leibie WHERE leibid = 1000"_s), 1);
    }

    // Category names are unique over all warehouses, also when renaming; a new one gets the next identity.
    void categorySave_data()
    {
        QTest::addColumn<QString>("engine");
        // A nonzero id updates that category; 0 adds a new one.
        QTest::addColumn<int>("id"); // 0 adds
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("expected");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s new", e.constData())
                << engine << 0 << u"外壳"_s << u"成品仓"_s << int(CategoryCheck::Ok);
            // The name already exists under the other warehouse, and names must be unique over all
            // warehouses.
            QTest::addRow("%s name of another warehouse", e.constData())
                << engine << 0 << u"螺丝"_s << u"成品仓"_s << int(CategoryCheck::NameTaken);
            // An empty warehouse is refused before the name is looked at.
            QTest::addRow("%s no warehouse", e.constData())
                << engine << 0 << u"外壳"_s << QString() << int(CategoryCheck::Empty);
            // Category 1002 would take the name of 1001, which is refused on renaming as on
            // adding.
            QTest::addRow("%s renamed to a taken name", e.constData())
                << engine << 1002 << u"电阻"_s << u"成品仓"_s << int(CategoryCheck::NameTaken);
            // Category 1002 keeps its own name but moves warehouse; its own name does not count as
            // taken.
            QTest::addRow("%s moved", e.constData())
                << engine << 1002 << u"整机"_s << u"原料仓"_s << int(CategoryCheck::Ok);
        }
    }
    void categorySave()
    {
        QFETCH(QString, engine);
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, warehouse);
        QFETCH(int, expected);
        test::TestHome home(engine);
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"U01"_s, u"整机A"_s, u"成品仓"_s, u"整机"_s);
        home.db().exec(mayChangeRow, {u"U01"_s, u"2001"_s});
        CategoryStore store(home.db());
        const GoodsLog log{u"中分类"_s, {}, u"保 存 &S"_s};
        int made = 0;
        // made receives the identity of a new category; an update leaves it at 0.
        const CategoryCheck check =
            id ? store.update(id, name, warehouse, log) : store.add(name, warehouse, log, &made);
        QCOMPARE(int(check), expected);
        if (check != CategoryCheck::Ok) {
            // A refusal leaves the three seeded categories and adds none.
            QCOMPARE(count(home.db(), u"wwl_leibie"_s), 3);
            return;
        }
        const int key = id ? id : made;
        // A new category gets 1003, one past the highest seeded id, 1002.
        QCOMPARE(key, id ? id : 1003);
        // list() must hold the saved id, name and warehouse together as one entry.
        QVERIFY(store.list().contains(Category{key, name, warehouse}));
        // Goods keep the warehouse they name.
        QCOMPARE(count(home.db(), u"wwl_main WHERE ck = ?"_s, {u"成品仓"_s}), 1);
    }

    // The tree: the root text, the warehouses in table order, under each its categories newest first.
    void tree_data() { test::addEngineRows(); }
    void tree()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        CategoryStore store(home.db());
        // With no row in Wwl_huocang yet, the root text falls back to
        // CategoryStore::defaultRootText.
        QCOMPARE(store.tree().rootText, QString::fromUtf16(CategoryStore::defaultRootText));
        fillPlaces(home.db());
        const CatalogueTree tree = store.tree();
        QCOMPARE(tree.rootText, u"全部仓库"_s);
        // Two warehouses, in the order fillPlaces inserted them.
        QCOMPARE(tree.warehouses.size(), 2);
        QCOMPARE(tree.warehouses.at(0).name, u"原料仓"_s);
        // Category 1001 comes before 1000, newest first; the other warehouse holds only 1002.
        QCOMPARE(tree.warehouses.at(0).categories, (QStringList{u"电阻"_s, u"螺丝"_s}));
        QCOMPARE(tree.warehouses.at(1).categories, (QStringList{u"整机"_s}));
    }

    // The searches of both panels: fixed operators, bound text, "%" "_" and quotes taken literally.
    void search_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<gridtools::FilterCondition::Operator>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        using C = gridtools::FilterCondition;
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            // Only HP0800002's name holds a percent sign, so "%" is matched as a character, not as
            // a wildcard.
            QTest::addRow("%s percent literally", e.constData())
                << engine << u"mcxh"_s << C::Contains << u"%"_s << QStringList{u"HP0800002"_s};
            // A lone quote is bound as text and finds the one name with an apostrophe.
            QTest::addRow("%s quote literally", e.constData())
                << engine << u"mcxh"_s << C::Contains << u"'"_s << QStringList{u"HP0800001"_s};
            // "_" matches only A_B and not AxB, so the underscore is not a one-character wildcard.
            QTest::addRow("%s underscore literally", e.constData())
                << engine << u"gg"_s << C::Contains << u"_"_s << QStringList{u"HP0800004"_s};
            // "ax" matches AxB and not A_B, so letter case is ignored.
            QTest::addRow("%s starts, letter case ignored", e.constData())
                << engine << u"gg"_s << C::StartsWith << u"ax"_s << QStringList{u"HP0800005"_s};
            QTest::addRow("%s ends with", e.constData()) << engine << u"mcxh"_s << C::EndsWith << u"棉"_s
                                                         << QStringList{u"HP0800002"_s, u"HP0800003"_s};
            QTest::addRow("%s not ends with", e.constData())
                << engine << u"mcxh"_s << C::NotEndsWith << u"棉"_s
                << QStringList{u"HP0800001"_s, u"HP0800004"_s, u"HP0800005"_s};
            // Rows with an empty or null remark are counted as not containing the text: rows 2 to
            // 5.
            QTest::addRow("%s not containing, empty cells too", e.constData())
                << engine << u"bz"_s << C::NotContains << u"急"_s
                << QStringList{u"HP0800002"_s, u"HP0800003"_s, u"HP0800004"_s, u"HP0800005"_s};
            QTest::addRow("%s equal", e.constData())
                << engine << u"mcxh"_s << C::Equal << u"100棉"_s << QStringList{u"HP0800003"_s};
            // Compared as numbers: 7.5 and 12 are greater than 5, and the null row 5 matches
            // neither this nor the next case.
            QTest::addRow("%s number greater", e.constData())
                << engine << u"startnu"_s << C::Greater << u"5"_s
                << QStringList{u"HP0800003"_s, u"HP0800004"_s};
            QTest::addRow("%s number at most", e.constData())
                << engine << u"startnu"_s << C::LessOrEqual << u"5"_s
                << QStringList{u"HP0800001"_s, u"HP0800002"_s};
            // Text typed for a number column still gives a query (the test asserts it), but that
            // query finds no rows.
            QTest::addRow("%s number column, text typed", e.constData())
                << engine << u"startnu"_s << C::Equal << u"abc"_s << QStringList{};
            // StartsWith on a date works on its yyyy-MM-dd text, so "2008-02" finds the February
            // row.
            QTest::addRow("%s date as shown", e.constData())
                << engine << u"dtime"_s << C::StartsWith << u"2008-02"_s << QStringList{u"HP0800005"_s};
            // "2008-1-31" is read as a date, and only 2008-02-01 lies after it.
            QTest::addRow("%s date compared as a date", e.constData())
                << engine << u"dtime"_s << C::Greater << u"2008-1-31"_s << QStringList{u"HP0800005"_s};
            // For a comparison, "2008-02" is not a whole date, so nothing matches.
            QTest::addRow("%s date not a date", e.constData())
                << engine << u"dtime"_s << C::Less << u"2008-02"_s << QStringList{};
            // SQL-shaped text is compared as one literal value and matches no name.
            QTest::addRow("%s injection is just text", e.constData())
                << engine << u"mcxh"_s << C::Equal << u"x' OR '1'='1"_s << QStringList{};
            // Full-width "７．５" is read as 7.5 and finds row 3.
            QTest::addRow("%s number typed full-width", e.constData())
                << engine << u"startnu"_s << C::Equal << u"７．５"_s << QStringList{u"HP0800003"_s};
            // A NUL pasted into the box cuts no pattern short and breaks no statement.
            QTest::addRow("%s NUL in a pattern", e.constData())
                << engine << u"mcxh"_s << C::Contains << u"O'\0Neil"_s << QStringList{u"HP0800001"_s};
            // The rows expect the NUL to be dropped: "\0" + "100" starts rows 2 and 3, and
            // "100\0棉" equals row 3's name.
            QTest::addRow("%s NUL at the start", e.constData())
                << engine << u"mcxh"_s << C::StartsWith << QString(QChar(u'\0')) + u"100"_s
                << QStringList{u"HP0800002"_s, u"HP0800003"_s};
            QTest::addRow("%s NUL in a comparison", e.constData())
                << engine << u"mcxh"_s << C::Equal << u"100\0棉"_s << QStringList{u"HP0800003"_s};
        }
    }
    void search()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(gridtools::FilterCondition::Operator, condition);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // The rows carry raw UTF-16 literals. A null remark becomes SQL NULL, and row 5's startnu
        // is a null QVariant.
        const struct {
            const char16_t *bm, *mcxh, *gg, *bz;
            QVariant startnu;
            const char16_t *dtime;
        } rows[] = {
            {u"HP0800001", u"O'Neil螺丝", u"M3", u"急用", 1, u"2008-01-02"},
            {u"HP0800002", u"100%棉", u"M4", nullptr, 5, u"2008-01-03"},
            {u"HP0800003", u"100棉", u"M5", nullptr, 7.5, u"2008-01-04"},
            {u"HP0800004", u"外壳", u"A_B", nullptr, 12, u"2008-01-05"},
            {u"HP0800005", u"面板", u"AxB", nullptr, QVariant(), u"2008-02-01"},
        };
        // Rows are inserted directly, without warehouse or category, since searching needs
        // neither; the date is bound as a QDate.
        for (const auto &r : rows)
            db.exec(u"INSERT INTO wwl_main (bm, mcxh, gg, bz, startnu, dtime) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {QString::fromUtf16(r.bm), QString::fromUtf16(r.mcxh), QString::fromUtf16(r.gg),
                     r.bz ? QVariant(QString::fromUtf16(r.bz)) : QVariant(), r.startnu,
                     QDate::fromString(QString::fromUtf16(r.dtime), u"yyyy-MM-dd")});

        GoodsSearch search(GoodsColumns::catalogue(u"0.00"_s, u"0.00"_s), db.engine());
        // conditionalSearch returns an empty optional only for a refused field or text, so this
        // field must be accepted.
        const auto query = search.conditionalSearch(field, condition, text);
        QVERIFY(query);
        QCOMPARE(codesOf(db, *query), expected);
        // The simple search is a contains search, so for Contains rows it must return the same
        // codes.
        if (condition == gridtools::FilterCondition::Contains)
            QCOMPARE(codesOf(db, *search.simpleSearch(field, text)), expected);
    }

    // Only the grid's own columns can be searched.
    void searchRefusesOtherColumns_data()
    {
        QTest::addColumn<QString>("field");
        // "pass" is not a column of the catalogue grid, so it is refused.
        QTest::newRow("not a column of the grid") << u"pass"_s;
        QTest::newRow("sql") << u"bm = bm OR 1"_s;
        QTest::newRow("empty") << QString();
    }
    void searchRefusesOtherColumns()
    {
        QFETCH(QString, field);
        // No database is opened: refusing the field needs only the column list and the engine.
        GoodsSearch search(GoodsColumns::catalogue(), db::Engine::Sqlite);
        QVERIFY(!search.conditionalSearch(field, gridtools::FilterCondition::Equal, u"x"_s));
        QVERIFY(!search.simpleSearch(field, u"x"_s));
    }

    // A search text of more than 200 characters is refused with a message; a NUL does not count.
    void searchTextHasALimit()
    {
        GoodsSearch search(GoodsColumns::catalogue(), db::Engine::Sqlite);
        // A text of exactly maxTextLength characters, the longest accepted.
        const QString longest(gridtools::FilterCondition::maxTextLength, u'螺');
        QVERIFY(gridtools::FilterCondition::textRefusal(longest).isEmpty());
        // Adding a NUL gives one character more than the limit, yet the text is still accepted,
        // because NUL is not counted.
        QVERIFY(gridtools::FilterCondition::textRefusal(longest + u"\0"_s).isEmpty());
        QVERIFY(search.simpleSearch(u"mcxh"_s, longest));
        // One real character over the limit brings the refusal message.
        const QString tooLong = longest + u"丝"_s;
        QCOMPARE(gridtools::FilterCondition::textRefusal(tooLong),
                 u"查询内容太长：最多 200 个字符，请缩短后再查询。"_s);
        // Both kinds of search return no query for the long text.
        QVERIFY(!search.simpleSearch(u"mcxh"_s, tooLong));
        QVERIFY(!search.conditionalSearch(u"mcxh"_s, gridtools::FilterCondition::Equal, tooLong));
    }

    // The catalogue opens with its first 50 rows and searches show at most 50; all goods show every
    // row; a tree node shows the goods of a category or a warehouse of its name.
    void rowLimits_data() { test::addEngineRows(); }
    void rowLimits()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        {
            db::Transaction t(db);
            // 70 rows, HP0800001 to HP0800070. The first 60 are in one warehouse and the last 10
            // in the other. Odd rows are filed under 螺丝 and even rows under a category named like
            // the second warehouse.
            for (int i = 1; i <= 70; ++i)
                insertGoods(db, u"HP08%1"_s.arg(i, 5, 10, QChar(u'0')), u"U01"_s, u"货品%1"_s.arg(i),
                            i <= 60 ? u"原料仓"_s : u"成品仓"_s, i % 2 ? u"螺丝"_s : u"成品仓"_s);
            t.commit();
        }
        GoodsSearch search(GoodsColumns::catalogue(), db.engine());
        const QStringList first = codesOf(db, search.firstGoods());
        // firstGoods stops at GoodsSearch::firstRows, starting from the lowest code.
        QCOMPARE(first.size(), GoodsSearch::firstRows);
        QCOMPARE(first.first(), u"HP0800001"_s);
        QCOMPARE(codesOf(db, search.allGoods()).size(), 70);
        // The name search matches all 70 rows but is cut to firstRows as well.
        QCOMPARE(codesOf(db, *search.simpleSearch(u"mcxh"_s, u"货品"_s)).size(), GoodsSearch::firstRows);
        // A category named like a warehouse shows the goods of both: the 30 even rows up to 60 filed
        // under it, and the ten rows of the warehouse.
        QCOMPARE(codesOf(db, search.goodsOf(u"成品仓"_s)).size(), 30 + 10);
        // The window's own limit holds in every way of showing.
        search.setBase({u"ck = ?"_s, {u"成品仓"_s}});
        // With the base limited to one warehouse, firstGoods shows only that warehouse's 10 rows.
        QCOMPARE(codesOf(db, search.firstGoods()).size(), 10);
    }

    // The batch update binds its value and sets only a column of the catalogue.
    void batchUpdate_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<BatchResult>("expected");
        QTest::addColumn<QString>("check"); // column read back from both marked rows
        QTest::addColumn<QString>("stored");
        const QStringList two{u"HP0800001"_s, u"HP0800002"_s};
        // Text shaped like SQL, which the text row must store verbatim.
        const QString sql = u"x'); DELETE FROM wwl_main; --"_s;
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s text bound", e.constData())
                << engine << admin << u"bz"_s << sql << two << BatchResult::Updated << u"bz"_s << sql;
            // The field is named in lower case, but it is read back as DepotUp.
            QTest::addRow("%s number", e.constData()) << engine << admin << u"depotup"_s << u"12.5"_s << two
                                                      << BatchResult::Updated << u"DepotUp"_s << u"12.5"_s;
            // Every row has OutPrice 1 (set in the test body), so a receipt price of 3 renews
            // Price to (3 + 1) / 2 = 2.
            QTest::addRow("%s receipt price renews average", e.constData())
                << engine << admin << u"inprice"_s << u"3"_s << two << BatchResult::Updated << u"Price"_s
                << u"2"_s;
            // Each refused number leaves DepotUp empty on both marked rows.
            QTest::addRow("%s number column, text", e.constData())
                << engine << admin << u"depotup"_s << u"abc"_s << two << BatchResult::NotANumber
                << u"DepotUp"_s << QString();
            QTest::addRow("%s number column, NaN", e.constData())
                << engine << admin << u"depotup"_s << u"NaN"_s << two << BatchResult::NotANumber
                << u"DepotUp"_s << QString();
            QTest::addRow("%s number column, 24 digits", e.constData())
                << engine << admin << u"depotup"_s << u"123456789012345678901234"_s << two
                << BatchResult::NotANumber << u"DepotUp"_s << QString();
            // Full-width "１２" is read as 12, and "12.5" is stored.
            QTest::addRow("%s number column, full-width", e.constData())
                << engine << admin << u"depotup"_s << u"１２.５"_s << two << BatchResult::Updated
                << u"DepotUp"_s << u"12.5"_s;
            // The code column itself is not settable; bm2 is read back to show the rows were not
            // touched.
            QTest::addRow("%s the code", e.constData()) << engine << admin << u"bm"_s << u"HP1"_s << two
                                                        << BatchResult::NotAllowed << u"bm2"_s << QString();
            // A field that is not a single catalogue column name is refused, not put into the
            // statement.
            QTest::addRow("%s not a column", e.constData())
                << engine << admin << u"bz = 'a', mcxh"_s << u"b"_s << two << BatchResult::NotAllowed
                << u"bz"_s << QString();
            QTest::addRow("%s creation time", e.constData())
                << engine << admin << u"dtime"_s << u"2001-01-01"_s << two << BatchResult::NotAllowed
                << u"bz"_s << QString();
            // A value of only blanks counts as empty.
            QTest::addRow("%s empty value", e.constData())
                << engine << admin << u"bz"_s << u" "_s << two << BatchResult::Empty << u"bz"_s << QString();
            // Giving two rows the same feature code would duplicate it, so the whole update is
            // refused.
            QTest::addRow("%s one feature code for two", e.constData())
                << engine << admin << u"bm2"_s << u"F1"_s << two << BatchResult::FeatureCodeTaken << u"bm2"_s
                << QString();
            // Batch updates need the administrator; U01 is refused.
            QTest::addRow("%s not the administrator", e.constData())
                << engine << u"U01"_s << u"bz"_s << u"a"_s << two << BatchResult::NotAdministrator << u"bz"_s
                << QString();
        }
    }
    void batchUpdate()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, codes);
        QFETCH(BatchResult, expected);
        QFETCH(QString, check);
        QFETCH(QString, stored);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Three rows, of which only two are marked; the third shows the update stays within the
        // marked codes.
        for (const QString &code : {u"HP0800001"_s, u"HP0800002"_s, u"HP0800003"_s})
            insertGoods(db, code, u"U01"_s);
        // A shared outgoing price, so the receipt price row has a known average.
        db.exec(u"UPDATE wwl_main SET OutPrice = 1"_s);
        logInAs(user, u"张三"_s, u"2008-03-05"_s);

        GoodsBatchUpdate update(db, codes);
        QCOMPARE(update.setColumn(field, value), expected);
        // A refused number names its column.
        QCOMPARE(update.refusal().startsWith(u"库存上限 "_s), expected == BatchResult::NotANumber);
        // rowsChanged counts the marked rows on success and is 0 on any refusal.
        QCOMPARE(update.rowsChanged(), expected == BatchResult::Updated ? codes.size() : 0);
        // The bound SQL-shaped value deleted no rows.
        QCOMPARE(count(db, u"wwl_main"_s), 3);
        for (const QString &code : codes)
            QCOMPARE(
                db::valueText(db.scalar(u"SELECT "_s + check + u" FROM wwl_main WHERE bm = ?"_s, {code})),
                stored);
        // The row not marked keeps its values.
        QCOMPARE(db::valueText(db.scalar(u"SELECT "_s + check + u" FROM wwl_main WHERE bm = 'HP0800003'"_s)),
                 QString());
    }

    void batchPlace_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("abcClass");
        QTest::addColumn<BatchResult>("expected");
        for (const QString &engine : test::testEngines()) {
            // Warehouse, category and class all given.
            QTest::addRow("%s all three", qPrintable(engine)) << engine << u"C"_s << BatchResult::Updated;
            // A missing class makes the whole placement refuse.
            QTest::addRow("%s class missing", qPrintable(engine))
                << engine << QString() << BatchResult::Empty;
        }
    }
    void batchPlace()
    {
        QFETCH(QString, engine);
        QFETCH(QString, abcClass);
        QFETCH(BatchResult, expected);
        test::TestHome home(engine);
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"U01"_s);
        // The administrator is logged in, so the batch's own rights do not stop the placement.
        logInAs(admin, u"张三"_s, u"2008-03-05"_s);
        GoodsBatchUpdate update(home.db(), {u"HP0800001"_s});
        QCOMPARE(update.setPlace(u"成品仓"_s, u"整机"_s, abcClass), expected);
        // note gives the user's text for a result: one for success and one for empty input.
        QCOMPARE(GoodsBatchUpdate::note(expected), expected == BatchResult::Updated
                                                       ? u"温馨提示：数据更新成功,请刷新数据即可显示."_s
                                                       : u"温馨提示：以上内容不能为空,无发更新数据."_s);
        const bool updated = expected == BatchResult::Updated;
        QCOMPARE(count(home.db(), u"wwl_main WHERE ck = ? AND leibie = ? AND lb = ?"_s,
                       {u"成品仓"_s, u"整机"_s, u"C"_s}),
                 updated ? 1 : 0);
    }

    // Approval: off unless switched on; then SHP "Y" approves the marked rows, noting when and by whom.
    void approval_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<QString>("audit");
        QTest::addColumn<bool>("approves");
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s switched off", e.constData()) << engine << false << u"Y"_s << false;
            QTest::addRow("%s switched on", e.constData()) << engine << true << u"Y"_s << true;
            QTest::addRow("%s no audit right", e.constData()) << engine << true << u"N"_s << false;
        }
    }
    void approval()
    {
        QFETCH(QString, engine);
        QFETCH(bool, switchedOn);
        QFETCH(QString, audit);
        QFETCH(bool, approves);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Every row expects approval off at its start, so switching it on in one row must not
        // carry over to the next.
        QVERIFY(!GoodsApproval::switchedOn());
        GoodsApproval::setSwitchedOn(switchedOn);
        // U01 can add goods, and SHP, the audit right, comes from the data row.
        db.exec(u"INSERT INTO wwl_user1 (bm, F_ID, ADP, SHP) VALUES (?, ?, 'Y', ?)"_s,
                {u"U01"_s, u"2000"_s, audit});
        fillPlaces(db);
        // Added with approval, goods wait for it while approval is switched on.
        Goods g = complete();
        // The approval rules require an opening quantity, and "0" is accepted.
        g.startnu = u"0"_s;
        QString code;
        QCOMPARE(GoodsStore(db).add(g, GoodsRules::Approval, testLog, &code), GoodsCheck::Ok);
        // While approval is on, new goods are stored unapproved ("N"); while it is off, they are
        // approved at once.
        QCOMPARE(GoodsStore(db).load(code)->approval, switchedOn ? u"N"_s : u"Y"_s);
        // Forced to 'N' in every case, so setApproved always has a row to approve.
        db.exec(u"UPDATE wwl_main SET HPZTai = 'N' WHERE bm = ?"_s, {code});

        // setApproved returns the number of rows it approved: 1 only when approval is on and SHP
        // is "Y".
        QCOMPARE(GoodsApproval::setApproved(db, {code}, true), approves ? 1 : 0);
        GoodsSearch search(GoodsColumns::withApproval(), db.engine(), GoodsApproval::newestFirst());
        // The approval date is the clock's day, so a range of that one day finds the row.
        const QStringList approved = codesOf(
            db, search.filtered(GoodsApproval::approvedBetween(QDate(2008, 3, 5), QDate(2008, 3, 5))));
        QCOMPARE(approved, approves ? QStringList{code} : QStringList{});
        QCOMPARE(codesOf(db, search.filtered(GoodsApproval::unapproved())),
                 approves ? QStringList{} : QStringList{code});
        // The approver column receives the logged-in user's name from logInAs, not the user code.
        if (approves)
            QCOMPARE(db.scalar(u"SELECT HPShenHeRen FROM wwl_main WHERE bm = ?"_s, {code}).toString(),
                     u"张三"_s);
    }

    // The substitute picker offers approved goods newest first; the stocktaking list audited sheets.
    void pickLists_data() { test::addEngineRows(); }
    void pickLists()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        insertGoods(db, u"HP0800001"_s, u"U01"_s, u"旧螺丝"_s);
        insertGoods(db, u"HP0800002"_s, u"U01"_s, u"新螺丝"_s);
        insertGoods(db, u"HP0800003"_s, u"U01"_s, u"未审螺丝"_s);
        // Row 1 is older than rows 2 and 3, which fixes the newest-first order of the substitutes.
        db.exec(u"UPDATE wwl_main SET dtime = ? WHERE bm = 'HP0800001'"_s, {QDate(2008, 1, 1)});
        db.exec(u"UPDATE wwl_main SET dtime = ? WHERE bm <> 'HP0800001'"_s, {QDate(2008, 2, 1)});
        // Row 3 is unapproved and must not be offered.
        db.exec(u"UPDATE wwl_main SET HPZTai = 'N' WHERE bm = 'HP0800003'"_s);
        // Three sheets, all counted by 李四; sheet 2 has state 'N' and the others 'Y'.
        for (const QString &sheet : {u"PD08030001"_s, u"PD08030002"_s, u"PD08030003"_s})
            db.exec(u"INSERT INTO wwl_pdzy_top (pddh, pdr, zt) VALUES (?, ?, ?)"_s,
                    {sheet, u"李四"_s, sheet.endsWith(u'2') ? u"N"_s : u"Y"_s});

        const PickList substitutes = PickList::substitutes();
        // Only approved goods, newest dtime first: 2 (February) before 1 (January).
        QCOMPARE(codesOf(db, substitutes.query({}, {}, db.engine())),
                 (QStringList{u"HP0800002"_s, u"HP0800001"_s}));
        // A name search within the approved goods finds only the old row.
        QCOMPARE(codesOf(db, substitutes.query(u"mcxh"_s, u"旧"_s, db.engine())),
                 QStringList{u"HP0800001"_s});

        const PickList sheets = PickList::stocktakingSheets();
        // A search on the counter matches all three sheets, whatever their state, with the highest
        // sheet number first.
        gridtools::SqlTableSource source(db, sheets.query(u"pdr"_s, u"李"_s, db.engine()));
        // A search finds the sheets of every audit state; the list offered at first only audited ones.
        QCOMPARE(source.totalRows(), 3);
        QCOMPARE(source.text(0, 0), u"PD08030003"_s);
        QCOMPARE(source.text(1, 0), u"PD08030002"_s);
        QCOMPARE(source.text(2, 0), u"PD08030001"_s);
        // With no search, only sheets in state 'Y' are offered: 3 and then 1.
        gridtools::SqlTableSource offered(db, sheets.query({}, {}, db.engine()));
        QCOMPARE(offered.totalRows(), 2);
        QCOMPARE(offered.text(0, 0), u"PD08030003"_s);
        QCOMPARE(offered.text(1, 0), u"PD08030001"_s);
    }

private:
    // Starts with an empty time; init sets the real test time before each row and installs the
    // clock.
    FixedClock m_clock{QDateTime()};
};

// QTEST_MAIN builds the application object and runs every slot, and the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(tst_Goods)
#include "tst_goods.moc"
