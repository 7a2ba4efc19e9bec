/*
 * Checks the grid filter conditions: the short-circuit order in which linked conditions are
 * evaluated, single operators on each column kind, the ';'-separated text form and display lines,
 * and that the SQL from toSql selects exactly the rows acceptsRow accepts in memory, for each test
 * engine and for both readings. The helpers build one ten-row table whose columns match
 * tableColumns, then read it back with selectList so column indices line up. acceptedBySql and
 * acceptedInMemory both return ids in ascending order, so their lists compare directly.
 * compareEveryOperator crosses every operator with a fixed set of awkward values per column.
 */
#include "core/gridtools/FilterCondition.h"
#include "database/SchemaDef.h"
#include "support/TestHome.h"

#include <QTest>

using namespace Qt::StringLiterals;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::FilterCondition;
using zivo::gridtools::FilterConditions;
using zivo::gridtools::GridColumn;
using zivo::test::TestHome;

namespace {

// Builds one condition with link, field, operator and value set; every other member is left as a
// default-constructed FilterCondition has it.
FilterCondition condition(FilterCondition::Link link, const QString &field, FilterCondition::Operator op,
                          const QString &value)
{
    FilterCondition c;
    c.link = link;
    c.field = field;
    c.op = op;
    c.value = value;
    return c;
}

// The table both sides read: one column of each kind.
const QList<GridColumn> &tableColumns()
{
    // Order matters: it matches the INSERT column list and selectList, so index c in the
    // acceptsRow callbacks is the position in a row read back. flag is a Bool grid column but is
    // stored as text holding "Y" or "N".
    static const QList<GridColumn> columns{
        {u"id"_s, u"编号"_s, ColumnKind::Integer},  {u"name"_s, u"名称"_s, ColumnKind::Text},
        {u"qty"_s, u"数量"_s, ColumnKind::Integer}, {u"price"_s, u"单价"_s, ColumnKind::Number},
        {u"rq"_s, u"日期"_s, ColumnKind::Date},     {u"stamp"_s, u"时间"_s, ColumnKind::Stamp},
        {u"flag"_s, u"审核"_s, ColumnKind::Bool},
    };
    return columns;
}

// Creates grid_filter_t with the dialect's type for each column and fills ten rows chosen as edge
// cases: letter-case pairs (螺丝M3 and 螺丝m3, ABC and abc), blanks around a name, LIKE wildcards
// (%_), glob characters, a backslash, negative and zero quantities, and row 9 with every field but
// id empty.
void createTable(zivo::db::Database &db)
{
    using zivo::db::ColumnType;
    const auto &d = db.dialect();
    db.exec(u"CREATE TABLE grid_filter_t (id "_s + d.columnType(ColumnType::Integer) + u", name "_s +
            d.columnType(ColumnType::Text) + u", qty "_s + d.columnType(ColumnType::Integer) + u", price "_s +
            d.columnType(ColumnType::Number) + u", rq "_s + d.columnType(ColumnType::Date) + u", stamp "_s +
            d.columnType(ColumnType::Stamp) + u", flag "_s + d.columnType(ColumnType::Text) + u")"_s);
    // A default QVariant is null, so it binds SQL NULL for row 9.
    const QVariant null;
    const QList<QVariantList> rows{
        {1, u"螺丝M3"_s, 10, 2.5, u"2024-03-05"_s, u"2024-03-05 08:00:00"_s, u"Y"_s},
        {2, u"螺丝m3"_s, 9, 10.0, u"2024-03-06"_s, u"2024-03-06 17:30:00"_s, u"N"_s},
        {3, u"  垫片  "_s, 100, 0.125, u"2023-12-31"_s, u"2023-12-31 23:59:59"_s, u"Y"_s},
        {4, u"50%_off"_s, -3, 1234.5, u"2024-01-01"_s, u"2024-01-01 00:00:00"_s, u"N"_s},
        {5, u"5000off"_s, 0, 99.0, u"2024-02-29"_s, u"2024-02-29 12:00:00"_s, u"Y"_s},
        {6, u"a*b?[c]"_s, 7, 7.75, u"2024-03-05"_s, u"2024-03-05 23:00:00"_s, u"N"_s},
        {7, u"ABC"_s, 12, 12.0, u"2022-06-15"_s, u"2022-06-15 06:15:00"_s, u"Y"_s},
        {8, u"abc"_s, 12, 9.5, u"2024-03-04"_s, u"2024-03-04 09:00:00"_s, u"N"_s},
        {9, null, null, null, null, null, null},
        {10, u"back\\slash"_s, 3, 0.5, u"2024-03-05"_s, u"2024-03-05 00:00:00"_s, u"Y"_s},
    };
    for (QVariantList row : rows) {
        // On Postgres a non-null date string is bound as a QDate instead of text. The loop takes
        // each row by value, so only the bound copy changes and rows stays as declared.
        if (db.engine() == zivo::db::Engine::Postgres && !row.at(4).isNull())
            row[4] = QDate::fromString(row.at(4).toString(), u"yyyy-MM-dd");
        db.exec(
            u"INSERT INTO grid_filter_t (id, name, qty, price, rq, stamp, flag) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            row);
    }
}

// Joins the fields in tableColumns order, for example "id, name, qty, price, rq, stamp, flag", so
// a row read with it indexes the same way as tableColumns.
QString selectList()
{
    QStringList names;
    for (const GridColumn &c : tableColumns())
        names << c.field;
    return names.join(u", "_s);
}

// Ids of the rows the conditions accept, tested in memory on the rows as read.
QList<int> acceptedInMemory(const QList<QVariantList> &rows, const FilterConditions &conditions,
                            FilterCondition::Reading reading = FilterCondition::Reading::Filter)
{
    QList<int> ids;
    for (const QVariantList &row : rows) {
        // acceptsRow gets two views of a cell: the raw value, and its text through fieldText for
        // that column. The id at index 0 is collected when the row is accepted.
        const bool ok = FilterCondition::acceptsRow(
            conditions, tableColumns(), [&](int c) { return row.at(c); },
            [&](int c) { return zivo::gridtools::fieldText(tableColumns().at(c), row.at(c)); }, reading);
        if (ok)
            ids << row.at(0).toInt();
    }
    return ids;
}

QList<int> acceptedBySql(zivo::db::Database &db, const FilterConditions &conditions,
                         FilterCondition::Reading reading = FilterCondition::Reading::Filter)
{
    // toSql yields SQL text plus the values for its placeholders. An empty result leaves out
    // WHERE, so every row is selected, which matches an empty condition list accepting everything.
    const auto where = FilterCondition::toSql(conditions, tableColumns(), db.engine(), reading);
    QList<int> ids;
    // ORDER BY id keeps the ids in the same ascending order as the in-memory list.
    const QString sql = u"SELECT id FROM grid_filter_t"_s +
                        (where.isEmpty() ? QString() : u" WHERE "_s + where.sql) + u" ORDER BY id"_s;
    for (const QVariantList &row : db.rows(sql, where.values))
        ids << row.at(0).toInt();
    return ids;
}

// Every operator with every value of its column, in SQL and in memory; the number of conditions
// compared, after a failed QVERIFY2 the ones compared so far.
int compareEveryOperator(zivo::db::Database &db, const QList<QVariantList> &rows,
                         FilterCondition::Reading reading)
{
    // Values are picked to stress conversion: non-numbers ("x", "bad"), decimals and exponents
    // against integers, padded and full-width digits, a lone ".", an empty string, a backslash,
    // LIKE and glob characters. All seven fields are present; a missing field would give an empty
    // list and be skipped. The 36 values times the operators give the number compared.
    const QHash<QString, QStringList> values{
        {u"id"_s, {u"5"_s, u"x"_s, u"4.5"_s}},
        {u"name"_s,
         {u"螺丝"_s, u"m3"_s, u"M3"_s, u"%_"_s, u"a*b"_s, u"[c]"_s, u"垫片"_s, u"abc"_s, u"\\"_s, u""_s}},
        {u"qty"_s, {u"9"_s, u"0"_s, u"-3"_s, u"9.5"_s, u"1e1"_s}},
        {u"price"_s,
         {u"12"_s, u"2.5"_s, u"9"_s, u"0.125"_s, u"."_s, u"10"_s, u" 7.75 "_s, u"1e3"_s, u"-1"_s, u"１２"_s}},
        {u"rq"_s, {u"2024-03-05"_s, u"2024/1/1"_s, u"bad"_s}},
        {u"stamp"_s, {u"2024-03-05"_s, u"2024-03-05 08:00:00"_s, u"00:00"_s}},
        {u"flag"_s, {u"是"_s, u"否"_s}},
    };
    int compared = 0;
    for (const GridColumn &column : tableColumns()) {
        for (const QString &value : values.value(column.field)) {
            // Walks the operator enum as integers from Equal to NotContains, so every operator
            // declared between those two is tried.
            for (int op = FilterCondition::Equal; op <= FilterCondition::NotContains; ++op) {
                const FilterConditions one{
                    condition(FilterCondition::And, column.field, FilterCondition::Operator(op), value)};
                const QList<int> bySql = acceptedBySql(db, one, reading);
                const QList<int> inMemory = acceptedInMemory(rows, one, reading);
                ++compared;
                // QVERIFY2 returns without a value on failure, so it sits in a lambda to fit
                // inside a function returning int. currentTestFailed then stops the loops at the
                // first mismatch, and the message names the failing condition by its text form.
                [&] { QVERIFY2(bySql == inMemory, qPrintable(FilterCondition::toText(one))); }();
                if (QTest::currentTestFailed())
                    return compared;
            }
        }
    }
    return compared;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // links: one character per condition from the second on ("&" 并且, "|" 或者); truths: each
    // condition's result; asked: the conditions the evaluation had to read.
    void evaluation_data()
    {
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("truths");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("asked");
        // The rows pin a strict left-to-right reading without precedence. A false result before an
        // And rejects at once, even if an Or follows. A true result before an Or accepts at once.
        // Otherwise the next condition's result replaces the running one. For example, links "&|"
        // with truths "TFT": A true, so B is read and gives false; the next link is Or, so C is
        // read and gives true; result true, asked "012".
        QTest::newRow("no conditions") << u""_s << u""_s << true << u""_s;
        QTest::newRow("one true") << u""_s << u"T"_s << true << u"0"_s;
        QTest::newRow("one false") << u""_s << u"F"_s << false << u"0"_s;
        QTest::newRow("A false and B, or C true") << u"&|"_s << u"FTT"_s << false << u"0"_s;
        QTest::newRow("A false and B, or C false") << u"&|"_s << u"FFF"_s << false << u"0"_s;
        QTest::newRow("A true and B false, or C true") << u"&|"_s << u"TFT"_s << true << u"012"_s;
        QTest::newRow("A true or B") << u"|"_s << u"TF"_s << true << u"0"_s;
        QTest::newRow("A false or B true") << u"|"_s << u"FT"_s << true << u"01"_s;
        QTest::newRow("A true and B false") << u"&"_s << u"TF"_s << false << u"01"_s;
        QTest::newRow("A and B true, or C false") << u"&|"_s << u"TTF"_s << true << u"01"_s;
        QTest::newRow("A false or B false, and C true") << u"|&"_s << u"FFT"_s << false << u"01"_s;
        QTest::newRow("A false or B true, and C false") << u"|&"_s << u"FTF"_s << false << u"012"_s;
    }
    void evaluation()
    {
        QFETCH(QString, links);
        QFETCH(QString, truths);
        QFETCH(bool, accepted);
        QFETCH(QString, asked);
        FilterConditions conditions;
        for (int i = 0; i < truths.size(); ++i)
            conditions << condition(i > 0 && links.at(i - 1) == u'|' ? FilterCondition::Or
                                                                     : FilterCondition::And,
                                    u"f"_s, FilterCondition::Equal, QString());
        QString read;
        // The callback logs each index it is asked for, so the test checks which conditions were
        // read and in what order, not just the outcome.
        const bool result = FilterCondition::accepts(conditions, [&](int i) {
            read += QString::number(i);
            return truths.at(i) == u'T';
        });
        QCOMPARE(result, accepted);
        QCOMPARE(read, asked);
    }

    void operators_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("fieldValue");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("holds");
        const auto row = [](const char *name, ColumnKind kind, const QVariant &v,
                            FilterCondition::Operator op, const QString &value, bool holds) {
            QTest::newRow(name) << int(kind) << v << int(op) << value << holds;
        };
        using F = FilterCondition;
        // Integers compare as numbers; an empty field reads as 0; a value that is no integer never holds.
        row("int 10 > 9", ColumnKind::Integer, 10, F::Greater, u"9"_s, true);
        row("int null = 0", ColumnKind::Integer, QVariant(), F::Equal, u"0"_s, true);
        row("int vs text =", ColumnKind::Integer, 5, F::Equal, u"abc"_s, false);
        // Together with the Equal row above, this shows that NotEqual against a non-integer value
        // is false too, not the negation of Equal.
        row("int vs text <>", ColumnKind::Integer, 5, F::NotEqual, u"abc"_s, false);
        row("int 10 > 9.5", ColumnKind::Integer, 10, F::Greater, u"9.5"_s, true);
        // The value 9.0 is parsed as a number and meets the integer 9.
        row("int 9 = 9.0", ColumnKind::Integer, 9, F::Equal, u"9.0"_s, true);
        // Numbers compare as numbers too, whatever their text; an empty field reads as 0.
        row("number 10.5 > 9", ColumnKind::Number, 10.5, F::Greater, u"9"_s, true);
        row("number 10 < 5", ColumnKind::Number, 10.0, F::Less, u"5"_s, false);
        row("number 100 >= 99.5", ColumnKind::Number, 100.0, F::GreaterOrEqual, u"99.5"_s, true);
        row("number 2.50 = 2.5", ColumnKind::Number, 2.50, F::Equal, u"2.5"_s, true);
        row("number = blanks around", ColumnKind::Number, 7.75, F::Equal, u" 7.75 "_s, true);
        // A Number field holding the text "10.5" still compares numerically, so it is above 9;
        // compared as text, "10.5" would sort below "9".
        row("number held as text", ColumnKind::Number, u"10.5"_s, F::Greater, u"9"_s, true);
        row("number null < 5", ColumnKind::Number, QVariant(), F::Less, u"5"_s, true);
        row("number vs text =", ColumnKind::Number, 5.0, F::Equal, u"abc"_s, false);
        row("number vs text <>", ColumnKind::Number, 5.0, F::NotEqual, u"abc"_s, false);
        // Texts compare trimmed and count letter case.
        row("text trimmed =", ColumnKind::Text, u"  abc  "_s, F::Equal, u"abc"_s, true);
        row("text case <", ColumnKind::Text, u"ABC"_s, F::Less, u"abc"_s, true);
        row("text case =", ColumnKind::Text, u"ABC"_s, F::Equal, u"abc"_s, false);
        // Dates and stamps convert the value first.
        row("date > short date", ColumnKind::Date, u"2024-03-05"_s, F::Greater, u"2024-3-4"_s, true);
        row("date < slashes", ColumnKind::Date, QDate(2024, 3, 5), F::Less, u"2024/03/06"_s, true);
        row("date vs text", ColumnKind::Date, u"2024-03-05"_s, F::NotEqual, u"someday"_s, false);
        row("stamp >= date", ColumnKind::Stamp, u"2024-03-05 10:00:00"_s, F::GreaterOrEqual, u"2024-03-05"_s,
            true);
        // The single-digit hour in the value is accepted: 10:00:00 is not before 9:59:59 on the
        // same day.
        row("stamp < time", ColumnKind::Stamp, u"2024-03-05 10:00:00"_s, F::Less, u"2024-03-05 9:59:59"_s,
            false);
        // Flags: "是" is true.
        row("flag Y = 是", ColumnKind::Bool, u"Y"_s, F::Equal, u"是"_s, true);
        row("flag N = 是", ColumnKind::Bool, u"N"_s, F::Equal, u"是"_s, false);
        row("flag N = 否", ColumnKind::Bool, u"N"_s, F::Equal, u"否"_s, true);
        // The text operators count letter case and take the value literally.
        row("starts case", ColumnKind::Text, u"ABC"_s, F::StartsWith, u"a"_s, false);
        row("starts", ColumnKind::Text, u"abc"_s, F::StartsWith, u"ab"_s, true);
        row("not starts", ColumnKind::Text, u"abc"_s, F::NotStartsWith, u"b"_s, true);
        row("ends", ColumnKind::Text, u"螺丝M3"_s, F::EndsWith, u"M3"_s, true);
        row("not ends", ColumnKind::Text, u"螺丝M3"_s, F::NotEndsWith, u"m3"_s, true);
        // % and _ are matched literally, so "5000off" in the next row, which a raw LIKE pattern
        // would match, is not accepted.
        row("contains wildcards", ColumnKind::Text, u"50%_off"_s, F::Contains, u"%_"_s, true);
        row("no wildcard match", ColumnKind::Text, u"5000off"_s, F::Contains, u"%_"_s, false);
        row("not contains", ColumnKind::Text, u"abc"_s, F::NotContains, u"d"_s, true);
        row("contains on number text", ColumnKind::Number, 12.0, F::Contains, u"."_s, false);
    }
    void operators()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, fieldValue);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(bool, holds);
        const GridColumn column{u"f"_s, u"f"_s, ColumnKind(kind)};
        const FilterCondition c =
            condition(FilterCondition::And, u"f"_s, FilterCondition::Operator(op), value);
        // holds gets the column, the raw value and its fieldText form, the same two views
        // acceptsRow passes per cell.
        QCOMPARE(c.holds(column, fieldValue, zivo::gridtools::fieldText(column, fieldValue)), holds);
    }

    void textForm()
    {
        const FilterConditions conditions{
            condition(FilterCondition::And, u"bm"_s, FilterCondition::StartsWith, u"HP"_s),
            condition(FilterCondition::Or, u"mcxh"_s, FilterCondition::Contains, u"a;b"_s),
        };
        const QString text = FilterCondition::toText(conditions);
        // The first line of the text form is the first condition's fields separated by ';'. The
        // second condition's value "a;b" contains that separator and still round-trips through
        // fromText.
        QCOMPARE(text.split(u'\n').first(), u"0;bm;6;HP;"_s);
        QCOMPARE(FilterCondition::fromText(text), conditions);
        // With false the Or link shows as its word before the display name. With true, used here
        // for the first condition, no link word is written.
        QCOMPARE(conditions.at(1).displayLine(false, u"货品名称"_s), u"或者 货品名称 包含 a;b ;"_s);
        QCOMPARE(conditions.at(0).displayLine(true, u"货品编码"_s), u"货品编码 始于 HP ;"_s);
    }

    // The SQL form selects exactly the rows the in-memory test accepts, for every operator on
    // every kind of column and for linked conditions.
    void sqlMatchesMemory_data() { zivo::test::addEngineRows(); }
    void sqlMatchesMemory()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        createTable(db);
        const QList<QVariantList> rows =
            db.rows(u"SELECT "_s + selectList() + u" FROM grid_filter_t ORDER BY id"_s);

        // Stops before the linked checks when an operator mismatch has already failed the test.
        const int compared = compareEveryOperator(db, rows, FilterCondition::Reading::Filter);
        if (QTest::currentTestFailed())
            return;
        // The first set has qty above 100 false on every row: row 3 holds exactly 100, and the
        // empty row reads as 0. The second mixes Or and And after a true or false start. The third
        // checks that an unknown field is read the same way in SQL and in memory.
        const QList<FilterConditions> linked{
            {condition(FilterCondition::And, u"qty"_s, FilterCondition::Greater, u"100"_s),
             condition(FilterCondition::And, u"name"_s, FilterCondition::Contains, u"螺丝"_s),
             condition(FilterCondition::Or, u"flag"_s, FilterCondition::Equal, u"是"_s)},
            {condition(FilterCondition::And, u"qty"_s, FilterCondition::Less, u"10"_s),
             condition(FilterCondition::Or, u"price"_s, FilterCondition::Equal, u"12"_s),
             condition(FilterCondition::And, u"rq"_s, FilterCondition::Greater, u"2024-01-01"_s)},
            {condition(FilterCondition::And, u"nosuchfield"_s, FilterCondition::Equal, u"1"_s),
             condition(FilterCondition::Or, u"id"_s, FilterCondition::LessOrEqual, u"3"_s)},
        };
        for (const FilterConditions &conditions : linked)
            QCOMPARE(acceptedBySql(db, conditions), acceptedInMemory(rows, conditions));
        // The first linked set rejects every row whose first condition fails, whatever the flag says.
        QVERIFY(acceptedInMemory(rows, linked.first()).isEmpty());
        // Guards that the operator loop really ran over the value table and did not pass
        // vacuously.
        QVERIFY(compared > 300);
    }

    // A search reads the same in SQL as in memory, for every operator on every kind of column.
    void searchSqlMatchesMemory_data() { zivo::test::addEngineRows(); }
    void searchSqlMatchesMemory()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        createTable(db);
        const QList<QVariantList> rows =
            db.rows(u"SELECT "_s + selectList() + u" FROM grid_filter_t ORDER BY id"_s);
        // The same crossing as the filter test, under the Search reading. Any mismatch already
        // fails inside compareEveryOperator.
        QVERIFY(compareEveryOperator(db, rows, FilterCondition::Reading::Search) > 300);
    }

    // Where the filter and a search read a field differently (letter case in the text tests, an
    // empty number field), and where they read it alike (typed numbers, a NUL in the value); in SQL
    // and in memory.
    void readings_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("filtered");
        QTest::addColumn<QList<int>>("searched");
        using F = FilterCondition;
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            const auto row = [&](const char *name, const QString &field, F::Operator op, const QString &value,
                                 const QList<int> &filtered, const QList<int> &searched) {
                QTest::addRow("%s/%s", e.constData(), name)
                    << engine << field << int(op) << value << filtered << searched;
            };
            // Filter counts letter case in the text operators and Search does not: "abc" starts
            // only row 8 under Filter, but rows 7 and 8 under Search.
            row("starts, case", u"name"_s, F::StartsWith, u"abc"_s, {8}, {7, 8});
            row("contains, case", u"name"_s, F::Contains, u"m3"_s, {2}, {1, 2});
            // "ABC" ends with C, so the Filter reading keeps row 8 but not row 7; Search drops
            // both. Row 9's empty name counts as not ending with C in both readings.
            row("not ends, case", u"name"_s, F::NotEndsWith, u"C"_s, {1, 2, 3, 4, 5, 6, 8, 9, 10},
                {1, 2, 3, 4, 5, 6, 9, 10});
            row("equal counts case both ways", u"name"_s, F::Equal, u"abc"_s, {8}, {8});
            // Filter reads row 9's empty qty as 0, so it joins rows 4 (-3) and 5 (0); Search
            // leaves the empty field out.
            row("integer at most 0, empty", u"qty"_s, F::LessOrEqual, u"0"_s, {4, 5, 9}, {4, 5});
            row("integer not 9, empty", u"qty"_s, F::NotEqual, u"9"_s, {1, 3, 4, 5, 6, 7, 8, 9, 10},
                {1, 3, 4, 5, 6, 7, 8, 10});
            row("number below 1, empty", u"price"_s, F::Less, u"1"_s, {3, 9, 10}, {3, 10});
            // Full-width digits are read as the number 12 in both readings, selecting row 7's
            // price.
            row("full-width number", u"price"_s, F::Equal, u"１２"_s, {7}, {7});
            row("exponent is no number", u"price"_s, F::Greater, u"1e1"_s, {}, {});
            // The value starts with a NUL character, and the _s literal keeps it in the string.
            // The NUL is left out, so the rest matches row 3's padded name.
            row("NUL left out", u"name"_s, F::Contains, u"\0垫"_s, {3}, {3});
        }
    }
    void readings()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QList<int>, filtered);
        QFETCH(QList<int>, searched);
        TestHome home(engine);
        auto &db = home.db();
        createTable(db);
        const QList<QVariantList> rows =
            db.rows(u"SELECT "_s + selectList() + u" FROM grid_filter_t ORDER BY id"_s);
        const FilterConditions one{
            condition(FilterCondition::And, field, FilterCondition::Operator(op), value)};
        using R = FilterCondition::Reading;
        // The same condition must give the Filter ids both in SQL and in memory, and the Search
        // ids both ways, so any gap between the two readings shows in both paths.
        QCOMPARE(acceptedBySql(db, one, R::Filter), filtered);
        QCOMPARE(acceptedInMemory(rows, one, R::Filter), filtered);
        QCOMPARE(acceptedBySql(db, one, R::Search), searched);
        QCOMPARE(acceptedInMemory(rows, one, R::Search), searched);
    }

    // A number column compares as numbers in the database as in memory: "10.5" is above 9, "10" is
    // not below 5. A value that is no number selects no row.
    void numbersCompareAsNumbers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("ids");
        using F = FilterCondition;
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            const auto row = [&](const char *name, const QString &field, F::Operator op, const QString &value,
                                 const QList<int> &ids) {
                QTest::addRow("%s/%s", e.constData(), name) << engine << field << int(op) << value << ids;
            };
            // Numeric order, not text order: prices 10, 1234.5, 99, 12 and 9.5 are above 9,
            // although "10" sorts before "9" as text.
            row("price > 9", u"price"_s, F::Greater, u"9"_s, {2, 4, 5, 7, 8});
            // Row 9 is included because the default Filter reading takes an empty price as 0.
            row("price < 5", u"price"_s, F::Less, u"5"_s, {1, 3, 9, 10});
            row("price >= 99", u"price"_s, F::GreaterOrEqual, u"99"_s, {4, 5});
            row("price = 12.00", u"price"_s, F::Equal, u"12.00"_s, {7});
            row("price <= 0.125", u"price"_s, F::LessOrEqual, u"0.125"_s, {3, 9});
            row("price <> abc", u"price"_s, F::NotEqual, u"abc"_s, {});
            // An integer column against a decimal value: 10, 100, 12 and 12 pass, and row 2's 9
            // does not.
            row("qty > 9.5", u"qty"_s, F::Greater, u"9.5"_s, {1, 3, 7, 8});
        }
    }
    void numbersCompareAsNumbers()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QList<int>, ids);
        TestHome home(engine);
        auto &db = home.db();
        createTable(db);
        const FilterConditions one{
            condition(FilterCondition::And, field, FilterCondition::Operator(op), value)};
        // Uses the default Filter reading, like the in-memory check that follows.
        QCOMPARE(acceptedBySql(db, one), ids);
        const QList<QVariantList> rows =
            db.rows(u"SELECT "_s + selectList() + u" FROM grid_filter_t ORDER BY id"_s);
        QCOMPARE(acceptedInMemory(rows, one), ids);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot of TestFilter in turn.
QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
