/*
 * Drives the stocktaking sheet window, opened under the key "pdzy", against a fresh test database
 * for each engine row. The tests check how lines are appended, how the difference and
 * book-quantity columns are worked out, how adjustment documents are built from an audited sheet,
 * and which commands the granted rights allow. Helpers in the anonymous namespace write goods,
 * other documents and sheet lines straight into the database, and read sheet header columns back.
 * init fixes the clock and the login before each test, and cleanup undoes the installs, so no test
 * sees another's state. Prompts are scripted and recorded by the prompter, modal windows are
 * handled by one-shot hooks, and window opening goes through a recording opener.
 */
#include "DocumentWindowDriver.h"
#include "core/common/Clock.h"
#include "core/common/Wait.h"
#include "core/outside/ReportEngine.h"
#include "support/ModalWindows.h"
#include "ui/documents/StocktakingSelectionWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/outside/ReportPreviewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFocusEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::click;
using test::docType;
using test::ScriptedPrompter;
using test::TestContext;
using test::TestHome;
using test::trigger;

namespace {

// User code that init logs in and that each test grants rights to; rights granted to any other
// code would not apply to this session.
const QString kUser = u"U01"_s;

// Writes one goods row straight into wwl_main. startnu is a QVariant so a caller can also pass a
// null. In bookQuantities it is the book quantity expected before any document counts.
void addItem(db::Database &db, const QString &code, const QVariant &startnu)
{
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, startnu, ck, leibie) VALUES (?, ?, ?, ?, ?)"_s,
            {code, QString(u"货品"_s + code), startnu, u"原料仓"_s, u"原料"_s});
}

// A stored document of another computer: one line per goods code.
void addDocument(db::Database &db, const QString &key, const QString &number, const QDate &rq,
                 const QList<std::pair<QString, double>> &lines)
{
    // Header and lines go to the tables named by the document type. zt and zf are both written as
    // "N", and every line gets the same jhbh as its header.
    const documents::DocumentType &t = docType(key);
    db.exec(u"INSERT INTO "_s + t.headerTable + u" (jhbh, rq, zt, zf) VALUES (?, ?, ?, ?)"_s,
            {number, rq, u"N"_s, u"N"_s});
    for (const auto &[code, shl] : lines)
        db.exec(u"INSERT INTO "_s + t.lineTable + u" (jhbh, bm, shl) VALUES (?, ?, ?)"_s,
                {number, code, shl});
}

// Builds a line as the goods picker would hand it over: warehouse, code, name, size and unit, but
// no pddh and no quantities. The tests check that the window fills in the first and leaves the
// others empty.
documents::Row sheetLine(const QString &code)
{
    documents::Row row;
    row.set(u"ck"_s, u"原料仓"_s);
    row.set(u"bm"_s, code);
    row.set(u"mcxh"_s, QString(u"货品"_s + code));
    row.set(u"gg"_s, u"10x20"_s);
    row.set(u"dw"_s, u"个"_s);
    return row;
}

// Reads one header column of a stored sheet as text. The column name is pasted into the SQL, so
// callers pass only fixed names.
QString sheetColumn(db::Database &db, const QString &number, const QString &column)
{
    return db::valueText(db.scalar(u"SELECT "_s + column + u" FROM wwl_pdzy_top WHERE pddh = ?"_s, {number}));
}

// Records each window name it is asked for and opens nothing (it returns nullptr), so
// sheetCommands can compare the names requested by the increase and decrease buttons.
class RecordingOpener : public ui::WindowOpener
{
public:
    QWidget *openWindow(const QString &windowName) override
    {
        opened << windowName;
        return nullptr;
    }
    QStringList opened;
};

} // namespace

class tst_DocumentWindowSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_prompter = std::make_unique<ScriptedPrompter>();
        // A fixed time keeps the date-based numbers the tests expect, such as PD07110001 and
        // DZ07110001, the same on every run.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2007, 11, 20), QTime(9, 30)));
        Clock::install(m_clock.get());
        test::logInAs(kUser, u"张三"_s);
        // Every test runs its header lookups against the answers installed here; adjustments adds
        // one more of its own.
        test::answerHeaderLookups();
    }
    void cleanup()
    {
        // bookQuantities installs a lambda that captures a local list by reference. Removing it
        // here keeps it from being called after that list is gone.
        Wait::install(nullptr);
        // The clock is uninstalled before m_clock frees it, so the installed pointer never
        // outlives its object.
        Clock::install(nullptr);
        m_clock.reset();
        m_prompter.reset();
    }

    // Lines handed over in bulk take the sheet's number and follow the lines already there; they
    // are refused while browsing.
    void appendLines_data() { test::addEngineRows(); }
    void appendLines()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        test::grantAll(home.db(), kUser, u"3006"_s);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"pdzy"_s);
        window->appendLines({sheetLine(u"A1"_s)});
        QCOMPARE(window->document().lines.size(), 0);

        click(window.get(), u"addButton"_s);
        QCOMPARE(window->shownNumber(), u"PD07110001"_s);
        QVERIFY(window->addGoodsLine(test::goods(u"A0"_s, u"成品仓"_s)));
        // The stale pddh checks that an appended line's own number is overwritten with the
        // sheet's, not kept.
        documents::Row stale = sheetLine(u"A1"_s);
        stale.set(u"pddh"_s, u"PD99999999"_s);
        window->appendLines({stale, sheetLine(u"A2"_s)});
        const QList<documents::DocumentLine> &lines = window->document().lines;
        QCOMPARE(lines.size(), 3);
        QStringList codes, numbers, places, warehouses;
        for (int i = 0; i < lines.size(); ++i) {
            codes << lines.at(i).text(u"bm"_s);
            numbers << lines.at(i).text(u"pddh"_s);
            // DNoJs is read from the model rather than the line; the expected 1, 2, 3 shows it
            // numbers rows in order, continuing after the line added by hand.
            places << window->linesModel()->cellValue(i, u"DNoJs"_s).toString();
            warehouses << lines.at(i).text(u"ck"_s);
        }
        QCOMPARE(codes, (QStringList{u"A0"_s, u"A1"_s, u"A2"_s}));
        QCOMPARE(numbers, QStringList(3, u"PD07110001"_s));
        QCOMPARE(places, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        // A0 came from the goods picker with its own warehouse and keeps it, so appending never
        // copies one warehouse over all lines.
        QCOMPARE(warehouses, (QStringList{u"成品仓"_s, u"原料仓"_s, u"原料仓"_s}));
        // The goods picker's lines carry no quantities on a sheet.
        QVERIFY(lines.first().text(u"kushl"_s).isEmpty());
        QVERIFY(lines.first().text(u"shl"_s).isEmpty());
        // The footer puts its label under bm and the row count under mcxh.
        QCOMPARE(window->grid()->footerText(u"bm"_s), u"记录数:"_s);
        QCOMPARE(window->grid()->footerText(u"mcxh"_s), u"3"_s);
    }

    // The difference column: counted minus book, 0 while uncounted; counted below book is red.
    void difference_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QVariant>("counted");
        QTest::addColumn<double>("difference");
        QTest::addColumn<bool>("red");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s counted above", qPrintable(e))
                << e << QVariant(10) << QVariant(u"12"_s) << 2.0 << false;
            QTest::addRow("%s counted below", qPrintable(e))
                << e << QVariant(10) << QVariant(u"7"_s) << -3.0 << true;
            QTest::addRow("%s not counted", qPrintable(e)) << e << QVariant(10) << QVariant() << 0.0 << false;
            QTest::addRow("%s counted without book", qPrintable(e))
                << e << QVariant() << QVariant(u"4"_s) << 4.0 << false;
        }
    }
    // Worked cases against a book of 10: typing 12 gives 2; typing 7 gives -3, shown red; typing
    // nothing gives 0. With no book, typing 4 gives 4, so a missing book counts as 0.
    void difference()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, book);
        QFETCH(QVariant, counted);
        QFETCH(double, difference);
        QFETCH(bool, red);
        TestHome home(engine);
        test::grantAll(home.db(), kUser, u"3006"_s);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"pdzy"_s);
        click(window.get(), u"addButton"_s);
        documents::Row line = sheetLine(u"A1"_s);
        line.set(u"kushl"_s, book);
        window->appendLines({line});
        // The uncounted row types nothing, leaving pdshl empty so the difference must fall back to
        // 0.
        if (counted.isValid())
            QVERIFY(test::typeCell(window.get(), 0, u"pdshl"_s, counted));
        ui::DocumentLinesModel *model = window->linesModel();
        QCOMPARE(model->cellValue(0, u"cyshl"_s).toDouble(), difference);
        const QVariant colour = model->data(model->index(0, model->columnOf(u"cyshl"_s)), Qt::ForegroundRole);
        // Red is asserted only as a valid red foreground; any other colour, or no colour at all,
        // counts as not red.
        QCOMPARE(colour.isValid() && colour.value<QColor>() == QColor(Qt::red), red);
        // Book quantity and difference are never typed.
        QVERIFY(!test::typeCell(window.get(), 0, u"kushl"_s, u"1"_s));
        QVERIFY(!test::typeCell(window.get(), 0, u"cyshl"_s, u"1"_s));
    }

    // Book quantities on the cut-off date: a later receipt does not count, loans only when ticked.
    void bookQuantities_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("cutOff");
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QString>("book");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s before the receipt", qPrintable(e))
                << e << QDate(2007, 11, 9) << false << u"5"_s;
            QTest::addRow("%s on the receipt's day", qPrintable(e))
                << e << QDate(2007, 11, 10) << false << u"8"_s;
            QTest::addRow("%s with loans", qPrintable(e)) << e << QDate(2007, 11, 10) << true << u"6"_s;
            QTest::addRow("%s before everything", qPrintable(e)) << e << QDate(2007, 11, 1) << true << u"5"_s;
        }
    }
    void bookQuantities()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, cutOff);
        QFETCH(bool, loans);
        QFETCH(QString, book);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kUser, u"3006"_s);
        // B1 starts at 5; the receipt adds 3 and the earlier loan takes 2. A cut-off the day
        // before the receipt gives 5; on the receipt's day, 5+3=8; with loans ticked, 8-2=6;
        // before both documents, 5 even with loans.
        addItem(db, u"B1"_s, 5);
        addDocument(db, u"jhd"_s, u"JH07110001"_s, QDate(2007, 11, 10), {{u"B1"_s, 3}});
        addDocument(db, u"jiechu"_s, u"JJ07110001"_s, QDate(2007, 11, 5), {{u"B1"_s, 2}});
        TestContext program(db);
        QStringList waits;
        // Empty texts are skipped, so the list holds only messages that were actually shown; an
        // empty list proves the count never started.
        Wait::install([&](const QString &text) {
            if (!text.isEmpty())
                waits << text;
        });
        auto window = test::openWindow(program, u"pdzy"_s);
        click(window.get(), u"addButton"_s);
        window->appendLines({sheetLine(u"B1"_s)});
        window->findChild<QDateEdit *>(u"JSDate"_s)->setDate(cutOff);
        window->findChild<QCheckBox *>(u"includeLoans"_s)->setChecked(loans);

        // No leaves the book quantities as they are.
        m_prompter->answers.enqueue(PromptAnswer::No);
        // This click takes the queued No, so the confirmation appears but no counting runs.
        click(window.get(), u"bookButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"请先确定截止日期是否正确，要继续进行吗？"_s});
        QCOMPARE(m_prompter->messages.first().title, u"提示"_s);
        QVERIFY(window->document().lines.first().text(u"kushl"_s).isEmpty());
        QVERIFY(waits.isEmpty());

        // Nothing is queued this time, and the test expects the count to run and show the wait
        // message once.
        click(window.get(), u"bookButton"_s);
        QCOMPARE(window->document().lines.first().text(u"kushl"_s), book);
        QCOMPARE(waits, QStringList{u"正在统计数据，请等候..."_s});
        QCOMPARE(window->grid()->footerText(u"kushl"_s), book);
        // Twice gives the same; the save keeps it.
        click(window.get(), u"bookButton"_s);
        QCOMPARE(window->document().lines.first().text(u"kushl"_s), book);
        test::clickTool(window.get(), u"pdrButton"_s);
        // After the save the line table must hold the book quantity, and the header must hold the
        // cut-off date as yyyy-MM-dd text.
        click(window.get(), u"saveButton"_s);
        QCOMPARE(m_prompter->texts().last(), u"数据保存成功！"_s);
        QCOMPARE(
            db::valueText(db.scalar(u"SELECT kushl FROM wwl_pdzy_main WHERE pddh = ?"_s, {u"PD07110001"_s})),
            book);
        QCOMPARE(sheetColumn(db, u"PD07110001"_s, u"JSDate"_s), cutOff.toString(u"yyyy-MM-dd"));
    }

    // From sheet to adjustments: the differences become lines, the audit records the link, and
    // the link blocks un-auditing the sheet until the adjustment is un-audited.
    void adjustments_data() { test::addEngineRows(); }
    void adjustments()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        // Three codes are granted because this test opens the sheet and both adjustment windows.
        for (const QString &code : {u"3006"_s, u"3007"_s, u"3008"_s})
            test::grantAll(db, kUser, code);
        for (const QString &code : {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s})
            addItem(db, code, 10);
        TestContext program(db);

        auto sheet = test::openWindow(program, u"pdzy"_s);
        click(sheet.get(), u"addButton"_s);
        // Every book is 10. The counts make A1 +2 and A2 -3; A4 matches, and A3 stays uncounted,
        // so both give 0. So the raise gets only A1 with 2, and the cut gets only A2 with 3.
        sheet->appendLines({sheetLine(u"A1"_s), sheetLine(u"A2"_s), sheetLine(u"A3"_s), sheetLine(u"A4"_s)});
        click(sheet.get(), u"bookButton"_s);
        test::typeCell(sheet.get(), 0, u"pdshl"_s, u"12"_s);
        test::typeCell(sheet.get(), 1, u"pdshl"_s, u"7"_s);
        test::typeCell(sheet.get(), 3, u"pdshl"_s, u"10"_s); // A3 is never counted
        test::clickTool(sheet.get(), u"pdrButton"_s);
        click(sheet.get(), u"saveButton"_s);
        const QString sheetNumber = sheet->shownNumber();
        QCOMPARE(sheetNumber, u"PD07110001"_s);
        click(sheet.get(), u"auditButton"_s);
        trigger(sheet.get(), u"auditAction"_s);
        QCOMPARE(sheetColumn(db, sheetNumber, u"zt"_s), u"Y"_s);

        // The sheet lookup is answered with this sheet's number, so pddhButton picks it for each
        // adjustment.
        test::answerLookup(lookupnames::GetPanDianHuoPin, {sheetNumber, {}, {}});
        // Opens a new adjustment, tries to add a hand line (which must add none), picks the sheet
        // through its tool and sets the reason text.
        const auto adjustment = [&](const QString &key, const QString &reason) {
            auto window = test::openWindow(program, key);
            click(window.get(), u"addButton"_s);
            // No lines by hand.
            click(window.get(), u"addLineButton"_s);
            test::clickTool(window.get(), u"pddhButton"_s);
            window->findChild<QComboBox *>(u"dzyy"_s)->setEditText(reason);
            return window;
        };
        auto up = adjustment(u"dzd"_s, u"盘盈"_s);
        QCOMPARE(test::fieldText(up.get(), u"pddh"_s), sheetNumber);
        QCOMPARE(test::fieldText(up.get(), u"pdr"_s), u"李四"_s);
        QCOMPARE(up->document().lines.size(), 1);
        QCOMPARE(up->document().lines.first().text(u"bm"_s), u"A1"_s);
        QCOMPARE(up->document().lines.first().text(u"shl"_s), u"2"_s);
        // Lines built from the sheet take the adjustment's own number in jhbh, not the sheet's.
        QCOMPARE(up->document().lines.first().text(u"jhbh"_s), up->shownNumber());
        // Entering the sheet number again replaces what was edited.
        test::typeCell(up.get(), 0, u"shl"_s, u"5"_s);
        // A focus-in on the pddh edit reloads the lines from the sheet, which is why the 5 typed
        // into the cell turns back into 2.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(up->findChild<QLineEdit *>(u"pddh"_s), &focusIn);
        QCOMPARE(up->document().lines.first().text(u"shl"_s), u"2"_s);
        click(up.get(), u"saveButton"_s);
        QCOMPARE(m_prompter->texts().last(), u"数据保存成功！"_s);
        const QString upNumber = up->shownNumber();
        QCOMPARE(upNumber, u"DZ07110001"_s);

        auto down = adjustment(u"djd"_s, u"盘亏"_s);
        QCOMPARE(down->document().lines.size(), 1);
        QCOMPARE(down->document().lines.first().text(u"bm"_s), u"A2"_s);
        QCOMPARE(down->document().lines.first().text(u"shl"_s), u"3"_s);

        // The sheet opened after the audit shows the link.
        click(up.get(), u"auditButton"_s);
        trigger(up.get(), u"auditAction"_s);
        // Auditing the raise writes its number into the sheet header's dzd, and the sheet window,
        // still open, shows it without being reopened.
        QCOMPARE(sheetColumn(db, sheetNumber, u"dzd"_s), upNumber);
        QCOMPARE(test::fieldText(sheet.get(), u"dzd"_s), upNumber);

        m_prompter->clear();
        // Un-auditing is refused while dzd holds a link, so zt stays Y.
        click(sheet.get(), u"auditButton"_s);
        trigger(sheet.get(), u"unauditAction"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"此单已作调增或调减处理,不能反审核，谢谢！"_s});
        QCOMPARE(m_prompter->messages.first().title, u"提示"_s);
        QCOMPARE(sheetColumn(db, sheetNumber, u"zt"_s), u"Y"_s);

        trigger(up.get(), u"unauditAction"_s);
        // Un-auditing the raise resets dzd to a single space rather than an empty string; after
        // that the sheet un-audits without any prompt.
        QCOMPARE(sheetColumn(db, sheetNumber, u"dzd"_s), u" "_s);
        m_prompter->clear();
        trigger(sheet.get(), u"unauditAction"_s);
        QVERIFY(m_prompter->texts().isEmpty());
        QCOMPARE(sheetColumn(db, sheetNumber, u"zt"_s), u"N"_s);
        QCOMPARE(sheet->status().text(), u"未审核"_s);
    }

    // The sheet's own tool-bar buttons and its print menu.
    void sheetCommands_data() { test::addEngineRows(); }
    void sheetCommands()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kUser, u"3006"_s);
        // Code 2008 is granted only "N" here; importSelection grants "Y" and gets the selection
        // window, while this test's import is refused.
        test::grant(db, kUser, u"2008"_s, {u"N"_s});
        RecordingOpener opener;
        TestContext program(db, &opener);
        auto window = test::openWindow(program, u"pdzy"_s, test::heldRights("N", "N", "Y", "N"));

        // In browse mode these two buttons only ask the opener for a window name; since the opener
        // returns nullptr, no window appears.
        click(window.get(), u"increaseButton"_s);
        click(window.get(), u"decreaseButton"_s);
        QCOMPARE(opener.opened, (QStringList{u"Twdj_dzd"_s, u"Twdj_djd"_s}));

        // The export is refused under the rights held at opening.
        click(window.get(), u"excelButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"您没有这个导出权限，请联系管理员。"_s});
        QCOMPARE(m_prompter->messages.first().title, u"提示"_s);

        // The inner panel works only while editing.
        QVERIFY(!window->findChild<QWidget *>(u"sheetPanel"_s)->isEnabled());
        click(window.get(), u"addButton"_s);
        QVERIFY(window->findChild<QWidget *>(u"sheetPanel"_s)->isEnabled());
        // While editing, the panel is enabled but the increase and export buttons are not.
        QVERIFY(!test::button(window.get(), u"increaseButton"_s)->isEnabled());
        QVERIFY(!test::button(window.get(), u"excelButton"_s)->isEnabled());
        m_prompter->clear();
        click(window.get(), u"importButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u" 对不起，您没有查看权限，请联系管理员，谢谢！"_s});
        // This refusal uses the error icon and a different title from the hint prompts above.
        QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Error);
        QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);

        // Saved with its lines, printed without any price right, and without a party.
        window->appendLines({sheetLine(u"A1"_s)});
        test::clickTool(window.get(), u"pdrButton"_s);
        click(window.get(), u"saveButton"_s);
        QStringList items;
        for (QAction *a : window->printMenu()->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{u"&A 打印预览 "_s, u"&C 直接打印(无预览)"_s, u"&D 打印报表设计"_s}));
        m_prompter->clear();
        // The preview opens silently as a child window; the test deletes it so it does not linger.
        trigger(window.get(), u"previewAction"_s);
        QVERIFY(m_prompter->texts().isEmpty());
        const auto previews = window->findChildren<ui::ReportPreviewWindow *>();
        QCOMPARE(previews.size(), 1);
        qDeleteAll(previews);
        QStringList names;
        for (const outside::ReportDataset &set : window->printDatasets())
            names << set.name;
        QCOMPARE(names, (QStringList{u"TOP"_s, u"Main"_s, u"OtherDanJuNameComp"_s}));
        // The book quantities are those of the cut-off date, which prints beside the sheet's date.
        const outside::ReportLayout layout =
            outside::ReportEngine::automaticLayout(window->printDatasets(), window->type().caption);
        QStringList labels;
        for (const outside::ReportHeaderField &f : layout.headerFields)
            labels << f.label;
        QVERIFY2(labels.contains(u"截止日期"_s), qPrintable(labels.join(u", "_s)));
        // The automatic layout must place the cut-off label right after the sheet date's label.
        QCOMPARE(labels.indexOf(u"截止日期"_s), labels.indexOf(u"盘点日期"_s) + 1);
    }

    // "批量导入货品" opens the goods selection with the sheet's loans choice; what it lists comes
    // over as lines of the sheet shown.
    // On a new installation the administrator fills a sheet from the goods selection: its
    // function is one the installation grants rights for, like every other.
    void administratorOpensSelection_data() { test::addEngineRows(); }
    void administratorOpensSelection()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        // This login gets no grantAll call; the selection must still open for it with no refusal
        // prompt.
        test::logInAs(u"QZ508"_s, u"sysop"_s);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"pdzy"_s);
        click(window.get(), u"addButton"_s);
        QVERIFY(window->isEditing());
        bool opened = false;
        // The hook closes whatever modal appears, so the import click can return; opened records
        // only whether it was the selection window.
        test::onNextModal([&](QWidget *modal) {
            opened = qobject_cast<ui::StocktakingSelectionWindow *>(modal) != nullptr;
            if (modal)
                modal->close();
        });
        click(window.get(), u"importButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList());
        QVERIFY(opened);
    }

    void importSelection_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("loans");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s without loans", qPrintable(e)) << e << false;
            QTest::addRow("%s with loans", qPrintable(e)) << e << true;
        }
    }
    void importSelection()
    {
        QFETCH(QString, engine);
        QFETCH(bool, loans);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kUser, u"3006"_s);
        test::grant(db, kUser, u"2008"_s, {u"Y"_s});
        addItem(db, u"A1"_s, 3);
        addItem(db, u"A2"_s, 4);
        TestContext program(db);
        auto window = test::openWindow(program, u"pdzy"_s);
        click(window.get(), u"addButton"_s);
        window->appendLines({sheetLine(u"A0"_s)});
        window->findChild<QCheckBox *>(u"includeLoans"_s)->setChecked(loans);
        // Starting at the opposite of the expected value makes the check fail if the hook never
        // sees a selection window.
        bool seenLoans = !loans;
        test::onNextModal([&](QWidget *modal) {
            auto *selection = qobject_cast<ui::StocktakingSelectionWindow *>(modal);
            if (!selection) {
                if (modal)
                    modal->close();
                return;
            }
            seenLoans = selection->includesLoans();
            // showData lists the goods and chooseListed takes them all over into the sheet.
            selection->showData();
            selection->chooseListed();
        });
        click(window.get(), u"importButton"_s);
        QCOMPARE(seenLoans, loans);
        QVERIFY(m_prompter->texts().isEmpty());
        QStringList codes, numbers;
        for (const documents::DocumentLine &line : window->document().lines) {
            codes << line.text(u"bm"_s);
            numbers << line.text(u"pddh"_s);
        }
        // A0, added by hand, stays first; the listed goods follow it in the order listed.
        QCOMPARE(codes, (QStringList{u"A0"_s, u"A1"_s, u"A2"_s}));
        QCOMPARE(numbers, QStringList(3, window->shownNumber()));
        // DNoJs continues from the line already there, so the third row is 3.
        QCOMPARE(window->linesModel()->cellValue(2, u"DNoJs"_s).toInt(), 3);
    }

    // With the export right the grid goes to the file chosen, named after the window.
    void exportGrid_data() { test::addEngineRows(); }
    void exportGrid()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        test::grantAll(home.db(), kUser, u"3006"_s);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"pdzy"_s);
        click(window.get(), u"addButton"_s);
        window->appendLines({sheetLine(u"A1"_s), sheetLine(u"A2"_s)});
        test::clickTool(window.get(), u"pdrButton"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(window->grid()->title(), u"货品资料盘点单录入"_s);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sheet.csv"_s);
        // The queued file name answers the save dialog that the export button asks for.
        m_prompter->fileNames.enqueue(path);
        m_prompter->clear();
        click(window.get(), u"excelButton"_s);
        // QTRY_VERIFY polls while events run, so the check also passes if the file is written
        // after the click returns.
        QTRY_VERIFY(QFile::exists(path));
        // Returns an empty array when the file cannot be opened, so the checks fail instead of
        // reading nothing valid.
        const auto written = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY(written().contains("A2"));
        QVERIFY(written().contains("A1"));
    }

private:
    // Recreated in init and reset in cleanup, so each test reads only its own prompt texts and
    // answers.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Owned here, installed in init, and freed in cleanup only after Clock::install(nullptr).
    std::unique_ptr<FixedClock> m_clock;
};

// QTEST_MAIN builds the main that runs each private slot, running the data-driven ones once per
// row. The moc include supplies the meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(tst_DocumentWindowSheet)
#include "tst_documentwindow_sheet.moc"
