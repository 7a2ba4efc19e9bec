#include "core/common/Wait.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/SchemaDef.h"
#include "support/TestHome.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using zivo::gridtools::Aggregate;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::FilterCondition;
using zivo::gridtools::GridColumn;
using zivo::gridtools::GridQuery;
using zivo::gridtools::SqlTableSource;
using zivo::test::TestHome;

namespace {

constexpr int rowTotal = 2000;

struct Line {
    int id;
    QString name;
    int qty;
    double amount;
};

// Rows of varied order: qty and amount do not follow id.
QList<Line> lines()
{
    QList<Line> result;
    for (int i = 1; i <= rowTotal; ++i)
        result << Line{i, u"货品-%1"_s.arg(i, 4, 10, QChar(u'0')), (i * 37) % 101,
                       double((i * 53) % 997) / 4.0};
    return result;
}

void fill(zivo::db::Database &db)
{
    using zivo::db::ColumnType;
    const auto &d = db.dialect();
    db.exec(u"CREATE TABLE grid_source_t (id "_s + d.columnType(ColumnType::Integer) + u", name "_s +
            d.columnType(ColumnType::Text) + u", qty "_s + d.columnType(ColumnType::Integer) +
            u", amount "_s + d.columnType(ColumnType::Number) + u")"_s);
    zivo::db::Transaction t(db);
    for (const Line &l : lines())
        db.exec(u"INSERT INTO grid_source_t (id, name, qty, amount) VALUES (?, ?, ?, ?)"_s,
                {l.id, l.name, l.qty, l.amount});
    t.commit();
}

GridQuery query(const QString &where = {}, const QVariantList &values = {})
{
    return {u"grid_source_t"_s,
            where,
            values,
            u"id"_s,
            {{u"id"_s, u"编号"_s, ColumnKind::Integer},
             {u"name"_s, u"名称"_s, ColumnKind::Text},
             {u"qty"_s, u"数量"_s, ColumnKind::Integer},
             {u"amount"_s, u"金额"_s, ColumnKind::Number}}};
}

enum Column { Id, Name, Qty, Amount };

// How a test shapes the result: a filter on amount, a sort, rows taken out.
struct Shape {
    bool filtered = false;
    int sortColumn = -1;
    bool descending = false;
    QList<int> removed;
};

bool keeps(const Shape &shape, const Line &l)
{
    return !shape.filtered || l.amount > 100;
}

// The lines as the grid shows them for the shape, computed here.
QList<Line> shaped(const Shape &shape)
{
    QList<Line> result;
    for (const Line &l : lines())
        if (keeps(shape, l))
            result << l;
    if (shape.sortColumn >= 0) {
        const auto key = [&](const Line &l) -> QVariant {
            switch (shape.sortColumn) {
            case Qty:
                return l.qty;
            case Amount:
                return l.amount;
            case Name:
                return l.name;
            default:
                return l.id;
            }
        };
        std::stable_sort(result.begin(), result.end(), [&](const Line &a, const Line &b) {
            const QPartialOrdering order = QVariant::compare(key(a), key(b));
            return shape.descending ? order == QPartialOrdering::Greater : order == QPartialOrdering::Less;
        });
    }
    QList<int> removed = shape.removed;
    std::sort(removed.begin(), removed.end(), std::greater<int>());
    for (int r : removed)
        result.removeAt(r);
    return result;
}

void applyShape(SqlTableSource &source, const Shape &shape)
{
    if (shape.filtered) {
        FilterCondition above;
        above.field = u"amount"_s;
        above.op = FilterCondition::Greater;
        above.value = u"100"_s;
        source.setFilter({above});
    }
    if (shape.sortColumn >= 0)
        source.sort(shape.sortColumn, shape.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    source.removeFromResult(shape.removed);
}

// The plan of a statement, its values written into it (EXPLAIN takes no bound values on every
// engine); the values here are numbers and plain texts.
QString planOf(zivo::db::Database &db, QString sql, const QVariantList &values)
{
    for (const QVariant &v : values) {
        const int at = int(sql.indexOf(u'?'));
        const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                            v.typeId() == QMetaType::Double;
        sql.replace(at, 1, number ? v.toString() : u"'"_s + v.toString() + u"'"_s);
    }
    const bool sqlite = db.engine() == zivo::db::Engine::Sqlite;
    QStringList plan;
    QSqlQuery q = db.query((sqlite ? u"EXPLAIN QUERY PLAN "_s : u"EXPLAIN "_s) + sql);
    while (q.next())
        plan << q.value(sqlite ? 3 : 0).toString();
    return plan.join(u'\n');
}

} // namespace

class TestSqlTableSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The row count and the footer figures come from the database before any row is read.
    void countAndFigures_data() { zivo::test::addEngineRows(); }
    void countAndFigures()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        const int minQty = 50;
        SqlTableSource source(db, query(u"qty >= ?"_s, {minQty}));
        source.setPageSize(100);

        qlonglong qtySum = 0;
        double amountSum = 0;
        int count = 0;
        for (const Line &l : lines()) {
            if (l.qty < minQty)
                continue;
            ++count;
            qtySum += l.qty;
            amountSum += l.amount;
        }
        QCOMPARE(source.totalRows(), count);
        QCOMPARE(source.rowCount(), count);
        QCOMPARE(source.aggregate(Qty, Aggregate::Sum).toLongLong(), qtySum);
        QCOMPARE(source.aggregate(Amount, Aggregate::Sum).toDouble(), amountSum);
        QCOMPARE(source.aggregate(Name, Aggregate::Count).toLongLong(), qlonglong(count));
        QCOMPARE(source.aggregate(Amount, Aggregate::Average).toDouble(), amountSum / count);
        QCOMPARE(source.pageReads(), 0);

        // The custom filter narrows count and figures in the database as well.
        FilterCondition above;
        above.field = u"qty"_s;
        above.op = FilterCondition::Greater;
        above.value = u"90"_s;
        source.setFilter({above});
        qlonglong filteredSum = 0;
        int filtered = 0;
        for (const Line &l : lines())
            if (l.qty > 90) {
                ++filtered;
                filteredSum += l.qty;
            }
        QCOMPARE(source.totalRows(), filtered);
        QCOMPARE(source.aggregate(Qty, Aggregate::Sum).toLongLong(), filteredSum);

        // Figures asked for once come with every new result's count: the window waits once for
        // both, and they are those of the new result.
        int waits = 0;
        zivo::Wait::install([&waits](const QString &text) {
            if (!text.isEmpty())
                ++waits;
        });
        const std::shared_ptr<void> noWaitAfter(nullptr, [](void *) { zivo::Wait::install(nullptr); });
        source.setFilter({});
        QCOMPARE(source.totalRows(), count);
        QCOMPARE(source.aggregate(Qty, Aggregate::Sum).toLongLong(), qtySum);
        QCOMPARE(source.aggregate(Amount, Aggregate::Sum).toDouble(), amountSum);
        QCOMPARE(source.aggregate(Name, Aggregate::Count).toLongLong(), qlonglong(count));
        QCOMPARE(waits, 1);
        source.setFilter({above});
        QCOMPARE(source.aggregate(Qty, Aggregate::Sum).toLongLong(), filteredSum);
        QCOMPARE(waits, 2);
    }

    void paging_data() { zivo::test::addEngineRows(); }
    void paging()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        const int page = 150;
        source.setPageSize(page);

        // Window: the whole result counts at once; only the pages looked at are read.
        QCOMPARE(source.rowCount(), rowTotal);
        QCOMPARE(source.canFetchMore({}), false);
        QCOMPARE(source.index(1500, Name).data().toString(), lines().at(1500).name);
        QCOMPARE(source.pageReads(), 1);
        QCOMPARE(source.index(1501, Name).data().toString(), lines().at(1501).name);
        QCOMPARE(source.pageReads(), 1);
        QCOMPARE(source.index(0, Id).data().toInt(), 1);
        QCOMPARE(source.pageReads(), 2);

        // Incremental: the row count grows a page at a time.
        source.setFetchMode(SqlTableSource::Fetch::Incremental);
        QCOMPARE(source.rowCount(), page);
        QVERIFY(source.canFetchMore({}));
        source.fetchMore({});
        QCOMPARE(source.rowCount(), 2 * page);
        while (source.canFetchMore({}))
            source.fetchMore({});
        QCOMPARE(source.rowCount(), rowTotal);
        QCOMPARE(source.index(rowTotal - 1, Name).data().toString(), lines().last().name);
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s/qty up", e.constData()) << engine << int(Qty) << false;
            QTest::addRow("%s/qty down", e.constData()) << engine << int(Qty) << true;
            QTest::addRow("%s/amount down", e.constData()) << engine << int(Amount) << true;
            QTest::addRow("%s/name up", e.constData()) << engine << int(Name) << false;
        }
    }
    void sorting()
    {
        QFETCH(QString, engine);
        QFETCH(int, column);
        QFETCH(bool, descending);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        source.setPageSize(64);
        source.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);

        // The expected order: by the column, ties by id (the query's own order).
        QList<Line> expected = lines();
        const auto key = [column](const Line &l) -> QVariant {
            switch (column) {
            case Qty:
                return l.qty;
            case Amount:
                return l.amount;
            default:
                return l.name;
            }
        };
        std::stable_sort(expected.begin(), expected.end(), [&](const Line &a, const Line &b) {
            const QVariant x = key(a);
            const QVariant y = key(b);
            const int order = QVariant::compare(x, y) == QPartialOrdering::Less      ? -1
                              : QVariant::compare(x, y) == QPartialOrdering::Greater ? 1
                                                                                     : 0;
            return descending ? order > 0 : order < 0;
        });
        for (int row : {0, 1, 63, 64, 999, rowTotal - 1})
            QCOMPARE(source.index(row, Id).data().toInt(), expected.at(row).id);
        QCOMPARE(source.sortColumn(), column);
    }

    void findInDatabase_data() { zivo::test::addEngineRows(); }
    void findInDatabase()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        source.sort(Qty, Qt::AscendingOrder);
        // Where the row of id 1500 shows after sorting, read from the source.
        int shownAt = -1;
        for (int r = 0; r < rowTotal && shownAt < 0; ++r)
            if (source.index(r, Id).data().toInt() == 1500)
                shownAt = r;
        QVERIFY(shownAt >= 0);
        QCOMPARE(source.find(Name, {u"货品-1500"_s, true, false}, 0), shownAt);
        QCOMPARE(source.find(Name, {u"货品-1500"_s, true, false}, shownAt + 1), -1);
        // Without 全字匹配 the text is contained; letter case counts only when asked.
        source.sort(-1);
        QCOMPARE(source.find(Name, {u"-0042"_s, false, false}, 0), 41);
        const int at = source.find(Id, {u"7"_s, false, false}, 10);
        QCOMPARE(source.index(at, Id).data().toInt(), 17);
        QCOMPARE(source.find(Name, {u"货品-2001"_s, false, true}, 0), -1);
        QCOMPARE(source.find(Name, {u"货品"_s, false, true}, rowTotal - 1), rowTotal - 1);
        // A NUL pasted into the find box is left out; it neither hides the row nor breaks the find.
        const QString nul(QChar(u'\0'));
        QCOMPARE(source.find(Name, {u"-"_s + nul + u"0042"_s, false, false}, 0), 41);
        QCOMPARE(source.find(Name, {u"货品-"_s + nul + u"0042"_s, true, false}, 0), 41);
        QVERIFY(source.errorString().isEmpty());
    }

    // The filter row: a value chosen narrows count and sums in the database, with the custom filter;
    // a column's list holds the values the other filters leave, sorted by value, cut at the limit,
    // and is read without reading the result's pages.
    void filterRow_data() { zivo::test::addEngineRows(); }
    void filterRow()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());

        QStringList qtyTexts;
        for (int q = 0; q <= 100; ++q)
            qtyTexts << QString::number(q);
        // Read off the window's thread while the wait popup shows.
        QStringList waits;
        zivo::Wait::install([&](const QString &text) { waits << text; });
        QCOMPARE(source.distinctTexts(Qty), qtyTexts);
        zivo::Wait::install({});
        QCOMPARE(waits, (QStringList{u"正在查找数据，请等候..."_s, QString()}));
        const QStringList names = source.distinctTexts(Name);
        QCOMPARE(names.size(), zivo::gridtools::filterRowValueLimit);
        QCOMPARE(names.first(), lines().first().name);
        QCOMPARE(source.distinctTexts(Name, 3),
                 (QStringList{u"货品-0001"_s, u"货品-0002"_s, u"货品-0003"_s}));
        QCOMPARE(source.pageReads(), 0);

        FilterCondition above;
        above.field = u"amount"_s;
        above.op = FilterCondition::Greater;
        above.value = u"100"_s;
        source.setFilter({above});
        source.setFilterRow({{Qty, u"7"_s}});
        QList<int> ids;
        double amountSum = 0;
        QSet<int> qtyLeft;
        for (const Line &l : lines()) {
            if (l.amount <= 100)
                continue;
            qtyLeft.insert(l.qty);
            if (l.qty != 7)
                continue;
            ids << l.id;
            amountSum += l.amount;
        }
        QVERIFY(!ids.isEmpty());
        QCOMPARE(source.totalRows(), ids.size());
        QCOMPARE(source.index(0, Id).data().toInt(), ids.first());
        QCOMPARE(source.aggregate(Amount, Aggregate::Sum).toDouble(), amountSum);
        // The chosen column's own list still offers every value the custom filter leaves.
        QCOMPARE(source.distinctTexts(Qty).size(), qtyLeft.size());
        QCOMPARE(source.distinctTexts(Id).size(), ids.size());
        QCOMPARE(source.distinctTexts(Id).first(), QString::number(ids.first()));

        // "全部" in every column: the custom filter alone.
        source.setFilterRow({});
        int left = 0;
        for (const Line &l : lines())
            left += l.amount > 100 ? 1 : 0;
        QCOMPARE(source.totalRows(), left);
    }

    // Rows taken out of the result leave the table alone; count and sums follow the result shown.
    void removeFromResult_data() { zivo::test::addEngineRows(); }
    void removeFromResult()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        const qlonglong before = source.aggregate(Qty, Aggregate::Sum).toLongLong();
        source.removeFromResult({0, 5});
        QCOMPARE(source.totalRows(), rowTotal - 2);
        QCOMPARE(source.index(0, Id).data().toInt(), 2);
        QCOMPARE(source.index(4, Id).data().toInt(), 7);
        QCOMPARE(source.aggregate(Qty, Aggregate::Sum).toLongLong(),
                 before - lines().at(0).qty - lines().at(5).qty);
        QCOMPARE(source.find(Id, {u"6"_s, true, false}, 0), -1);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM grid_source_t"_s).toInt(), rowTotal);

        int streamed = 0;
        int firstId = 0;
        QVERIFY(source.forEachRow({Id}, {}, [&](const QVariantList &values, const QStringList &) {
            if (streamed++ == 0)
                firstId = values.at(0).toInt();
            return true;
        }));
        QCOMPARE(streamed, rowTotal - 2);
        QCOMPARE(firstId, 2);
    }

    // Many selected rows are read in one query in the grid's order, not page by page, and come out
    // as the grid shows them: sorted, without the rows taken out of the result.
    void selectedRowsInOneRead_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("column");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s/own order", e.constData()) << engine << -1;
            QTest::addRow("%s/by qty", e.constData()) << engine << int(Qty);
            QTest::addRow("%s/by the key down", e.constData()) << engine << int(Id);
        }
    }
    void selectedRowsInOneRead()
    {
        QFETCH(QString, engine);
        QFETCH(int, column);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        const auto prepare = [&](SqlTableSource &source) {
            source.setPageSize(50);
            if (column >= 0)
                source.sort(column, Qt::DescendingOrder);
            source.removeFromResult({7, 300, 1203});
        };
        SqlTableSource source(db, query());
        prepare(source);
        SqlTableSource shown(db, query());
        prepare(shown);

        QList<int> rows{6, 7, 8, 9, 299, 300, 301, 1000};
        for (int r = 1190; r < 1260; ++r)
            rows << r;
        rows << source.totalRows() - 1;
        QStringList expected;
        for (int r : rows)
            expected << shown.text(r, Id) + u'|' + shown.text(r, Name);

        const int reads = source.pageReads();
        QStringList got;
        QVERIFY(source.forEachRow({Id, Name}, rows, [&](const QVariantList &, const QStringList &texts) {
            got << texts.join(u'|');
            return true;
        }));
        QCOMPARE(got, expected);
        QCOMPARE(source.pageReads(), reads);

        // A visitor that stops ends the reading.
        int visits = 0;
        QVERIFY(source.forEachRow({Id}, rows,
                                  [&](const QVariantList &, const QStringList &) { return ++visits < 3; }));
        QCOMPARE(visits, 3);
    }

    // A result sorted by a column no index serves, or filtered, is read once as its keys in order;
    // a page anywhere in it is then one statement that reads the page's rows by their keys and
    // sorts nothing.
    void middlePageReadsItsKeys_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s/by qty", e.constData()) << engine << false << int(Qty) << false;
            QTest::addRow("%s/by amount down", e.constData()) << engine << false << int(Amount) << true;
            QTest::addRow("%s/filtered", e.constData()) << engine << true << -1 << false;
            QTest::addRow("%s/filtered by name down", e.constData()) << engine << true << int(Name) << true;
        }
    }
    void middlePageReadsItsKeys()
    {
        QFETCH(QString, engine);
        QFETCH(bool, filtered);
        QFETCH(int, column);
        QFETCH(bool, descending);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        db.exec(u"CREATE UNIQUE INDEX grid_source_t_id ON grid_source_t (id)"_s);
        SqlTableSource source(db, query());
        source.setPageSize(100);
        QVERIFY(!source.holdsKeys());
        const Shape shape{filtered, column, descending, {}};
        applyShape(source, shape);
        QVERIFY(source.holdsKeys());
        const QList<Line> expected = shaped(shape);
        QCOMPARE(source.totalRows(), expected.size());

        const int middle = int(expected.size()) / 2 + 7;
        const int reads = source.pageReads();
        QCOMPARE(source.index(middle, Name).data().toString(), expected.at(middle).name);
        QCOMPARE(source.pageReads(), reads + 1);
        const int page = middle / source.pageSize();
        for (int r = page * source.pageSize();
             r < std::min<int>((page + 1) * source.pageSize(), expected.size()); ++r)
            QCOMPARE(source.index(r, Id).data().toInt(), expected.at(r).id);
        QCOMPARE(source.pageReads(), reads + 1);
        QCOMPARE(source.index(expected.size() - 1, Id).data().toInt(), expected.last().id);

        QVariantList values;
        const QString sql = source.pageStatement(page, &values);
        const QString plan = planOf(db, sql, values);
        QVERIFY2(!plan.contains(u"ORDER BY"_s) && !plan.contains(u"Sort"_s),
                 qPrintable(sql + u"\n"_s + plan));
        QVERIFY(source.errorString().isEmpty());

        // Sorted by the key again, without a filter: paged along the key's index as before.
        if (!filtered) {
            source.sort(Id, Qt::AscendingOrder);
            QVERIFY(!source.holdsKeys());
            QCOMPARE(source.index(middle, Id).data().toInt(), lines().at(middle).id);
        }
    }

    // Find over a sorted, filtered result, with rows taken out of it: the next row that matches, as
    // the grid shows the rows; a second find reads no keys anew and agrees.
    void findInShapedResult_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s/own order", e.constData()) << engine << false << -1 << false;
            QTest::addRow("%s/by qty", e.constData()) << engine << false << int(Qty) << false;
            QTest::addRow("%s/filtered", e.constData()) << engine << true << -1 << false;
            QTest::addRow("%s/filtered by amount down", e.constData())
                << engine << true << int(Amount) << true;
        }
    }
    void findInShapedResult()
    {
        QFETCH(QString, engine);
        QFETCH(bool, filtered);
        QFETCH(int, column);
        QFETCH(bool, descending);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        const Shape shape{filtered, column, descending, {0, 3, 40}};
        applyShape(source, shape);
        const QList<Line> expected = shaped(shape);
        QCOMPARE(source.totalRows(), expected.size());

        // The first row from `from` on whose name holds the text, computed here.
        const auto firstFrom = [&](int from, const QString &text, bool whole) {
            for (int r = from; r < expected.size(); ++r)
                if (whole ? expected.at(r).name == text : expected.at(r).name.contains(text))
                    return r;
            return -1;
        };
        for (int from : {0, 1, int(expected.size()) / 3, int(expected.size()) - 1}) {
            QCOMPARE(source.find(Name, {u"-00"_s, false, false}, from), firstFrom(from, u"-00"_s, false));
            QCOMPARE(source.find(Name, {u"9"_s, false, false}, from), firstFrom(from, u"9"_s, false));
        }
        // A line the filter keeps, and its row; none after it.
        const Line &target = expected.at(expected.size() / 2);
        const int at = firstFrom(0, target.name, true);
        QCOMPARE(source.find(Name, {target.name, true, false}, 0), at);
        QCOMPARE(source.find(Name, {target.name, true, false}, at + 1), -1);
        QCOMPARE(source.index(at, Id).data().toInt(), target.id);
        // A row taken out of the result is not found.
        const Line gone = shaped({filtered, column, descending, {}}).at(3);
        QCOMPARE(source.find(Name, {gone.name, true, false}, 0), -1);
        QVERIFY(source.errorString().isEmpty());
    }

    // Every row of the result, streamed in batches, comes in the grid's order without the rows taken
    // out of it, whatever the order and the filter.
    void wholeResultInGridOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s/own order", e.constData()) << engine << false << -1 << false;
            QTest::addRow("%s/by the key down", e.constData()) << engine << false << int(Id) << true;
            QTest::addRow("%s/filtered", e.constData()) << engine << true << -1 << false;
            QTest::addRow("%s/by qty", e.constData()) << engine << false << int(Qty) << false;
        }
    }
    void wholeResultInGridOrder()
    {
        QFETCH(QString, engine);
        QFETCH(bool, filtered);
        QFETCH(int, column);
        QFETCH(bool, descending);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        source.setPageSize(20); // small batches: many of them over the result
        const Shape shape{filtered, column, descending, {0, 5, 777}};
        applyShape(source, shape);
        QList<int> expected;
        for (const Line &l : shaped(shape))
            expected << l.id;
        QList<int> got;
        QVERIFY(source.forEachRow({Id}, {}, [&](const QVariantList &values, const QStringList &) {
            got << values.at(0).toInt();
            return true;
        }));
        QCOMPARE(got, expected);
        // Every row from the tenth on, selected: the same rows.
        QList<int> rows;
        for (int r = 9; r < source.totalRows(); ++r)
            rows << r;
        got.clear();
        QVERIFY(source.forEachRow({Id}, rows, [&](const QVariantList &values, const QStringList &) {
            got << values.at(0).toInt();
            return true;
        }));
        QCOMPARE(got, expected.mid(9));
        QVERIFY(source.errorString().isEmpty());
    }

    // A query ordered by a column it computes: sorted by another column and filtered, its rows
    // still read by their keys, which are read by the computation.
    void computedKey_data() { zivo::test::addEngineRows(); }
    void computedKey()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        GridQuery computed = query();
        GridColumn code{u"code"_s, u"代码"_s, ColumnKind::Integer};
        code.expression = u"id * 10 + 1"_s;
        computed.columns << code;
        computed.orderBy = u"code DESC"_s;
        SqlTableSource source(db, computed);
        source.setPageSize(50);
        const Shape shape{true, Qty, false, {}};
        applyShape(source, shape);
        QVERIFY2(source.errorString().isEmpty(), qPrintable(source.errorString()));
        QVERIFY(source.holdsKeys());
        // Ties on qty in the query's own order: code, that is id, descending.
        QList<Line> expected;
        for (const Line &l : lines())
            if (keeps(shape, l))
                expected << l;
        std::stable_sort(expected.begin(), expected.end(), [](const Line &a, const Line &b) {
            return a.qty != b.qty ? a.qty < b.qty : a.id > b.id;
        });
        QCOMPARE(source.totalRows(), expected.size());
        for (int r : {0, 1, 49, 50, int(expected.size()) / 2, int(expected.size()) - 1}) {
            QCOMPARE(source.index(r, Id).data().toInt(), expected.at(r).id);
            QCOMPARE(source.index(r, 4).data().toInt(), expected.at(r).id * 10 + 1);
        }
        QCOMPARE(source.find(Id, {QString::number(expected.at(7).id), true, false}, 0), 7);
    }

    // What reads the whole result runs on a worker's connection while the wait popup shows, so the
    // window's thread keeps painting.
    void wholeResultWorkShowsTheWait_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("work");
        for (const QString &engine : zivo::test::testEngines())
            for (const char *work :
                 {"sort", "filter", "filter row", "refresh", "figures", "find", "longest texts"})
                QTest::addRow("%s/%s", engine.toUtf8().constData(), work)
                    << engine << QString::fromUtf8(work);
    }
    void wholeResultWorkShowsTheWait()
    {
        QFETCH(QString, engine);
        QFETCH(QString, work);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        SqlTableSource source(db, query());
        QStringList waits;
        zivo::Wait::install([&](const QString &text) { waits << text; });
        FilterCondition above;
        above.field = u"qty"_s;
        above.op = FilterCondition::Greater;
        above.value = u"90"_s;
        if (work == u"sort"_s)
            source.sort(Amount, Qt::DescendingOrder);
        else if (work == u"filter"_s)
            source.setFilter({above});
        else if (work == u"filter row"_s)
            source.setFilterRow({{Qty, u"7"_s}});
        else if (work == u"refresh"_s)
            source.refresh();
        else if (work == u"figures"_s)
            QVERIFY(source.aggregate(Qty, Aggregate::Sum).toLongLong() > 0);
        else if (work == u"find"_s)
            QCOMPARE(source.find(Name, {u"货品-0100"_s, true, false}, 0), 99);
        else
            QCOMPARE(source.longestTexts({Name}, 1).value(0).size(), 1);
        zivo::Wait::install({});
        QCOMPARE(waits, (QStringList{u"正在查找数据，请等候..."_s, QString()}));
        QVERIFY(source.errorString().isEmpty());
    }

    // The longest texts of each column over the whole result, as the grid shows them, longest first.
    void longestTexts_data() { zivo::test::addEngineRows(); }
    void longestTexts()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        const QString longName = u"货品-一个很长很长的名称"_s;
        db.exec(u"UPDATE grid_source_t SET name = ?, amount = ? WHERE id = ?"_s,
                {longName, 123456.5, rowTotal});
        SqlTableSource source(db, query());
        source.setPageSize(50);
        const QList<QStringList> longest = source.longestTexts({Name, Amount, Qty}, 2);
        QCOMPARE(longest.size(), 3);
        QCOMPARE(longest.at(0).size(), 2);
        QCOMPARE(longest.at(0).first(), longName);
        QCOMPARE(longest.at(0).at(1).size(), lines().first().name.size());
        QCOMPARE(longest.at(2).first().size(), 3); // 100, the only quantity of three digits
        QCOMPARE(source.pageReads(), 0);
        QCOMPARE(longest.at(1).first(), source.text(rowTotal - 1, Amount));
    }

    // A click on the title of the query's own key reads along the key's index, either way,
    // without a sort in the database; on other columns nulls come first ascending, last
    // descending, on both engines and whichever end of the result is read.
    void sortByKeyReadsTheIndex_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("descending");
        for (const QString &engine : zivo::test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s/up", e.constData()) << engine << false;
            QTest::addRow("%s/down", e.constData()) << engine << true;
        }
    }
    void sortByKeyReadsTheIndex()
    {
        QFETCH(QString, engine);
        QFETCH(bool, descending);
        TestHome home(engine);
        auto &db = home.db();
        fill(db);
        db.exec(u"CREATE UNIQUE INDEX grid_source_t_id ON grid_source_t (id)"_s);
        const bool sqlite = db.engine() == zivo::db::Engine::Sqlite;
        if (!sqlite) // the table is small: only a missing index path may make the plan sort
            db.exec(u"SET enable_sort = off"_s);
        SqlTableSource source(db, query());
        source.setPageSize(64);
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        source.sort(Id, order);
        QStringList plan;
        QSqlQuery q = db.query((sqlite ? u"EXPLAIN QUERY PLAN "_s : u"EXPLAIN "_s) +
                               u"SELECT id, name FROM grid_source_t"_s + source.orderSql());
        while (q.next())
            plan << q.value(sqlite ? 3 : 0).toString();
        QVERIFY2(!plan.join(u'\n').contains(sqlite ? u"TEMP B-TREE"_s : u"Sort"_s),
                 qPrintable(plan.join(u'\n')));
        QCOMPARE(source.index(0, Id).data().toInt(), descending ? rowTotal : 1);
        QCOMPARE(source.index(rowTotal - 1, Id).data().toInt(), descending ? 1 : rowTotal);

        db.exec(u"UPDATE grid_source_t SET qty = NULL WHERE id IN (5, 1500)"_s);
        source.refresh();
        source.sort(Qty, order);
        const int nullsAt = descending ? rowTotal - 2 : 0;
        QCOMPARE(source.index(nullsAt, Id).data().toInt(), 5);
        QCOMPARE(source.index(nullsAt + 1, Id).data().toInt(), 1500);
        QVERIFY(source.index(descending ? nullsAt - 1 : 2, Qty).data(Qt::EditRole).isValid());
        QVERIFY(!source.index(descending ? nullsAt - 1 : 2, Qty).data(Qt::EditRole).isNull());
    }
};

QTEST_MAIN(TestSqlTableSource)
#include "tst_sqltablesource.moc"
