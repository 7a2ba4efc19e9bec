/*
 * Drives the document windows through their buttons and menu actions the way a user does: opening
 * each type, making a receipt, typing cells, the goods picker, audit, void, delete, browsing,
 * finding, printing, and the rights that refuse these actions. init installs a FixedClock and a
 * new ScriptedPrompter, logs in as the creator and calls answerHeaderLookups; cleanup uninstalls
 * the clock. Each test then builds a TestHome database for one engine, a TestContext over it, and
 * windows from test::openWindow. The window's messages are read back from the prompter, whose
 * queued answers reply to its questions. Results are checked both in the window and directly in
 * the database. saveReceipt is the usual way to get a stored receipt, and most tests start from
 * the number it returns.
 */
#include "DocumentWindowDriver.h"
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/documents/DocumentStore.h"
#include "core/outside/ReportEngine.h"
#include "support/ModalWindows.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/documents/DocumentFindDialog.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsBrowser.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/outside/ReportPreviewWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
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

// init logs in as kCreator for every test; only otherCreator switches to kOther, so it can act on
// a document it did not create.
const QString kCreator = u"U01"_s;
const QString kOther = u"U02"_s;

// Returns the text of one column in the row of table whose jhbh is number. The table and column
// are joined into the SQL as given, so callers pass only fixed names.
QString flag(db::Database &db, const QString &table, const QString &number, const QString &column)
{
    return db::valueText(
        db.scalar(u"SELECT "_s + column + u" FROM "_s + table + u" WHERE jhbh = ?"_s, {number}));
}

// Counts the rows of table that carry the number; it works on a header table or a line table.
int lineCount(db::Database &db, const QString &table, const QString &number)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE jhbh = ?"_s, {number}).toInt();
}

// Collects the texts of the buttons whose parent is the window itself, in findChildren order.
// Buttons inside child panels are left out.
QStringList toolBar(QWidget *window)
{
    QStringList texts;
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        // The tool bar's buttons share one row, in their order.
        if (b->parentWidget() == window)
            texts << b->text();
    }
    return texts;
}

// A receipt of the creator with one line, saved through the window: its number.
QString saveReceipt(ui::DocumentWindow *window, ScriptedPrompter &prompter,
                    const QStringList &codes = {u"A1"_s})
{
    // Starts a new document, fills the header with fillHeader and adds one line per code. The
    // number is read before saving because the window shows it as soon as add is clicked.
    click(window, u"addButton"_s);
    test::fillHeader(window);
    for (const QString &code : codes)
        window->addGoodsLine(test::goods(code));
    const QString number = window->shownNumber();
    // Cleared so that the check below sees only the messages from the save.
    prompter.clear();
    click(window, u"saveButton"_s);
    // A save that does not report success only logs a warning, so the calling test fails on its
    // own later assertions.
    if (prompter.texts() != QStringList{u"数据保存成功！"_s})
        qWarning("save said %s", qPrintable(prompter.texts().join(u" | "_s)));
    return number;
}

} // namespace

class tst_DocumentWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new prompter for each test, so no message or queued answer carries over from the
        // previous test.
        m_prompter = std::make_unique<ScriptedPrompter>();
        // The fixed time 2007-11-20 09:30 makes the window's dates and document numbers the same
        // on every run.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2007, 11, 20), QTime(9, 30)));
        Clock::install(m_clock.get());
        test::logInAs(kCreator, u"张三"_s);
        test::answerHeaderLookups();
    }
    void cleanup()
    {
        // The clock is uninstalled before it is destroyed, so Clock is never left pointing at a
        // freed object.
        Clock::install(nullptr);
        m_clock.reset();
        m_prompter.reset();
    }

    // Every type opens as its own window: caption, name, tool bar in order, and a registry entry
    // that makes its menu entry live.
    void opening_data()
    {
        // The expected caption is the type's caption followed by (ID. and its function code).
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        for (const QString &e : test::testEngines())
            for (const documents::DocumentType &t : documents::DocumentTypes::all())
                QTest::addRow("%s %s", qPrintable(e), qPrintable(t.key))
                    << e << t.key << t.caption + u"(ID."_s + t.functionCode + u")"_s;
    }
    // No rights are granted here, yet the window must open in browse state with add enabled and
    // save disabled.
    void opening()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        TestHome home(engine);
        TestContext program(home.db());
        auto window = test::openWindow(program, key);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->objectName(), docType(key).windowClass);
        // Thirteen buttons in the order every type shares. pdzy inserts three more, and the exit
        // button always comes last.
        QStringList expected{u"增加 &A"_s, u"编辑 &E"_s, u"作废 &Z"_s, u"删除 &D"_s, u"保存 &S"_s,
                             u"取消 &C"_s, u"查找 &F"_s, u"前单 &B"_s, u"后单 &N"_s, u"审核"_s,
                             u"打印 &P"_s, u"增行 &+"_s, u"减行 &-"_s};
        if (key == u"pdzy")
            expected << u"存货调增"_s << u"存货调减"_s << u"导Excel"_s;
        expected << u"退出 &Q"_s;
        QCOMPARE(toolBar(window.get()), expected);
        QVERIFY(!window->isEditing());
        QVERIFY(test::button(window.get(), u"addButton"_s)->isEnabled());
        QVERIFY(!test::button(window.get(), u"saveButton"_s)->isEnabled());
        // A registry entry under the window class is what makes the type's menu entry work.
        QVERIFY(ui::FunctionRegistry::contains(docType(key).windowClass));
        // The registered factory makes this window.
        std::unique_ptr<QWidget> made(
            ui::FunctionRegistry::factory(docType(key).windowClass)(program.context, nullptr));
        // The made window is held by the unique_ptr and destroyed when the test ends.
        QCOMPARE(made->objectName(), docType(key).windowClass);
    }

    // The road of a receipt: a new number, the pickers, lines, the save and its log.
    void newReceipt_data() { test::addEngineRows(); }
    void newReceipt()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        // The creator gets every right for function 4003, the right every jhd test in this file
        // grants.
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        // A fresh database holds no receipts, so the window opens with no number shown.
        QVERIFY(window->shownNumber().isEmpty());

        click(window.get(), u"addButton"_s);
        QVERIFY(window->isEditing());
        // The number carries 07 and 11, the fixed clock's year and month, and 0001 because it is
        // the first receipt of that month.
        QCOMPARE(window->shownNumber(), u"JH07110001"_s);
        QCOMPARE(test::fieldText(window.get(), u"Zdr"_s), u"张三"_s);
        // Zdr shows the logged-in name, and the creation time is the fixed clock's time.
        QCOMPARE(test::fieldText(window.get(), u"JianDanRQ"_s), u"2007-11-20 09:30:00"_s);
        QVERIFY(window->findChild<QWidget *>(u"headerPanel"_s)->isEnabled());
        // fillHeader fills the header through its pickers. The supplier and the currency's rate
        // field bbru then show the values checked next.
        test::fillHeader(window.get());
        QCOMPARE(test::fieldText(window.get(), u"GysName"_s), u"甲厂"_s);
        QCOMPARE(test::fieldText(window.get(), u"bbru"_s), u"1"_s);
        QVERIFY(window->addGoodsLine(test::goods(u"A1"_s)));
        QVERIFY(window->addGoodsLine(test::goods(u"A2"_s)));
        QVERIFY(test::typeCell(window.get(), 0, u"shl"_s, u"3"_s));
        QVERIFY(test::typeCell(window.get(), 0, u"jj"_s, u"2.5"_s));
        // Calculated while typed: amount and base units.
        QCOMPARE(window->linesModel()->cellValue(0, u"jejs"_s).toDouble(), 7.5);
        QCOMPARE(window->linesModel()->cellValue(0, u"Jshljs"_s).toDouble(), 36.0);
        // The second line is numbered 2, its position plus one.
        QCOMPARE(window->linesModel()->cellValue(1, u"DNoJs"_s).toInt(), 2);
        // The mcxh footer shows 2, one per line. The shl footer shows 4, the 3 typed plus the
        // default quantity of 1 on the second line.
        QCOMPARE(window->grid()->footerText(u"mcxh"_s), u"2"_s);
        QCOMPARE(window->grid()->footerText(u"shl"_s), u"4"_s);

        click(window.get(), u"saveButton"_s);
        // A successful save shows exactly one message, with this title.
        QCOMPARE(m_prompter->texts(), QStringList{u"数据保存成功！"_s});
        QCOMPARE(m_prompter->messages.first().title, u"提示信息"_s);
        QVERIFY(!window->isEditing());
        QCOMPARE(window->status().text(), u"未审核"_s);
        // After the save, the browse list holds just the new number and the status shows as not
        // audited.
        QCOMPARE(window->browseNumbers(), QStringList{u"JH07110001"_s});
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, u"JH07110001"_s, u"GysName"_s), u"甲厂"_s);
        // The line with DNo 1 stores jj as 2.5, the price typed into the first line.
        QCOMPARE(db::valueText(db.scalar(u"SELECT jj FROM wwl_jhd_main WHERE jhbh = ? AND DNo = 1"_s,
                                         {u"JH07110001"_s})),
                 u"2.5"_s);
        QCOMPARE(lineCount(db, u"wwl_jhd_main"_s, u"JH07110001"_s), 2);
        // The log row for the number records the add button's text as its action.
        QCOMPARE(db::valueText(db.scalar(u"SELECT jl FROM wwl_xtrj_log WHERE jhbh = ?"_s, {u"JH07110001"_s})),
                 u"增加 &A"_s);
    }

    // The login's display formats shape quantity, unit price and amount; the others show as stored.
    void displayFormats_data() { test::addEngineRows(); }
    void displayFormats()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        test::grantAll(home.db(), kCreator, u"4003"_s);
        // The current login is copied, given three formats and set back before the window is
        // opened.
        LoginContext login = LoginContext::current();
        login.quantityFormat = u"0.000"_s;
        login.priceFormat = u"#,##0.00"_s;
        login.amountFormat = u"0.0"_s;
        LoginContext::set(login);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"jhd"_s);
        click(window.get(), u"addButton"_s);
        window->addGoodsLine(test::goods(u"A1"_s));
        test::typeCell(window.get(), 0, u"shl"_s, u"3"_s);
        test::typeCell(window.get(), 0, u"jj"_s, u"2.5"_s);
        ui::DocumentLinesModel *model = window->linesModel();
        const auto shown = [model](const QString &field) {
            return model->index(0, model->columnOf(field)).data(Qt::DisplayRole).toString();
        };
        // 0.000 gives 3.000, #,##0.00 gives 2.50 and 0.0 gives 7.5. Jshljs has no login format and
        // shows 36 as stored.
        QCOMPARE(shown(u"shl"_s), u"3.000"_s);
        QCOMPARE(shown(u"jj"_s), u"2.50"_s);
        QCOMPARE(shown(u"jejs"_s), u"7.5"_s);
        QCOMPARE(shown(u"Jshljs"_s), u"36"_s);
    }

    // Enter moves on to the next cell, whether it closes an editor or not; after a line's last
    // column it goes to the next line's first, and the last cell of the last line stays.
    void enterMovesOn_data() { test::addEngineRows(); }
    void enterMovesOn()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        test::grantAll(home.db(), kCreator, u"4003"_s);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"jhd"_s);
        // The window is shown and made active so that real focus changes and key events reach the
        // grid.
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        click(window.get(), u"addButton"_s);
        window->addGoodsLine(test::goods(u"A1"_s));
        window->addGoodsLine(test::goods(u"A2"_s));
        QTableView *view = window->grid()->view();
        QAbstractItemModel *model = view->model();
        // Finds a column by its header title, or returns -1. The test moves by the titles the user
        // sees.
        const auto columnTitled = [model](const QString &title) {
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        // Describes the current cell as its row and column title, for example "0 单价".
        const auto current = [view, model] {
            const QModelIndex at = view->currentIndex();
            return u"%1 %2"_s.arg(at.row()).arg(model->headerData(at.column(), Qt::Horizontal).toString());
        };

        const QModelIndex quantity = model->index(0, columnTitled(u"数量"_s));
        view->setFocus();
        view->setCurrentIndex(quantity);
        view->edit(quantity);
        // The editor is the cell's index widget if there is one; otherwise it is whatever widget
        // has focus after edit() is called.
        QWidget *editor =
            view->indexWidget(quantity) ? view->indexWidget(quantity) : QApplication::focusWidget();
        QVERIFY(editor && editor != view);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        // Ctrl+A selects the present quantity, so typing 4 replaces it instead of adding a digit.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, u"4"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor closes after the key; one cell on, not two.
        QTest::qWait(50);
        // Exactly one column on: the committed edit and the Return key must not each move the
        // current cell.
        QCOMPARE(current(), u"0 单价"_s);
        // Focus returns to the view once the editor is gone, and the typed 4 is stored in the
        // line.
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QCOMPARE(window->linesModel()->cellValue(0, u"shl"_s).toDouble(), 4.0);

        // Return without an open editor also moves one column to the right.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(current(), u"0 合计金额"_s);
        // From a line's last column, Return wraps to the first column of the next line, titled No.
        view->setCurrentIndex(model->index(0, columnTitled(u"备注(Main)"_s)));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(current(), u"1 No."_s);
        // On the last column of the last line, Return leaves the current cell where it is.
        view->setCurrentIndex(model->index(1, columnTitled(u"备注(Main)"_s)));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(current(), u"1 备注(Main)"_s);
    }

    // The goods picker's line contract: consumables only on loans out and back.
    void consumables_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<bool>("taken");
        // Only jiechu and hairu take goods from the consumables warehouse, matching
        // acceptsConsumables in the type table; lld still takes goods from another warehouse.
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s receipt refuses a consumable", qPrintable(e))
                << e << u"jhd"_s << u"易耗品仓"_s << false;
            QTest::addRow("%s requisition refuses a consumable", qPrintable(e))
                << e << u"lld"_s << u"易耗品仓"_s << false;
            QTest::addRow("%s requisition takes other goods", qPrintable(e))
                << e << u"lld"_s << u"原料仓"_s << true;
            QTest::addRow("%s loan out takes a consumable", qPrintable(e))
                << e << u"jiechu"_s << u"易耗品仓"_s << true;
            QTest::addRow("%s loan return takes a consumable", qPrintable(e))
                << e << u"hairu"_s << u"易耗品仓"_s << true;
        }
    }
    void consumables()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(QString, warehouse);
        QFETCH(bool, taken);
        TestHome home(engine);
        test::grantAll(home.db(), kCreator, docType(key).functionCode);
        TestContext program(home.db());
        auto window = test::openWindow(program, key);
        // Not while browsing.
        QVERIFY(!window->addGoodsLine(test::goods(u"C1"_s, warehouse)));
        // Once add is clicked the window is editing, and the goods line is taken or refused by the
        // type.
        click(window.get(), u"addButton"_s);
        QCOMPARE(window->addGoodsLine(test::goods(u"C1"_s, warehouse)), taken);
        QCOMPARE(window->document().lines.size(), taken ? 1 : 0);
        if (taken) {
            // A taken line carries the window's number in jhbh, quantity 1, price 0 and the goods'
            // Jshlh of 12.
            const documents::DocumentLine &line = window->document().lines.first();
            QCOMPARE(line.text(u"jhbh"_s), window->shownNumber());
            QCOMPARE(line.text(u"shl"_s), u"1"_s);
            QCOMPARE(line.text(u"jj"_s), u"0"_s);
            QCOMPARE(line.text(u"Jshlh"_s), u"12"_s);
        }
        // Neither a refusal nor an accepted line shows any message.
        QVERIFY(m_prompter->texts().isEmpty());
    }

    // "增行" opens the goods picker, whose chosen goods become lines; consumables are left to the
    // types that take them.
    void goodsPicker_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("codes");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s requisition", qPrintable(e)) << e << u"lld"_s << QStringList{u"G1"_s, u"G2"_s};
            QTest::addRow("%s loan out", qPrintable(e))
                << e << u"jiechu"_s << QStringList{u"G1"_s, u"G2"_s, u"G3"_s};
        }
    }
    void goodsPicker()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(QStringList, codes);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, docType(key).functionCode);
        // Three goods in three warehouses. G3 is in the consumables warehouse, so only jiechu ends
        // up with all three.
        const QList<std::pair<QString, QString>> goods{
            {u"G1"_s, u"原料仓"_s}, {u"G2"_s, u"成品仓"_s}, {u"G3"_s, u"易耗品仓"_s}};
        // Each goods row has DW K and Hdw 1000, which the first line must show as dw and Jshlh.
        for (const auto &[code, warehouse] : goods)
            db.exec(u"INSERT INTO wwl_main (bm, mcxh, gg, ck, leibie, lb, hpsx, DW, Hdw, CDW, user_name_bh, "
                    "HPZTai) VALUES (?, ?, 'M3', ?, '螺丝', 'A', '原料', 'K', 1000, 'PCS', 'U01', 'Y')"_s,
                    {code, QString(u"货品"_s + code), warehouse});
        TestContext program(db);
        auto window = test::openWindow(program, key);
        click(window.get(), u"addButton"_s);
        bool picked = false;
        // Handles the next modal window. If it is the goods picker, the handler marks every row
        // and chooses them. Any modal is then closed so that the click can return.
        test::onNextModal([&](QWidget *modal) {
            auto *picker = qobject_cast<ui::GoodsPicker *>(modal);
            if (picker) {
                picked = true;
                picker->browser()->grid()->selectAllRows();
                picker->chooseMarked();
            }
            if (modal)
                modal->close();
        });
        click(window.get(), u"addLineButton"_s);
        // The add-line button must have opened the picker.
        QVERIFY(picked);
        QStringList got;
        for (const documents::DocumentLine &line : window->document().lines)
            got << line.text(u"bm"_s);
        // lld ends up with G1 and G2 only: the picker offers all three, and the type drops the
        // consumable.
        QCOMPARE(got, codes);
        QCOMPARE(window->document().lines.first().text(u"Jshlh"_s), u"1000"_s);
        QCOMPARE(window->document().lines.first().text(u"dw"_s), u"K"_s);
    }

    // Refusals by the document's state: an audited document is not edited, voided or deleted; a
    // void one may be deleted only.
    void stateRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // An audited document refuses edit, void and delete. A void document refuses edit and void
        // only, because deleting a void document is allowed.
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s edit audited", qPrintable(e))
                << e << u"audited"_s << u"editButton"_s << u"此单已审核, 单据编号为 JH07110001 不能编辑。"_s;
            QTest::addRow("%s void audited", qPrintable(e))
                << e << u"audited"_s << u"voidButton"_s << u"此单已审核, 单据编号为 JH07110001 不能作废。"_s;
            QTest::addRow("%s delete audited", qPrintable(e))
                << e << u"audited"_s << u"deleteButton"_s
                << u"此单已审核, 单据编号为 JH07110001 不能删除。"_s;
            QTest::addRow("%s edit void", qPrintable(e))
                << e << u"void"_s << u"editButton"_s << u"此单已作废, 单据编号为 JH07110001 不能编辑。"_s;
            QTest::addRow("%s void void", qPrintable(e))
                << e << u"void"_s << u"voidButton"_s << u"此单已作废, 单据编号为 JH07110001 不能作废。"_s;
        }
    }
    void stateRefusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, state);
        QFETCH(QString, button);
        QFETCH(QString, message);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        const QString number = saveReceipt(window.get(), *m_prompter);
        // Audit is a button that opens the audit menu; the auditAction item in it does the
        // auditing.
        if (state == u"audited") {
            click(window.get(), u"auditButton"_s);
            trigger(window.get(), u"auditAction"_s);
            QCOMPARE(window->status().text(), u"已审核"_s);
            // Once audited, the audit item is disabled and the unaudit item enabled.
            QVERIFY(!window->auditMenu()->findChild<QAction *>(u"auditAction"_s)->isEnabled());
            QVERIFY(window->auditMenu()->findChild<QAction *>(u"unauditAction"_s)->isEnabled());
        } else {
            click(window.get(), u"voidButton"_s);
            QCOMPARE(window->status().text(), u"已作废"_s);
        }
        // Cleared so that only the refusal's message is compared.
        m_prompter->clear();
        click(window.get(), button);
        QCOMPARE(m_prompter->texts(), QStringList{message});
        QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
        QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Warning);
        QVERIFY(!window->isEditing());
        // The single line is still stored, and zf is Y only where the document was voided before
        // the click.
        QCOMPARE(lineCount(db, u"wwl_jhd_main"_s, number), 1);
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zf"_s), state == u"void" ? u"Y"_s : u"N"_s);
    }

    // With no document shown, edit, void and delete say there is nothing to act on.
    void nothingShown_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s edit", qPrintable(e)) << e << u"editButton"_s << u"没有您要编辑的记录"_s;
            QTest::addRow("%s void", qPrintable(e)) << e << u"voidButton"_s << u"没有您要作废的记录"_s;
            QTest::addRow("%s delete", qPrintable(e)) << e << u"deleteButton"_s << u"没有您要删除记录"_s;
        }
    }
    void nothingShown()
    {
        QFETCH(QString, engine);
        QFETCH(QString, button);
        QFETCH(QString, message);
        TestHome home(engine);
        // Grants every right for function 3000 and opens lld. The fresh database has nothing to
        // show, so each button has nothing to act on.
        test::grantAll(home.db(), kCreator, u"3000"_s);
        TestContext program(home.db());
        auto window = test::openWindow(program, u"lld"_s);
        QVERIFY(window->shownNumber().isEmpty());
        click(window.get(), button);
        QCOMPARE(m_prompter->texts(), QStringList{message});
        // These messages use the information icon, where the state refusals use the warning icon.
        QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Information);
        QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
        QVERIFY(!window->isEditing());
    }

    // A void document: audit is closed to it, deleting takes header and lines.
    void voidDocument_data() { test::addEngineRows(); }
    void voidDocument()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        const QString number = saveReceipt(window.get(), *m_prompter);

        // Voiding asks; No leaves the document valid.
        m_prompter->clear();
        // One No answer is queued. Later questions find the queue empty, and the clicks marked Yes
        // below rely on the answer the prompter gives then.
        m_prompter->answers.enqueue(PromptAnswer::No);
        click(window.get(), u"voidButton"_s);
        QCOMPARE(m_prompter->texts(),
                 QStringList{u"确定要作废, 单据编号为 JH07110001 这条记录吗？一旦作废将无法恢复。"_s});
        QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Question);
        // After the No, zf stays N and the status is unchanged.
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zf"_s), u"N"_s);
        QCOMPARE(window->status().text(), u"未审核"_s);

        click(window.get(), u"voidButton"_s); // Yes
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zf"_s), u"Y"_s);
        QCOMPARE(window->status().text(), u"已作废"_s);
        // The status label in the window shows the same text as status().
        QCOMPARE(window->findChild<QLabel *>(u"status"_s)->text(), u"已作废"_s);
        // Both audit items are disabled on a void document, so audit and unaudit cannot be reached
        // from the menu.
        QVERIFY(!window->auditMenu()->findChild<QAction *>(u"auditAction"_s)->isEnabled());
        QVERIFY(!window->auditMenu()->findChild<QAction *>(u"unauditAction"_s)->isEnabled());
        // Voiding writes exactly one log row with the void button's text.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log WHERE jhbh = ? AND jl = ?"_s,
                           {number, u"作废 &Z"_s})
                     .toInt(),
                 1);

        // The audit item, were it reached, is refused by the store.
        m_prompter->clear();
        window->audit();
        // Calling audit() directly gets past the disabled menu item, and the store itself must
        // refuse, leaving zt at N.
        QCOMPARE(m_prompter->texts(), QStringList{u"此单已作废, 单据编号为 JH07110001 不能审核。"_s});
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zt"_s), u"N"_s);

        m_prompter->clear();
        click(window.get(), u"deleteButton"_s); // Yes
        QCOMPARE(m_prompter->texts(),
                 QStringList{u"确定要删除, 单据编号为 JH07110001 这条记录吗？一旦删除将无法恢复。"_s});
        // Deleting removes the header and its lines, and the window then shows nothing and has an
        // empty browse list.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toInt(), 0);
        QCOMPARE(lineCount(db, u"wwl_jhd_main"_s, number), 0);
        QVERIFY(window->shownNumber().isEmpty());
        QVERIFY(window->browseNumbers().isEmpty());
    }

    // Someone else's document: edit, void and delete are the creator's or the administrator's;
    // audit is anyone's with the right.
    void otherCreator_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s edit", qPrintable(e))
                << e << u"editButton"_s << u"您没有权限编辑, 单据编号为 JH07110001。"_s << u"系统提示"_s;
            QTest::addRow("%s void", qPrintable(e))
                << e << u"voidButton"_s << u"您没有权限作废, 单据编号为 JH07110001。"_s << u"系统提示"_s;
            QTest::addRow("%s delete", qPrintable(e))
                << e << u"deleteButton"_s << u"您没有权限删除, 单据编号为 JH07110001。"_s << u"提示"_s;
        }
    }
    void otherCreator()
    {
        QFETCH(QString, engine);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        // Both users get every right for 4003, so only who created the document differs.
        test::grantAll(db, kOther, u"4003"_s);
        TestContext program(db);
        QString number;
        {
            // This first window is destroyed at the end of its block, before the login changes to
            // kOther.
            auto window = test::openWindow(program, u"jhd"_s);
            number = saveReceipt(window.get(), *m_prompter);
        }
        test::logInAs(kOther, u"王五"_s);
        auto window = test::openWindow(program, u"jhd"_s);
        // The reopened window shows the newest stored receipt.
        QCOMPARE(window->shownNumber(), number);
        m_prompter->clear();
        click(window.get(), button);
        QCOMPARE(m_prompter->texts(), QStringList{message});
        // The title differs by action: delete uses 提示, while edit and void use 系统提示.
        QCOMPARE(m_prompter->messages.first().title, title);
        QVERIFY(!window->isEditing());
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zf"_s), u"N"_s);
        QCOMPARE(lineCount(db, u"wwl_jhd_main"_s, number), 1);

        // Audit and unaudit by a user who is not the creator go through without a message, setting
        // zt to Y and back to N.
        m_prompter->clear();
        click(window.get(), u"auditButton"_s);
        trigger(window.get(), u"auditAction"_s);
        QVERIFY(m_prompter->texts().isEmpty());
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zt"_s), u"Y"_s);
        trigger(window.get(), u"unauditAction"_s);
        QCOMPARE(flag(db, u"wwl_jhd_top"_s, number, u"zt"_s), u"N"_s);
    }

    // Each operation right, refused, stops its button with the one message and changes nothing.
    void operationRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("flag"); // index into DSP ADP EDP ZFP DLP SHP PRP
        QTest::addColumn<QString>("button");
        for (const QString &e : test::testEngines()) {
            // Index 0 is never denied here; indexes 1 to 5 each deny one of add, edit, void,
            // delete and audit.
            QTest::addRow("%s add", qPrintable(e)) << e << 1 << u"addButton"_s;
            QTest::addRow("%s edit", qPrintable(e)) << e << 2 << u"editButton"_s;
            QTest::addRow("%s void", qPrintable(e)) << e << 3 << u"voidButton"_s;
            QTest::addRow("%s delete", qPrintable(e)) << e << 4 << u"deleteButton"_s;
            QTest::addRow("%s audit", qPrintable(e)) << e << 5 << u"auditButton"_s;
        }
    }
    void operationRights()
    {
        QFETCH(QString, engine);
        QFETCH(int, flag);
        QFETCH(QString, button);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        {
            auto window = test::openWindow(program, u"jhd"_s);
            saveReceipt(window.get(), *m_prompter);
        }
        // Ten Y flags with one N, granted for 4003 after the receipt was saved with full rights.
        QStringList flags(10, u"Y"_s);
        flags[flag] = u"N"_s;
        test::grant(db, kCreator, u"4003"_s, flags);
        // A new window is opened after the rights change.
        auto window = test::openWindow(program, u"jhd"_s);
        m_prompter->clear();
        click(window.get(), button);
        QCOMPARE(m_prompter->texts(), QStringList{u"对不起！您没有这个权限,请联系管理员。"_s});
        QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Error);
        QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
        QVERIFY(!window->isEditing());
        // Exactly one header with zf N shows that nothing was added, voided or deleted.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_jhd_top WHERE zf = 'N'"_s).toInt(), 1);
    }

    // Removing every line of a stored document and saving deletes its lines; the header stays.
    void removeAllLines_data() { test::addEngineRows(); }
    void removeAllLines()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        // A receipt with three lines, A1, A2 and A3.
        const QString number = saveReceipt(window.get(), *m_prompter, {u"A1"_s, u"A2"_s, u"A3"_s});
        QCOMPARE(lineCount(db, u"wwl_jhd_main"_s, number), 3);

        // "减行" outside editing does nothing; inside it asks, and No keeps the line.
        click(window.get(), u"editButton"_s);
        // Edit puts the stored receipt into editing, so removing lines is allowed.
        QVERIFY(window->isEditing());
        m_prompter->clear();
        m_prompter->answers.enqueue(PromptAnswer::No);
        click(window.get(), u"removeLineButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"请确认是否要删除？"_s});
        QCOMPARE(window->document().lines.size(), 3);
        // The current line goes.
        window->grid()->setCurrentRow(1);
        click(window.get(), u"removeLineButton"_s);
        QCOMPARE(window->document().lines.size(), 2);
        QCOMPARE(window->document().lines.at(1).text(u"bm"_s), u"A3"_s);
        QCOMPARE(window->linesModel()->cellValue(1, u"DNoJs"_s).toInt(), 2);
        // Two more removals take the remaining lines; no answer is queued, so both confirm.
        click(window.get(), u"removeLineButton"_s);
        click(window.get(), u"removeLineButton"_s);
        m_prompter->clear();
        // With no line left, the button reports that there is nothing to remove instead of asking.
        click(window.get(), u"removeLineButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"没有记录可删除"_s});
        // Saving with no lines deletes the stored lines and keeps the header, and the save is
        // logged once under the edit button's text.
        click(window.get(), u"saveButton"_s);
        QCOMPARE(m_prompter->texts().last(), u"数据保存成功！"_s);
        QCOMPARE(lineCount(db, u"wwl_jhd_main"_s, number), 0);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_jhd_top WHERE jhbh = ?"_s, {number}).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log WHERE jhbh = ? AND jl = ?"_s,
                           {number, u"编辑 &E"_s})
                     .toInt(),
                 1);
    }

    // The price rights: JJ hides the unit price, JE the amount; print item A needs one of them.
    void priceRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s both", qPrintable(e)) << e << u"Y"_s << u"Y"_s;
            QTest::addRow("%s amount only", qPrintable(e)) << e << u"N"_s << u"Y"_s;
            QTest::addRow("%s price only", qPrintable(e)) << e << u"Y"_s << u"N"_s;
            QTest::addRow("%s neither", qPrintable(e)) << e << u"N"_s << u"N"_s;
        }
    }
    void priceRights()
    {
        QFETCH(QString, engine);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        {
            auto window = test::openWindow(program, u"jhd"_s);
            saveReceipt(window.get(), *m_prompter);
        }
        // The first two fields carry the price and amount rights under test; the last two are
        // always Y.
        const WindowRights rights{price, amount, u"Y"_s, u"Y"_s};
        auto window = test::openWindow(program, u"jhd"_s, rights);
        window->show();
        // The jj column shows only with the price right and jejs only with the amount right; shl
        // always shows.
        QCOMPARE(window->grid()->isColumnShown(u"jj"_s), price == u"Y");
        QCOMPARE(window->grid()->isColumnShown(u"jejs"_s), amount == u"Y");
        QVERIFY(window->grid()->isColumnShown(u"shl"_s));

        // A preview with prices needs either right. With neither, no preview window exists and the
        // prompter holds the refusal.
        const bool mayPreview = price == u"Y" || amount == u"Y";
        m_prompter->clear();
        trigger(window.get(), u"previewAction"_s);
        auto previews = window->findChildren<ui::ReportPreviewWindow *>();
        QCOMPARE(previews.size(), mayPreview ? 1 : 0);
        QCOMPARE(m_prompter->texts(),
                 mayPreview ? QStringList() : QStringList{u"您没有查看单价或金额的权限,"_s});
        // The previews are deleted so that the next findChildren counts only the new one.
        qDeleteAll(previews);

        // Without prices the preview always opens, with the four datasets.
        trigger(window.get(), u"previewNoPricesAction"_s);
        previews = window->findChildren<ui::ReportPreviewWindow *>();
        QCOMPARE(previews.size(), 1);
        qDeleteAll(previews);
        // The print datasets come in a fixed order of four names.
        QStringList names;
        for (const outside::ReportDataset &set : window->printDatasets())
            names << set.name;
        QCOMPARE(names, (QStringList{u"TOP"_s, u"Main"_s, u"OtherDanJuName"_s, u"OtherDanJuNameComp"_s}));
        const outside::ReportDataset *top = outside::findDataset(window->printDatasets(), u"TOP"_s);
        // The TOP row carries the shown number, and Main has one row for the receipt's single
        // goods A1.
        QCOMPARE(top->value(0, u"jhbh"_s).toString(), window->shownNumber());
        const outside::ReportDataset *main = outside::findDataset(window->printDatasets(), u"Main"_s);
        QCOMPARE(main->rowCount(), 1);
        QCOMPARE(main->value(0, u"bm"_s).toString(), u"A1"_s);

        // Layout design is the administrator's.
        m_prompter->clear();
        // Layout design is refused with the general rights message for a login that is not the
        // administrator.
        trigger(window.get(), u"designAction"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"对不起！您没有这个权限,请联系管理员。"_s});
    }

    // The printed header carries the labels the window shows: a purchase return keeps its deposit
    // column but shows no deposit field, so its print shows none either.
    void printedDeposit_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("shown");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s receipt", qPrintable(e)) << e << u"jhd"_s << true;
            QTest::addRow("%s return", qPrintable(e)) << e << u"thd"_s << false;
            QTest::addRow("%s sales return", qPrintable(e)) << e << u"xsthd"_s << true;
        }
    }
    void printedDeposit()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(bool, shown);
        TestHome home(engine);
        db::Database &db = home.db();
        const documents::DocumentType &type = docType(key);
        test::grantAll(db, kCreator, type.functionCode);
        TestContext program(db);
        auto window = test::openWindow(program, key);
        // A stored document of the row's type, saved the same way as a receipt.
        saveReceipt(window.get(), *m_prompter);
        // The preview without prices runs before printDatasets is read, and the preview windows it
        // opens are then deleted.
        trigger(window.get(), u"previewNoPricesAction"_s);
        qDeleteAll(window->findChildren<ui::ReportPreviewWindow *>());
        // Gives the header labels of the automatic layout built from the window's print datasets,
        // with or without prices.
        const auto labelsOf = [&](bool withPrices) {
            QStringList labels;
            for (const outside::ReportHeaderField &f :
                 outside::ReportEngine::automaticLayout(window->printDatasets(), type.caption, withPrices)
                     .headerFields)
                labels << f.label;
            return labels;
        };
        const QStringList labels = labelsOf(true);
        // The party label is printed for every type.
        QVERIFY2(labels.contains(type.partyLabel), qPrintable(labels.join(u", "_s)));
        // The deposit label is printed for jhd and xsthd, but not for thd, which shows no deposit
        // field.
        QCOMPARE(labels.contains(u"预交订金"_s), shown);
        // The deposit is an amount: the copy without prices never prints it.
        const QStringList withoutPrices = labelsOf(false);
        QVERIFY2(withoutPrices.contains(type.partyLabel), qPrintable(withoutPrices.join(u", "_s)));
        QVERIFY(!withoutPrices.contains(u"预交订金"_s));
    }

    // Without the print right the print menu is refused.
    void printRight_data() { test::addEngineRows(); }
    void printRight()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        TestContext program(home.db());
        // No rights are granted in the database here; the held rights passed to the window deny
        // the third right, and the print button is refused.
        auto window = test::openWindow(program, u"jhd"_s, test::heldRights("Y", "Y", "N", "Y"));
        click(window.get(), u"printButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"对不起！您没有这个权限,请联系管理员。"_s});
        // After the refusal the print menu stays hidden.
        QVERIFY(!window->printMenu()->isVisible());
    }

    // "前单" walks to older documents and stays on the oldest; "后单" back to the newest.
    void browseSteps_data() { test::addEngineRows(); }
    void browseSteps()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        QStringList numbers;
        // Three receipts saved in one window get 0001, 0002 and 0003.
        for (int i = 0; i < 3; ++i)
            numbers << saveReceipt(window.get(), *m_prompter);
        QCOMPARE(numbers, (QStringList{u"JH07110001"_s, u"JH07110002"_s, u"JH07110003"_s}));

        auto reopened = test::openWindow(program, u"jhd"_s);
        // A reopened window shows the newest receipt, and its browse list runs from newest to
        // oldest.
        QCOMPARE(reopened->shownNumber(), u"JH07110003"_s);
        QCOMPARE(reopened->browseNumbers(), (QStringList{u"JH07110003"_s, u"JH07110002"_s, u"JH07110001"_s}));
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            // previous steps to older receipts and stays on the oldest: 0002, 0001, then 0001
            // again.
            click(reopened.get(), u"previousButton"_s);
            shown << reopened->shownNumber();
        }
        QCOMPARE(shown, (QStringList{u"JH07110002"_s, u"JH07110001"_s, u"JH07110001"_s}));
        shown.clear();
        for (int i = 0; i < 3; ++i) {
            // next steps back toward the newest and stays there: 0002, 0003, then 0003 again.
            click(reopened.get(), u"nextButton"_s);
            shown << reopened->shownNumber();
        }
        QCOMPARE(shown, (QStringList{u"JH07110002"_s, u"JH07110003"_s, u"JH07110003"_s}));
    }

    // Cancelling a new document shows the one shown before, and stores nothing.
    void cancelNew_data() { test::addEngineRows(); }
    void cancelNew()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        const QString first = saveReceipt(window.get(), *m_prompter, {u"A1"_s, u"A2"_s});
        click(window.get(), u"addButton"_s);
        // Add shows the next number, 0002, before anything is stored.
        QCOMPARE(window->shownNumber(), u"JH07110002"_s);
        window->addGoodsLine(test::goods(u"B1"_s));
        // Cancel brings back the first receipt with its two lines and returns to browse state;
        // only one header is stored.
        click(window.get(), u"cancelButton"_s);
        QVERIFY(!window->isEditing());
        QCOMPARE(window->shownNumber(), first);
        QCOMPARE(window->document().lines.size(), 2);
        QCOMPARE(test::fieldText(window.get(), u"jhbh"_s), first);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toInt(), 1);
        QVERIFY(test::button(window.get(), u"addButton"_s)->isEnabled());
        QVERIFY(!test::button(window.get(), u"saveButton"_s)->isEnabled());
    }

    // A new document whose save fails leaves the window empty, in browse state.
    void failedSave_data() { test::addEngineRows(); }
    void failedSave()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        // One receipt is stored first, so the failed save must leave it in place.
        saveReceipt(window.get(), *m_prompter);
        click(window.get(), u"addButton"_s);
        test::fillHeader(window.get());
        window->addGoodsLine(test::goods(u"A1"_s));
        // The lines cannot be written: the whole document is rolled back.
        db.exec(u"DROP TABLE wwl_jhd_main"_s);
        // The save now fails, since the new document's lines cannot be written.
        m_prompter->clear();
        click(window.get(), u"saveButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"数据保存不成功,请重新录入！"_s});
        QCOMPARE(m_prompter->messages.first().title, u"提示"_s);
        QVERIFY(!window->isEditing());
        // The window does not return to the earlier receipt: it shows no number, no supplier and
        // no lines.
        QVERIFY(window->shownNumber().isEmpty());
        QVERIFY(test::fieldText(window.get(), u"GysName"_s).isEmpty());
        QCOMPARE(window->document().lines.size(), 0);
        // Only the first header is stored, so the new document's header was not kept.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toInt(), 1);
    }

    // The save checks of each type, in order, with the window left editing.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("picks"); // the "..." buttons clicked before saving
        QTest::addColumn<QString>("message");   // empty: saved
        for (const QString &e : test::testEngines()) {
            // Without any picks, warehouse is the first check that fails; the number and the
            // creator are already filled when add is clicked.
            QTest::addRow("%s receipt without warehouse", qPrintable(e))
                << e << u"jhd"_s << QStringList() << u"仓库名称 不能为空"_s;
            QTest::addRow("%s receipt without supplier", qPrintable(e))
                << e << u"jhd"_s << QStringList{u"ckButton"_s} << u"供应厂商 不能为空"_s;
            // Picking the warehouse, supplier and handler leaves currency as the first check jhd
            // fails.
            QTest::addRow("%s receipt without currency", qPrintable(e))
                << e << u"jhd"_s << QStringList{u"ckButton"_s, u"GysNameButton"_s, u"JbrButton"_s}
                << u"币别 不能为空"_s;
            QTest::addRow("%s sale without currency", qPrintable(e))
                << e << u"xsd"_s << QStringList{u"ckButton"_s, u"gy_nameButton"_s, u"JbrButton"_s}
                << u"币别 不能为空"_s;
            // xsthd has no currency check, so the same picks are enough to save.
            QTest::addRow("%s sales return without currency", qPrintable(e))
                << e << u"xsthd"_s << QStringList{u"ckButton"_s, u"gy_nameButton"_s, u"JbrButton"_s}
                << QString();
            QTest::addRow("%s requisition without department", qPrintable(e))
                << e << u"lld"_s << QStringList{u"ckButton"_s, u"JbrButton"_s} << u"领料部门 不能为空"_s;
            // cfd saves with the warehouse, department and handler picked.
            QTest::addRow("%s defective goods", qPrintable(e))
                << e << u"cfd"_s << QStringList{u"ckButton"_s, u"bm_nameButton"_s, u"JbrButton"_s}
                << QString();
            // chuku fails at the handler, the first check the two picks leave open.
            QTest::addRow("%s processing out without handler", qPrintable(e))
                << e << u"chuku"_s << QStringList{u"ckButton"_s, u"gy_nameButton"_s} << u"经办人 不能为空"_s;
        }
    }
    void saveChecks()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(QStringList, picks);
        QFETCH(QString, message);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, docType(key).functionCode);
        TestContext program(db);
        auto window = test::openWindow(program, key);
        click(window.get(), u"addButton"_s);
        for (const QString &pick : picks)
            test::clickTool(window.get(), pick);
        click(window.get(), u"saveButton"_s);
        // Counts the headers of the type's table. The database starts empty, so 1 means the save
        // stored the document.
        const int stored = db.scalar(u"SELECT COUNT(*) FROM "_s + docType(key).headerTable).toInt();
        if (message.isEmpty()) {
            QCOMPARE(m_prompter->texts(), QStringList{u"数据保存成功！"_s});
            QCOMPARE(stored, 1);
            QVERIFY(!window->isEditing());
        } else {
            QCOMPARE(m_prompter->texts(), QStringList{message});
            QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
            QCOMPARE(stored, 0);
            // A refused save stores nothing and leaves the window editing.
            QVERIFY(window->isEditing());
        }
    }

    // The header panel follows the type: the deposit field, the currency's rate column, the marks.
    void headerFields_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s receipt", qPrintable(e))
                << e << u"jhd"_s << QStringList{u"DinJin"_s, u"bbru"_s, u"HKPONO"_s, u"GysNameMark"_s}
                << QStringList{u"bbchu"_s};
            QTest::addRow("%s purchase return", qPrintable(e))
                << e << u"thd"_s << QStringList{u"bbru"_s} << QStringList{u"DinJin"_s};
            QTest::addRow("%s sale", qPrintable(e))
                << e << u"xsd"_s << QStringList{u"DinJin"_s, u"bbchu"_s, u"cshang_dh"_s, u"bbcnnameMark"_s}
                << QStringList{u"bbru"_s};
            QTest::addRow("%s sales return", qPrintable(e))
                << e << u"xsthd"_s << QStringList{u"DinJin"_s} << QStringList{u"bbcnnameMark"_s};
            QTest::addRow("%s requisition", qPrintable(e))
                << e << u"lld"_s << QStringList{u"bm_name"_s, u"ckMark"_s}
                << QStringList{u"DinJin"_s, u"bbcnname"_s};
            QTest::addRow("%s adjustment", qPrintable(e))
                << e << u"dzd"_s << QStringList{u"pddh"_s, u"pdr"_s, u"dzyy"_s}
                << QStringList{u"ck"_s, u"Jbr"_s};
        }
    }
    void headerFields()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        TestHome home(engine);
        TestContext program(home.db());
        auto window = test::openWindow(program, key);
        // Widgets are looked up by object name: each name in present must exist in the window, and
        // each name in absent must not.
        for (const QString &name : present)
            QVERIFY2(window->findChild<QWidget *>(name), qPrintable(name));
        for (const QString &name : absent)
            QVERIFY2(!window->findChild<QWidget *>(name), qPrintable(name));
    }

    // The find dialog fills the browse list; "前单" then walks what it found.
    void find_data() { test::addEngineRows(); }
    void find()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        auto window = test::openWindow(program, u"jhd"_s);
        for (int i = 0; i < 3; ++i)
            saveReceipt(window.get(), *m_prompter);
        // The middle one is void.
        click(window.get(), u"previousButton"_s);
        // previous from the newest receipt reaches 0002, which is then voided.
        QCOMPARE(window->shownNumber(), u"JH07110002"_s);
        click(window.get(), u"voidButton"_s);

        click(window.get(), u"findButton"_s);
        // The find dialog is a child of the window, named Twfind1.
        auto *dialog = window->findChild<ui::DocumentFindDialog *>(u"Twfind1"_s);
        QVERIFY(dialog);
        // Choosing not audited refills the browse list at once with 0003 and 0001, newest first;
        // the void 0002 is left out.
        dialog->findChild<QRadioButton *>(u"notAuditedRadio"_s)->click();
        QCOMPARE(window->browseNumbers(), (QStringList{u"JH07110003"_s, u"JH07110001"_s}));
        QCOMPARE(window->shownNumber(), u"JH07110003"_s);
        // previous now walks the found list, going from 0003 straight to 0001.
        click(window.get(), u"previousButton"_s);
        QCOMPARE(window->shownNumber(), u"JH07110001"_s);
        dialog->close();
    }

    // A document stored by another window shows in this window's browse list.
    void followsOtherWindows_data() { test::addEngineRows(); }
    void followsOtherWindows()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        test::grantAll(db, kCreator, u"4003"_s);
        TestContext program(db);
        // Two windows of the same type over one database: one stores a receipt and the other only
        // watches.
        auto watcher = test::openWindow(program, u"jhd"_s);
        auto writer = test::openWindow(program, u"jhd"_s);
        const QString number = saveReceipt(writer.get(), *m_prompter);
        // The watcher's list gains the writer's number without being reopened, but shows nothing
        // until asked to.
        QCOMPARE(watcher->browseNumbers(), QStringList{number});
        QVERIFY(watcher->shownNumber().isEmpty());
        // The watcher's document is audited by the other window: its status follows.
        click(watcher.get(), u"previousButton"_s);
        // The watcher shows the receipt as not audited until the writer audits it, and then as
        // audited.
        QCOMPARE(watcher->status().text(), u"未审核"_s);
        click(writer.get(), u"auditButton"_s);
        trigger(writer.get(), u"auditAction"_s);
        QCOMPARE(watcher->status().text(), u"已审核"_s);
    }

private:
    // Created by init and released by cleanup, so each test gets its own prompter and clock.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<FixedClock> m_clock;
};

// Creates the application object and runs every slot; the moc include supplies the Q_OBJECT code
// for the class defined in this file.
QTEST_MAIN(tst_DocumentWindow)
#include "tst_documentwindow.moc"
