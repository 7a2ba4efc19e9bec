/*
 * Tests for finding documents: DocumentFind turns a FindRequest into a grid query, and
 * DocumentFindDialog lists that query's rows and answers the entry window through its listed and
 * documentChosen signals. Most tests open a fresh TestHome per database engine, write header rows
 * straight into the type's header table with addHeaders, and read results back through
 * SqlTableSource or the dialog's grid. A FixedClock installed in init sets the day the dialog's
 * date pickers start from, and a ScriptedPrompter records the messages the dialog would show. The
 * query rows cover filters, text escaping and ordering, while the dialog tests cover captions,
 * signals, closing, refresh after DocumentEvents announcements, and refused or failed searches.
 */
#include "core/common/Clock.h"
#include "core/documents/DocumentEvents.h"
#include "core/documents/DocumentFind.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/DbError.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/documents/DocumentFindDialog.h"
#include "ui/gridtools/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::DocumentFind;
using documents::DocumentType;
using documents::DocumentTypes;
using documents::FindRequest;
using Kind = FindRequest::Kind;
using test::ScriptedPrompter;

// Lets FindRequest sit in a QVariant, so it can be a QTest data column and can be read back from
// signal arguments with value<FindRequest>().
Q_DECLARE_METATYPE(FindRequest)

namespace {

// Looks a type up by its key and stops the whole run with qFatal on an unknown key, so a mistyped
// key cannot pass as an empty result.
const DocumentType &type(const QString &key)
{
    const DocumentType *t = DocumentTypes::find(key);
    if (!t)
        qFatal("no document type %s", qPrintable(key));
    return *t;
}

QDate day(const char *text)
{
    // Parses fixture dates written as year-month-day; text in any other shape gives an invalid
    // QDate rather than an error.
    return QDate::fromString(QString::fromLatin1(text), u"yyyy-MM-dd");
}

// A header row as another computer's save leaves it; the party column is the type's own.
struct Header {
    QString number;
    const char *date;
    const char *zt;
    const char *zf;
    QString source; // yqdh; null when empty
    // Stored in pdr for sheets and adjustments, and in the type's partyNameColumn for goods
    // documents.
    QString party;
};

void addHeaders(db::Database &db, const DocumentType &t, const QList<Header> &headers)
{
    // All rows of one call go in under a single transaction, committed only after the last insert.
    db::Transaction transaction(db);
    for (const Header &h : headers) {
        // An empty source is stored as NULL, so the empty-text search must still find JH07110004,
        // whose yqdh is NULL.
        const QVariant source = h.source.isEmpty() ? QVariant() : QVariant(h.source);
        // Three row shapes: sheets keyed by pddh, adjustments keyed by jhbh with a fixed Zdr, and
        // goods documents that also carry yqdh, the party column, a warehouse and Jbr; only the
        // goods shape uses source.
        if (t.isSheet())
            db.exec(u"INSERT INTO "_s + t.headerTable + u" (pddh, rq, zt, zf, pdr) VALUES (?, ?, ?, ?, ?)"_s,
                    {h.number, day(h.date), QString::fromLatin1(h.zt), QString::fromLatin1(h.zf), h.party});
        else if (t.adjustmentLines)
            db.exec(u"INSERT INTO "_s + t.headerTable +
                        u" (jhbh, rq, zt, zf, pdr, Zdr) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {h.number, day(h.date), QString::fromLatin1(h.zt), QString::fromLatin1(h.zf), h.party,
                     u"张三"_s});
        else
            db.exec(u"INSERT INTO "_s + t.headerTable + u" (jhbh, rq, zt, zf, yqdh, "_s + t.partyNameColumn +
                        u", ck, Jbr) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {h.number, day(h.date), QString::fromLatin1(h.zt), QString::fromLatin1(h.zf), source,
                     h.party, u"原料仓"_s, u"李四"_s});
    }
    transaction.commit();
}

// Two types whose documents differ in every flag, so a query on the wrong table or the wrong flag
// lists other numbers. The receipts lie on and just outside the edges of November 2007.
void addFixture(db::Database &db)
{
    // Receipts 1 and 4 have zt Y, 3 has zf Y, and 2 and 5 have neither; the yqdh texts hold a
    // percent sign, an underscore and ab12 in both letter cases for the escaping and case rows.
    addHeaders(db, type(u"jhd"_s),
               {{u"JH07110001"_s, "2007-10-31", "Y", "N", u"PO-ab12"_s, u"甲厂"_s},
                {u"JH07110002"_s, "2007-11-01", "N", "N", u"x%y"_s, u"乙厂"_s},
                {u"JH07110003"_s, "2007-11-15", "N", "Y", u"AB12-9"_s, u"甲厂"_s},
                {u"JH07110004"_s, "2007-11-30", "Y", "N", {}, u"丙店"_s},
                {u"JH07110005"_s, "2007-12-01", "N", "N", u"q_1"_s, u"乙厂"_s}});
    // Requisitions: LL07110002 has zt Y, LL07110001 has zf Y, and LL07110003 has neither and falls
    // outside the month; two of them share a department, so the department search lists two.
    addHeaders(db, type(u"lld"_s),
               {{u"LL07110001"_s, "2007-11-02", "N", "Y", u"ab12"_s, u"装配部"_s},
                {u"LL07110002"_s, "2007-11-20", "Y", "N", {}, u"包装部"_s},
                {u"LL07110003"_s, "2007-12-05", "N", "N", {}, u"装配部"_s}});
    // Stored out of number order: "全部" of the department returns keeps this order.
    addHeaders(db, type(u"tld"_s),
               {{u"TL07110002"_s, "2007-11-03", "Y", "N", {}, u"装配部"_s},
                {u"TL07110003"_s, "2007-11-04", "N", "N", {}, u"装配部"_s},
                {u"TL07110001"_s, "2007-11-05", "Y", "N", {}, u"装配部"_s}});
    // Stocktaking sheets carry a counter in pdr and no source; PD07110001, with zt Y, is the one
    // the status-in-words search must find.
    addHeaders(db, type(u"pdzy"_s),
               {{u"PD07110001"_s, "2007-11-06", "Y", "N", {}, u"王五"_s},
                {u"PD07110002"_s, "2007-11-07", "N", "N", {}, u"赵六"_s}});
    // Adjustments use the same counter names as the sheets, and the counter search on pdr must
    // list only DZ07110002.
    addHeaders(db, type(u"dzd"_s),
               {{u"DZ07110001"_s, "2007-11-08", "N", "N", {}, u"王五"_s},
                {u"DZ07110002"_s, "2007-11-09", "Y", "N", {}, u"赵六"_s}});
}

// The texts of one column of every row the query shows, in order.
QStringList columnOf(db::Database &db, const gridtools::GridQuery &query, const QString &field)
{
    // Runs the query the way the grid does; a failure shows up in errorString and is logged as a
    // warning, and the caller's comparison then decides the outcome.
    gridtools::SqlTableSource source(db, query);
    if (!source.errorString().isEmpty())
        qWarning("query failed: %s", qPrintable(source.errorString()));
    // The field's position among the query's columns, so callers name a field rather than an
    // index.
    const int column = gridtools::columnIndex(query.columns, field);
    QStringList texts;
    for (int row = 0; row < source.totalRows(); ++row)
        texts << source.text(row, column);
    return texts;
}

void typeText(QLineEdit *line, const QString &text)
{
    // Clears the box with select-all and Delete, then commits the whole text as one input-method
    // event instead of key presses.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(line, &commit);
}

template <typename T> T *child(QWidget *parent, const QString &name)
{
    auto *widget = parent->findChild<T *>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

void clickRow(ui::DataGrid *grid, int row, bool twice = false)
{
    QTableView *view = grid->view();
    // Centre of the row's first cell, in viewport coordinates, which is where mouse events for the
    // view are sent.
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // A double click comes after its single click, in the same order a real mouse sends them.
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

QStringList numbersOf(const QSignalSpy &spy)
{
    QStringList numbers;
    // Takes the first argument of each emission as text, so documentChosen with a null number
    // gives a null QString.
    for (const QList<QVariant> &arguments : spy)
        numbers << arguments.first().toString();
    return numbers;
}

} // namespace

class tst_DocumentFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Registered so QSignalSpy can record the FindRequest that listed carries.
    void initTestCase() { qRegisterMetaType<FindRequest>(); }
    void init()
    {
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Every test runs at the same fixed moment; the dialog's date pickers run from the first
        // of this clock's month up to its day.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2007, 11, 20), QTime(9, 30)));
        Clock::install(m_clock.get());
    }
    void cleanup()
    {
        // The clock is uninstalled before it is destroyed, so Clock is never left pointing at a
        // deleted object between tests.
        Clock::install(nullptr);
        m_clock.reset();
        m_prompter.reset();
    }

    // Every filter over the fixture: the numbers listed, in the order the list shows them.
    void queries_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<FindRequest>("request");
        QTest::addColumn<QStringList>("numbers");
        // Builds receipt numbers from single digits: jh({4, 1}) gives JH07110004, JH07110001; a
        // number above 9 would add a digit.
        const auto jh = [](std::initializer_list<int> n) {
            QStringList list;
            for (int i : n)
                list << u"JH0711000"_s + QString::number(i);
            return list;
        };
        // Every row is repeated for each engine that test::testEngines returns, with the engine
        // name leading the row name.
        for (const QString &e : test::testEngines()) {
            const QByteArray name = e.toUtf8();
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::addRow("%s %s", name.constData(), what);
            };
            // Audited lists 4 and 1, the rows with zt Y; NotAudited lists 5 and 2 and leaves out
            // 3, whose zf is Y.
            row("audited, void or not") << e << u"jhd"_s << FindRequest::ofKind(Kind::Audited) << jh({4, 1});
            row("not audited leaves void out")
                << e << u"jhd"_s << FindRequest::ofKind(Kind::NotAudited) << jh({5, 2});
            row("void") << e << u"jhd"_s << FindRequest::ofKind(Kind::Void) << jh({3});
            row("all, newest first") << e << u"jhd"_s << FindRequest::ofKind(Kind::All)
                                     << jh({5, 4, 3, 2, 1});
            // A default FindRequest asks for the newest list; with only five rows, under its limit
            // of 30, it matches All.
            row("newest") << e << u"jhd"_s << FindRequest() << jh({5, 4, 3, 2, 1});
            // Both edge days count and a one-day range works; a reversed range lists nothing
            // instead of being swapped.
            row("dates take both edge days")
                << e << u"jhd"_s << FindRequest::dates(day("2007-11-01"), day("2007-11-30")) << jh({4, 3, 2});
            row("dates of one day") << e << u"jhd"_s
                                    << FindRequest::dates(day("2007-11-30"), day("2007-11-30")) << jh({4});
            row("dates the wrong way round")
                << e << u"jhd"_s << FindRequest::dates(day("2007-11-30"), day("2007-11-01")) << QStringList();
            // Text matches anywhere in the column, in any letter case: ab12 finds both PO-ab12 and
            // AB12-9, and surrounding spaces are trimmed first.
            row("text anywhere, any letter case")
                << e << u"jhd"_s << FindRequest::search(u"yqdh"_s, u"ab12"_s) << jh({3, 1});
            row("text trimmed") << e << u"jhd"_s << FindRequest::search(u"yqdh"_s, u"  AB12 "_s)
                                << jh({3, 1});
            // Percent and underscore count as plain characters, so only x%y and q_1 match; a quote
            // matches no row and the query still runs.
            row("percent is a character")
                << e << u"jhd"_s << FindRequest::search(u"yqdh"_s, u"%"_s) << jh({2});
            row("underscore is a character")
                << e << u"jhd"_s << FindRequest::search(u"yqdh"_s, u"_"_s) << jh({5});
            row("quote is a character")
                << e << u"jhd"_s << FindRequest::search(u"yqdh"_s, u"'"_s) << QStringList();
            // An empty text lists every row, JH07110004 included, even though its yqdh is NULL.
            row("empty text finds every row")
                << e << u"jhd"_s << FindRequest::search(u"yqdh"_s, {}) << jh({5, 4, 3, 2, 1});
            row("party column") << e << u"jhd"_s << FindRequest::search(u"GysName"_s, u"乙"_s) << jh({5, 2});
            // rq is searched by its shown text, so the month text finds the three receipts inside
            // the month and neither neighbour.
            row("date as shown") << e << u"jhd"_s << FindRequest::search(u"rq"_s, u"2007-11"_s)
                                 << jh({4, 3, 2});
            // Requisitions use a different table and different flags, and their department is
            // searched through bm_name.
            row("other type, not audited")
                << e << u"lld"_s << FindRequest::ofKind(Kind::NotAudited) << QStringList{u"LL07110003"_s};
            row("other type, department") << e << u"lld"_s << FindRequest::search(u"bm_name"_s, u"装配"_s)
                                          << QStringList{u"LL07110003"_s, u"LL07110001"_s};
            row("other type, dates") << e << u"lld"_s
                                     << FindRequest::dates(day("2007-11-01"), day("2007-11-30"))
                                     << QStringList{u"LL07110002"_s, u"LL07110001"_s};
            // For department returns, All keeps table order, while Audited sorts by number,
            // highest first.
            row("department returns: all in table order")
                << e << u"tld"_s << FindRequest::ofKind(Kind::All)
                << QStringList{u"TL07110002"_s, u"TL07110003"_s, u"TL07110001"_s};
            row("department returns: audited by number")
                << e << u"tld"_s << FindRequest::ofKind(Kind::Audited)
                << QStringList{u"TL07110002"_s, u"TL07110001"_s};
            // Sheets are ordered by pddh, their own number column, and zt is searched by its shown
            // status words rather than Y or N.
            row("stocktaking sheets by their own number") << e << u"pdzy"_s << FindRequest::ofKind(Kind::All)
                                                          << QStringList{u"PD07110002"_s, u"PD07110001"_s};
            row("stocktaking sheets: status in words")
                << e << u"pdzy"_s << FindRequest::search(u"zt"_s, u"已审核"_s)
                << QStringList{u"PD07110001"_s};
            row("adjustments by counter")
                << e << u"dzd"_s << FindRequest::search(u"pdr"_s, u"赵"_s) << QStringList{u"DZ07110002"_s};
        }
    }
    void queries()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typeKey);
        QFETCH(FindRequest, request);
        QFETCH(QStringList, numbers);
        test::TestHome home(engine);
        addFixture(home.db());
        const DocumentType &t = type(typeKey);
        // DocumentFind needs only the type and the engine; columnOf then runs the query
        // separately.
        const DocumentFind find(t, home.db().engine());
        const gridtools::GridQuery query = find.query(request);
        // The list is read from the type's keyColumn, so one comparison works for each type's own
        // number column.
        QCOMPARE(columnOf(home.db(), query, t.keyColumn), numbers);
        // The grid shows the type's find columns, in order.
        QCOMPARE(query.columns.size(), t.find.columns.size());
        for (int i = 0; i < query.columns.size(); ++i)
            QCOMPARE(query.columns[i].field, t.find.columns[i].field);
    }

    // The list the entry window starts with holds the 30 highest numbers, newest first.
    void newestThirty_data() { test::addEngineRows(); }
    void newestThirty()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        QList<Header> headers;
        // Stored in scrambled order, so the limit must follow the numbers.
        for (int i : {12, 33, 1, 31, 5, 32, 20, 2})
            headers << Header{u"JH0711"_s + QString::number(i).rightJustified(4, u'0'),
                              "2007-11-01",
                              "N",
                              "N",
                              {},
                              u"甲厂"_s};
        // Adds 3 to 30 except 5, 12 and 20, which the scrambled batch already holds, so each
        // number from 1 to 33 appears once; rightJustified turns 5 into JH07110005.
        for (int i = 3; i <= 30; ++i)
            if (i != 5 && i != 12 && i != 20)
                headers << Header{u"JH0711"_s + QString::number(i).rightJustified(4, u'0'),
                                  "2007-11-01",
                                  "N",
                                  "N",
                                  {},
                                  u"甲厂"_s};
        addHeaders(home.db(), type(u"jhd"_s), headers);
        const DocumentFind find(type(u"jhd"_s), home.db().engine());
        const QStringList newest = columnOf(home.db(), find.query(FindRequest()), u"jhbh"_s);
        // Of 33 receipts the newest list keeps 30, from JH07110033 down to JH07110004, dropping 3,
        // 2 and 1; every row has the same date, so only the number decides.
        QCOMPARE(newest.size(), 30);
        QCOMPARE(newest.first(), u"JH07110033"_s);
        QCOMPARE(newest.last(), u"JH07110004"_s);
        QStringList sorted = newest;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        QCOMPARE(newest, sorted);
        // All has no limit and lists all 33.
        QCOMPARE(columnOf(home.db(), find.query(FindRequest::ofKind(Kind::All)), u"jhbh"_s).size(), 33);
    }

    // A search may name only a column of the grid, and a text the engines can search for.
    void refusedSearches_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // zt is a header column but not one of the grid's search columns, so it is refused the
        // same way as a statement text or a null field.
        QTest::newRow("not a grid column") << u"zt"_s << u"Y"_s << u"请选择条件"_s;
        QTest::newRow("statement as a field") << u"jhbh = jhbh OR 1"_s << u"1"_s << u"请选择条件"_s;
        QTest::newRow("no field") << QString() << u"1"_s << u"请选择条件"_s;
        QTest::newRow("too long") << u"yqdh"_s << QString(201, u'甲')
                                  << u"查询内容太长：最多 200 个字符，请缩短后再查询。"_s;
    }
    void refusedSearches()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The refusal happens inside query() itself, before any database is used, so no TestHome
        // is opened and only the engine is passed.
        const DocumentFind find(type(u"jhd"_s), db::Engine::Sqlite);
        try {
            find.query(FindRequest::search(field, text));
            QFAIL("the search was not refused");
        } catch (const db::DbError &e) {
            // Refusals are thrown as db::DbError carrying the text the user is shown.
            QCOMPARE(e.message(), message);
        }
    }

    // The dialog of each member: its given name, its caption with the count, its search columns.
    void members_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("fields");
        const QStringList receipt{u"原始单号"_s, u"单据编号"_s, u"进货日期"_s,
                                  u"供应厂商"_s, u"经办人"_s,   u"仓库名称"_s};
        for (const QString &e : test::testEngines()) {
            const QByteArray n = e.toUtf8();
            QTest::addRow("%s receipts", n.constData())
                << e << u"jhd"_s << u"Twfind1"_s << u"查找(共5笔)"_s << receipt;
            QTest::addRow("%s sales", n.constData())
                << e << u"xsd"_s << u"Twfind7"_s << u"查找销售单(共0笔)"_s
                << QStringList{u"原始单号"_s, u"单据编号"_s, u"销售日期"_s,
                               u"客户名称"_s, u"经办人"_s,   u"仓库名称"_s};
            QTest::addRow("%s adjustments down", n.constData())
                << e << u"djd"_s << u"Twfind13"_s << u"查找调减单(共0笔)"_s
                << QStringList{u"调整单号"_s, u"调整日期"_s, u"盘点人"_s, u"制单人"_s};
            QTest::addRow("%s stocktaking", n.constData())
                << e << u"pdzy"_s << u"Tw_fd_pd"_s << u"查找盘点单(共2笔)"_s
                << QStringList{u"盘点单单编号"_s, u"盘点日期"_s, u"盘点人"_s, u"状态"_s};
        }
    }
    void members()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typeKey);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, fields);
        test::TestHome home(engine);
        addFixture(home.db());
        // The dialog reads through a second connection, not the one the fixture was written on.
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        // The caption counts follow the fixture: five receipts, two sheets, and no sales or
        // down-adjustment rows.
        const auto dialog = std::make_unique<ui::DocumentFindDialog>(program.context, type(typeKey));
        dialog->show();
        QCOMPARE(dialog->objectName(), name);
        QCOMPARE(dialog->windowTitle(), caption);
        auto *field = child<QComboBox>(dialog.get(), u"searchField"_s);
        QStringList titles;
        for (int i = 0; i < field->count(); ++i)
            titles << field->itemText(i);
        QCOMPARE(titles, fields);
        QCOMPARE(field->currentIndex(), 0);
        // From the first of the month to today.
        QCOMPARE(child<QDateEdit>(dialog.get(), u"fromDate"_s)->date(), QDate(2007, 11, 1));
        QCOMPARE(child<QDateEdit>(dialog.get(), u"toDate"_s)->date(), QDate(2007, 11, 20));
        QCOMPARE(dialog->focusWidget(), child<QLineEdit>(dialog.get(), u"searchText"_s));
        // Row 0 is PD07110002, listed first by number, and its zt N shows in column 3 as status
        // words.
        if (typeKey == u"pdzy")
            QCOMPARE(dialog->grid()->source()->text(0, 3), u"未审核"_s);
    }

    // The list the entry window left is shown without a query; each query answers the entry
    // window with its request and the first document, a click with that row's document.
    void searchAnswersEntryWindow_data() { test::addEngineRows(); }
    void searchAnswersEntryWindow()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        addFixture(home.db());
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        const auto dialog = std::make_unique<ui::DocumentFindDialog>(program.context, type(u"jhd"_s),
                                                                     FindRequest::ofKind(Kind::Void));
        QSignalSpy listed(dialog.get(), &ui::DocumentFindDialog::listed);
        QSignalSpy chosen(dialog.get(), &ui::DocumentFindDialog::documentChosen);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->windowTitle(), u"查找(共1笔)"_s);
        QVERIFY(child<QRadioButton>(dialog.get(), u"voidRadio"_s)->isChecked());
        QCOMPARE(listed.size(), 0);
        QCOMPARE(chosen.size(), 0);

        // Choosing a filter emits listed with its request and documentChosen with the first row,
        // here JH07110005, the higher of the two numbers.
        QTest::mouseClick(child<QRadioButton>(dialog.get(), u"notAuditedRadio"_s), Qt::LeftButton, {},
                          QPoint(6, 6));
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.takeFirst().first().value<FindRequest>(), FindRequest::ofKind(Kind::NotAudited));
        QCOMPARE(numbersOf(chosen), QStringList{u"JH07110005"_s});
        QCOMPARE(dialog->windowTitle(), u"查找(共2笔)"_s);
        chosen.clear();

        // The dates of the pickers, both edge days counted.
        child<QDateEdit>(dialog.get(), u"toDate"_s)->setDate(QDate(2007, 11, 30));
        // Runs from the first of the month, as the dialog set it, to the month's last day:
        // receipts 4, 3 and 2, with JH07110004 answered first.
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"datesButton"_s), Qt::LeftButton);
        QCOMPARE(listed.takeFirst().first().value<FindRequest>(),
                 FindRequest::dates(QDate(2007, 11, 1), QDate(2007, 11, 30)));
        QCOMPARE(numbersOf(chosen), QStringList{u"JH07110004"_s});
        QCOMPARE(dialog->windowTitle(), u"查找(共3笔)"_s);
        chosen.clear();

        // The text in the chosen column; Enter in the box brings the focus to the search button, and
        // Enter there searches.
        auto *field = child<QComboBox>(dialog.get(), u"searchField"_s);
        // The column is picked by its item data, the field name, not by the title shown.
        field->setCurrentIndex(field->findData(u"GysName"_s));
        auto *text = child<QLineEdit>(dialog.get(), u"searchText"_s);
        typeText(text, u" 甲 "_s);
        // Enter in the text box only moves focus; listed stays empty until Enter is pressed on the
        // search button.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(listed.size(), 0);
        QCOMPARE(dialog->focusWidget(), child<QPushButton>(dialog.get(), u"searchButton"_s));
        QTest::keyClick(child<QPushButton>(dialog.get(), u"searchButton"_s), Qt::Key_Return);
        // The request holds the trimmed text; the supplier search finds JH07110003 and JH07110001,
        // and the first of these is answered.
        QCOMPARE(listed.takeFirst().first().value<FindRequest>(), FindRequest::search(u"GysName"_s, u"甲"_s));
        QCOMPARE(numbersOf(chosen), QStringList{u"JH07110003"_s});
        QCOMPARE(dialog->windowTitle(), u"查找(共2笔)"_s);
        chosen.clear();

        // A click on a row shows its document; the list stays.
        clickRow(dialog->grid(), 1);
        // Row 1 of that two-row list is JH07110001; a click answers it without running a new
        // query.
        QCOMPARE(numbersOf(chosen), QStringList{u"JH07110001"_s});
        QCOMPARE(listed.size(), 0);
        chosen.clear();

        // Nothing found: an empty document and a count of nought.
        typeText(text, u"无此厂"_s);
        // No match still emits listed and answers a null number, so the entry window shows an
        // empty document and no message appears.
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"searchButton"_s), Qt::LeftButton);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(numbersOf(chosen), QStringList{QString()});
        QCOMPARE(dialog->windowTitle(), u"查找(共0笔)"_s);
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // "选 定 &X" answers the current row and closes; a double click closes after its click; "退 出 &Q"
    // closes without answering.
    void closing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("answers");
        for (const QString &e : test::testEngines()) {
            const QByteArray n = e.toUtf8();
            QTest::addRow("%s choose", n.constData())
                << e << u"chooseButton"_s << QStringList{u"JH07110003"_s};
            QTest::addRow("%s double click", n.constData())
                << e << u"doubleClick"_s << QStringList{u"JH07110003"_s};
            QTest::addRow("%s quit", n.constData()) << e << u"closeButton"_s << QStringList();
        }
    }
    void closing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, how);
        QFETCH(QStringList, answers);
        test::TestHome home(engine);
        addFixture(home.db());
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        // Heap-allocated and watched by a QPointer because closing must delete the dialog itself;
        // the pointer turns null once it is gone.
        QPointer<ui::DocumentFindDialog> dialog = new ui::DocumentFindDialog(program.context, type(u"jhd"_s));
        // A dialog left open by a failed check must not outlive its database.
        const auto leftOpen = qScopeGuard([&] { delete dialog.data(); });
        QSignalSpy chosen(dialog.data(), &ui::DocumentFindDialog::documentChosen);
        QSignalSpy listed(dialog.data(), &ui::DocumentFindDialog::listed);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Row 2 of the newest-first list is JH07110003, the answer expected from both choose and
        // double click.
        dialog->grid()->setCurrentRow(2);
        if (how == u"doubleClick")
            clickRow(dialog->grid(), 2, true);
        else
            QTest::mouseClick(child<QPushButton>(dialog, how), Qt::LeftButton);
        QCOMPARE(numbersOf(chosen), answers);
        QCOMPARE(listed.size(), 0);
        // Runs pending deferred deletes, so a dialog that scheduled its own deletion on close is
        // gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }

    // A document of the type written elsewhere: the list runs its query again, keeps the current
    // document and answers nothing; a write of another type leaves the list alone.
    void staleAfterChange_data() { test::addEngineRows(); }
    void staleAfterChange()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        addFixture(home.db());
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        const auto dialog = std::make_unique<ui::DocumentFindDialog>(program.context, type(u"jhd"_s),
                                                                     FindRequest::ofKind(Kind::NotAudited));
        QSignalSpy chosen(dialog.get(), &ui::DocumentFindDialog::documentChosen);
        QSignalSpy listed(dialog.get(), &ui::DocumentFindDialog::listed);
        dialog->show();
        // The not-audited list holds JH07110005 and JH07110002; row 1 is made current to check
        // that it survives the refresh.
        dialog->grid()->setCurrentRow(1);
        QCOMPARE(dialog->currentNumber(), u"JH07110002"_s);

        // Written straight into the table, so the dialog can learn of it only through an
        // announcement.
        addHeaders(home.db(), type(u"jhd"_s), {{u"JH07110006"_s, "2007-11-20", "N", "N", {}, u"丁厂"_s}});
        // An announcement for another type must not rerun the query, so the count stays at 2.
        documents::DocumentEvents::instance().announce(u"lld"_s, u"LL07110009"_s);
        QCOMPARE(dialog->grid()->source()->totalRows(), 2);
        QCOMPARE(dialog->windowTitle(), u"查找(共2笔)"_s);

        documents::DocumentEvents::instance().announce(u"jhd"_s, u"JH07110006"_s);
        QCOMPARE(dialog->grid()->source()->totalRows(), 3);
        QCOMPARE(dialog->windowTitle(), u"查找(共3笔)"_s);
        // The new receipt leads the list in the number column, and JH07110002 moves to row 2 yet
        // stays current, with no signal sent to the entry window.
        QCOMPARE(dialog->grid()->source()->text(0, 1), u"JH07110006"_s);
        QCOMPARE(dialog->currentNumber(), u"JH07110002"_s);
        QCOMPARE(dialog->grid()->currentRow(), 2);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(listed.size(), 0);
    }

    // A search without a column, a text too long, a query the database fails: each is said, and
    // nothing is answered to the entry window.
    void refusedAndFailedQueries_data() { test::addEngineRows(); }
    void refusedAndFailedQueries()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        addFixture(home.db());
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        const auto dialog = std::make_unique<ui::DocumentFindDialog>(program.context, type(u"jhd"_s));
        QSignalSpy chosen(dialog.get(), &ui::DocumentFindDialog::documentChosen);
        QSignalSpy listed(dialog.get(), &ui::DocumentFindDialog::listed);
        dialog->show();

        // An index of -1 leaves no search column chosen, which gets the information prompt.
        child<QComboBox>(dialog.get(), u"searchField"_s)->setCurrentIndex(-1);
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"searchButton"_s), Qt::LeftButton);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].title, u"系统提示"_s);
        QCOMPARE(m_prompter->messages[0].text, u"请选择条件"_s);
        QCOMPARE(m_prompter->messages[0].icon, PromptIcon::Information);
        QCOMPARE(dialog->grid()->source()->totalRows(), 5);

        child<QComboBox>(dialog.get(), u"searchField"_s)->setCurrentIndex(0);
        child<QLineEdit>(dialog.get(), u"searchText"_s)->setText(QString(201, u'甲'));
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"searchButton"_s), Qt::LeftButton);
        QCOMPARE(m_prompter->messages.size(), 2);
        QCOMPARE(m_prompter->messages[1].text, u"查询内容太长：最多 200 个字符，请缩短后再查询。"_s);
        // A refused search leaves the dialog's request as it was, here the default one it opened
        // with.
        QCOMPARE(dialog->request(), FindRequest());

        // Dropping wwl_jhd_top makes the next query fail in the database itself instead of being
        // refused before it runs.
        home.db().exec(u"DROP TABLE wwl_jhd_top"_s);
        // The failure must be logged with this prefix; QTest fails the test if no such warning
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^query failed: "_s));
        QTest::mouseClick(child<QRadioButton>(dialog.get(), u"allRadio"_s), Qt::LeftButton, {}, QPoint(6, 6));
        QCOMPARE(m_prompter->messages.size(), 3);
        QCOMPARE(m_prompter->messages[2].icon, PromptIcon::Error);
        QVERIFY(m_prompter->messages[2].text.startsWith(u"查询失败："_s));
        // After a failed query the grid is empty and the caption shows nought, and nothing reaches
        // the entry window.
        QCOMPARE(dialog->grid()->source()->totalRows(), 0);
        QCOMPARE(dialog->windowTitle(), u"查找(共0笔)"_s);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(listed.size(), 0);
    }

private:
    // Created afresh by init for each test; the tests read the messages it records.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // The program's clock from init to cleanup, installed through Clock::install.
    std::unique_ptr<FixedClock> m_clock;
};

// QTEST_MAIN rather than the GUI-less form, since these tests show widgets.
QTEST_MAIN(tst_DocumentFind)
#include "tst_documentfind.moc"
