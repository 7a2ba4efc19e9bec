/*
 * Drives the code-table maintenance windows, the named look-ups and the company-profile form
 * through Qt Test on each test database engine, checking both widget state and the rows left in
 * the tables. A Session gives each test its user in LoginContext, registered windows, a second
 * connection for the windows and a scripted prompter; tests read what it showed through texts()
 * and messages, and queue answers for its questions. Helpers click buttons by object name, type
 * text key by key, and script the next modal dialog, so NamedLookup::run can be driven while its
 * own event loop runs. Each test builds its Session first, opens a window, acts, then compares
 * prompter texts and single-column queries.
 */
#include "core/common/LoginContext.h"
#include "core/common/LookupNames.h"
#include "core/masterdata/CodeTables.h"
#include "support/ModalWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/CodeTableDialog.h"
#include "ui/masterdata/CodeTableWindows.h"
#include "ui/masterdata/CompanyProfileWindow.h"
#include "ui/masterdata/OperatorPicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace zivo;
using masterdata::CodeTable;
using masterdata::FieldInput;
using ui::CodeTableDialog;
using ui::LookupChoice;

// These declarations let LookupChoice and PromptAnswer be data columns read back with QFETCH.
Q_DECLARE_METATYPE(LookupChoice)
Q_DECLARE_METATYPE(zivo::PromptAnswer)

namespace zivo::ui {
// QCOMPARE finds this overload in LookupChoice's namespace and prints both sides as "(first,
// second, third)" on failure; QTest::toString hands back a new[] buffer that the test library
// frees.
char *toString(const LookupChoice &choice)
{
    return QTest::toString(u"("_s + choice.first + u", "_s + choice.second + u", "_s + choice.third + u")"_s);
}
} // namespace zivo::ui

namespace {

// The exact text expected in the prompter whenever a right flag refuses an action.
const QString refusal = u"对不起！您没这个权限。请联系管理员。"_s;
// Listed in the same order that enabledButtons walks, because QCOMPARE on the two lists checks
// order as well as membership.
const QStringList browsingButtons{u"addButton"_s, u"editButton"_s, u"deleteButton"_s, u"quitButton"_s};
const QStringList editingButtons{u"saveButton"_s, u"cancelButton"_s};

// The result of findCodeTable is dereferenced unchecked, so callers must pass a window name that
// is in the code-table list.
const CodeTable &member(const QString &windowName)
{
    return *masterdata::findCodeTable(windowName);
}

// A logged-in administrator (every right "Y") with a connection of the windows' own on a fresh home.
class Session
{
public:
    // Members are built in their declaration order: home first, then a connection opened from it,
    // then the program context over that connection. Moving the fields would build program before
    // its connection exists.
    explicit Session(const QString &engine)
        : home(engine), connection(home.openAnother()), program(*connection)
    {
        // The login is set before the windows are registered and opened, so each window sees the
        // session's user when it reads rights.
        LoginContext context;
        context.userCode = u"QZ508"_s;
        context.userName = u"sysop"_s;
        LoginContext::set(context);
        ui::registerCodeTableWindows();
    }
    // Resets the login so the next data row starts with no user.
    ~Session() { LoginContext::set({}); }
    // Setup and checks go through home's own database, while windows use the separate connection,
    // so assertions see only what was committed.
    db::Database &db() { return home.db(); }
    // code is the function's F_ID, for example "2003" for the warehouse window whose caption ends
    // "ID.2003". The value is bound as a parameter, so an empty QString is passed as it stands.
    void setRight(const QString &code, const QString &flag, const QString &value)
    {
        // flag is one of this test's constants (ADP, EDP, DLP)
        db().exec(u"UPDATE wwl_user1 SET "_s + flag + u" = ? WHERE bm = ? AND F_ID = ?"_s,
                  {value, u"QZ508"_s, code});
    }
    // Collects the first column of every result row as text; a query with no rows gives an empty
    // list.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QStringList texts;
        for (const QVariantList &row : db().rows(sql, values))
            texts.append(db::valueText(row.value(0)));
        return texts;
    }
    // Ordering by the identity column keeps the list order stable, so tests with two rows can
    // compare against a fixed list.
    QStringList names(const CodeTable &t)
    {
        return column(u"SELECT "_s + t.nameColumn + u" FROM "_s + t.table + u" ORDER BY "_s +
                      t.identityColumn);
    }

    // Opens the code table's window as its menu entry does, and waits until it is shown.
    std::unique_ptr<CodeTableDialog> openWindow(const QString &windowName)
    {
        // Built straight from the program context and the code table, not through
        // FunctionRegistry.
        auto dialog = std::make_unique<CodeTableDialog>(program.context, member(windowName));
        dialog->show();
        // A failed wait only warns; the test then goes on and fails at its own checks.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("window not exposed");
        return dialog;
    }

    test::TestHome home;
    std::unique_ptr<db::Database> connection;
    test::TestContext program;
    // Tests read what it showed through texts() and messages, and queue answers for questions
    // through answers.
    test::ScriptedPrompter prompter;
};

// Returns null when the window has no push button of that object name.
QPushButton *button(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

void click(QWidget *window, const QString &name)
{
    QPushButton *b = button(window, name);
    // QVERIFY2 inside this helper returns from the helper only: the test is marked failed, but the
    // caller carries on.
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The result is dereferenced without a check, so every window passed here must carry all seven
// buttons.
QStringList enabledButtons(QWidget *window)
{
    QStringList names;
    for (const QString &name : {u"addButton"_s, u"editButton"_s, u"deleteButton"_s, u"saveButton"_s,
                                u"cancelButton"_s, u"chooseButton"_s, u"quitButton"_s}) {
        if (button(window, name)->isEnabled())
            names.append(name);
    }
    return names;
}

// Types the text key by key, Chinese characters included (as an input method hands them over).
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // ASCII characters go through keyClick as real keys; anything else, such as "６" or "。", is
        // sent as a key event with Key_unknown and the character as its text, so the line edit's
        // input filtering still decides whether it is taken.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Number fields get "12.5", which addEditDeleteReachTheDatabase reads back from the grid;
// telephone fields get a digits-and-dash value; all other fields get the field title passed in.
QString sampleText(FieldInput input, const QString &name)
{
    switch (input) {
    case FieldInput::Number:
        return u"12.5"_s;
    case FieldInput::Telephone:
        return u"0769-8555"_s;
    default:
        return name;
    }
}

// Types a valid value into every box of the edit area: the name where the name goes.
void typeRow(CodeTableDialog &dialog, const QString &name)
{
    const CodeTable &t = dialog.table();
    for (const masterdata::CodeField &f : t.fields) {
        QLineEdit *edit = dialog.editor(f.column);
        // Fields with no editor, or a read-only one, are left to the dialog.
        if (!edit || edit->isReadOnly())
            continue;
        // Clearing first lets the helper also overwrite the values of a row being edited.
        edit->clear();
        type(edit, f.column == t.nameColumn ? name : sampleText(f.input, f.title));
    }
}

// A double click on a cell as the mouse makes it: press, release, double click, release.
void doubleClickCell(QTableView *view, int row, int column)
{
    // Clicks at the centre of the cell's visual rectangle, so the view must already be laid out
    // and the row must exist.
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

// Runs `script` on the modal dialog the next event loop shows, and closes it if the script did not.
void whenModal(const std::function<void(QDialog *)> &script)
{
    // The callback runs once the next modal window is shown, inside that window's event loop.
    test::onNextModal([script](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        // Anything other than a QDialog is left alone, and the calling test then fails on its own
        // checks.
        if (!dialog) {
            qWarning("no modal dialog");
            return;
        }
        // Laid out and shown before it is clicked at.
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("modal dialog not exposed");
        script(dialog);
        // Rejecting a window that is still open ends its exec, so the test does not hang when the
        // script did not close it.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// A supplier picker standing in for the customer/supplier window: hands over a fixed supplier, or
// leaves without choosing.
class SupplierPicker : public ui::LookupWindow
{
public:
    // m_chooses selects between handing over the fixed supplier and leaving without a choice.
    SupplierPicker(bool chooses, QWidget *parent) : LookupWindow(parent), m_chooses(chooses) {}
    // Shared by every instance. Tests clear it before opening a picker, then check it is non-empty
    // to prove the picker was shown.
    static inline QString modeSeen;

protected:
    void showEvent(QShowEvent *event) override
    {
        LookupWindow::showEvent(event);
        // Records the mode the caller set before the window was shown.
        modeSeen = lookupMode();
        // A zero-delay timer puts off the answer until control is back in the event loop, after
        // showing has finished.
        QTimer::singleShot(0, this, [this] {
            if (m_chooses)
                choose(u"精密加工厂"_s, u"GG08010003"_s, u"0769-1111"_s);
            else
                leaveWithoutChoosing();
        });
    }

private:
    bool m_chooses;
};

} // namespace

class tst_CodeTableDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every code table's window name, the company-profile window and each listed look-up name must
    // be registered.
    void windowsAndLookupsAreRegistered()
    {
        ui::registerCodeTableWindows();
        for (const CodeTable &t : masterdata::codeTables())
            QVERIFY2(ui::FunctionRegistry::contains(t.windowName), qPrintable(t.windowName));
        QVERIFY(ui::FunctionRegistry::contains(u"Twgs"_s));
        for (QStringView name :
             {lookupnames::GetCkName, lookupnames::GetJbrUserName, lookupnames::GetBuMen,
              lookupnames::GetZiLiaoDanWei, lookupnames::GetBBName, lookupnames::GetShuiBieName,
              lookupnames::GetfukuanName, lookupnames::GetSongHuoName, lookupnames::GetHuoPinEditName})
            QVERIFY2(ui::NamedLookup::isRegistered(name), qPrintable(name.toString()));
    }

    void menuOpensTheWindowWithItsCaption_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("caption");
        for (const QString &engine : test::testEngines()) {
            // Starts a row named "engine label" with the engine column already filled in, so
            // callers stream only the remaining columns.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            row("warehouses") << u"Twck"_s << u"仓库资料(ID.2003)"_s;
            row("processing centres") << u"TwJiaGong"_s << u"加工中心基本数据维护(ID.2012)"_s;
            row("company profile") << u"Twgs"_s << u"公司概况(ID.2007)"_s;
        }
    }
    void menuOpensTheWindowWithItsCaption()
    {
        QFETCH(QString, engine);
        QFETCH(QString, windowName);
        QFETCH(QString, caption);
        Session s(engine);
        // The factory gets a null parent, so the unique_ptr alone owns and deletes the window.
        std::unique_ptr<QWidget> window(
            ui::FunctionRegistry::factory(windowName)(s.program.context, nullptr));
        QVERIFY(qobject_cast<QDialog *>(window.get()));
        QCOMPARE(window->windowTitle(), caption);
        // The choose button is checked only when the window has one; when it is present, opening
        // from the menu must leave it disabled.
        if (button(window.get(), u"chooseButton"_s))
            QVERIFY(!button(window.get(), u"chooseButton"_s)->isEnabled()); // not a look-up
    }

    void addEditDeleteReachTheDatabase_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        for (const QString &engine : test::testEngines()) {
            for (const CodeTable &t : masterdata::codeTables())
                QTest::newRow(qPrintable(engine + u" "_s + t.windowName)) << engine << t.windowName;
        }
    }
    // Walks one code table through add, edit and delete, checking the buttons, the grid, the edit
    // area and the stored rows after each step.
    void addEditDeleteReachTheDatabase()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        Session s(engine);
        const CodeTable &t = member(window);
        auto dialog = s.openWindow(window);
        // In the browsing state the grid is usable and the edit area is hidden.
        QCOMPARE(enabledButtons(dialog.get()), browsingButtons);
        QVERIFY(dialog->grid()->isEnabled());
        QVERIFY(!dialog->findChild<QWidget *>(u"editArea"_s)->isVisible());

        click(dialog.get(), u"addButton"_s);
        QVERIFY(dialog->isEditing());
        QCOMPARE(enabledButtons(dialog.get()), editingButtons);
        QVERIFY(!dialog->grid()->isEnabled());
        QVERIFY(dialog->findChild<QWidget *>(u"editArea"_s)->isVisible());
        // After Add, focus starts in the name box.
        QCOMPARE(dialog->focusWidget(), dialog->editor(t.nameColumn));
        typeRow(*dialog, u"第一"_s);
        click(dialog.get(), u"saveButton"_s);
        // A valid new row is saved without any prompt, and the window goes back to browsing.
        QVERIFY2(s.prompter.texts().isEmpty(), qPrintable(s.prompter.texts().join(u'|')));
        QVERIFY(!dialog->isEditing());
        QCOMPARE(enabledButtons(dialog.get()), browsingButtons);
        QCOMPARE(s.names(t), QStringList{u"第一"_s});
        QCOMPARE(dialog->rowCount(), 1);
        // Each number field of the new row reads back in the grid as exactly "12.5", the text
        // typed by sampleText.
        for (const masterdata::CodeField &f : t.fields) {
            if (f.input == FieldInput::Number)
                QCOMPARE(dialog->currentRow().value(t.fieldIndex(f.column)), u"12.5"_s);
        }

        click(dialog.get(), u"editButton"_s);
        QCOMPARE(dialog->editor(t.nameColumn)->text(), u"第一"_s);
        dialog->editor(t.nameColumn)->clear();
        type(dialog->editor(t.nameColumn), u"第二"_s);
        // Only some tables ask before saving a rename; for the others this answer stays queued,
        // which is why it is cleared before the delete.
        s.prompter.answers.enqueue(PromptAnswer::Yes); // a renamed warehouse asks first
        click(dialog.get(), u"saveButton"_s);
        QVERIFY(!dialog->isEditing());
        QCOMPARE(s.names(t), QStringList{u"第二"_s});
        // The single row keeps identity 1000 through the edit, so the edit updated the row rather
        // than adding another one.
        QCOMPARE(s.column(u"SELECT "_s + t.identityColumn + u" FROM "_s + t.table), QStringList{u"1000"_s});

        // Clearing the texts and the leftover answer means the first delete question is answered
        // by No and nothing else.
        s.prompter.clear();
        s.prompter.answers.clear();
        s.prompter.answers.enqueue(PromptAnswer::No);
        click(dialog.get(), u"deleteButton"_s);
        QCOMPARE(s.names(t), QStringList{u"第二"_s});
        s.prompter.answers.enqueue(PromptAnswer::Yes);
        click(dialog.get(), u"deleteButton"_s);
        // The question was asked once for each press, with the table's own delete wording.
        QCOMPARE(s.prompter.texts(), QStringList(2, t.deleteQuestion));
        QCOMPARE(s.prompter.messages.last().title, u"提示"_s);
        QCOMPARE(s.prompter.messages.last().icon, PromptIcon::Question);
        QVERIFY(s.names(t).isEmpty());
        QCOMPARE(dialog->rowCount(), 0);
        // Exactly three log entries, in action order; the delete answered No added none.
        QCOMPARE(s.column(u"SELECT jl FROM wwl_xtrj_log ORDER BY id"_s),
                 (QStringList{u"增 加 &A"_s, u"编 辑 &E"_s, u"删 除 &D"_s}));
    }

    void refusedSaveKeepsEditing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            // A second add with an empty name, or with the name already saved, must be refused;
            // each table has its own wording.
            row("empty name") << u"Twfk"_s << QString() << u"付款类型 不能为空"_s;
            row("name taken") << u"Twfk"_s << u"月结30天"_s << u"付款类型 已经存在。"_s;
            row("tax name taken") << u"TwShuiBie"_s << u"月结30天"_s << u"税别名称已经存在。"_s;
            row("processing centre taken")
                << u"TwJiaGong"_s << u"月结30天"_s << u"加工名称已经存在，请重新输入。"_s;
        }
    }
    void refusedSaveKeepsEditing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Session s(engine);
        const CodeTable &t = member(window);
        auto dialog = s.openWindow(window);
        click(dialog.get(), u"addButton"_s);
        // The first row is saved so that the second add collides with it.
        typeRow(*dialog, u"月结30天"_s);
        click(dialog.get(), u"saveButton"_s);
        QCOMPARE(s.names(t), QStringList{u"月结30天"_s});

        click(dialog.get(), u"addButton"_s);
        // With an empty name, typeRow leaves the name box empty and fills only the other boxes.
        typeRow(*dialog, name);
        click(dialog.get(), u"saveButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{message});
        QCOMPARE(s.prompter.messages.first().title, u"提示"_s);
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Information);
        // A refusal keeps the typed row in the edit area and writes nothing.
        QVERIFY(dialog->isEditing());
        QCOMPARE(enabledButtons(dialog.get()), editingButtons);
        QCOMPARE(s.names(t), QStringList{u"月结30天"_s});

        // Cancel after a refusal returns to browsing and still stores nothing.
        click(dialog.get(), u"cancelButton"_s);
        QVERIFY(!dialog->isEditing());
        QCOMPARE(s.names(t), QStringList{u"月结30天"_s});
    }

    void cancelDiscardsTheEdit_data() { test::addEngineRows(); }
    void cancelDiscardsTheEdit()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const CodeTable &t = member(u"Twyg"_s);
        auto dialog = s.openWindow(u"Twyg"_s);
        for (const QString &name : {u"张三"_s, u"李四"_s}) {
            click(dialog.get(), u"addButton"_s);
            typeRow(*dialog, name);
            click(dialog.get(), u"saveButton"_s);
        }
        // The first row is selected, so the edit that is cancelled is the one on it.
        dialog->grid()->setCurrentRow(0);
        click(dialog.get(), u"editButton"_s);
        // setText changes the box without key events; Cancel must still drop the change.
        dialog->editor(t.nameColumn)->setText(u"王五"_s);
        click(dialog.get(), u"cancelButton"_s);
        QVERIFY(!dialog->isEditing());
        QCOMPARE(s.names(t), (QStringList{u"张三"_s, u"李四"_s}));
        // After the cancel, the grid's current row shows the stored name again, not "王五".
        QCOMPARE(dialog->currentRow().value(t.nameIndex()), u"张三"_s);
        QVERIFY(s.prompter.texts().isEmpty());
        // A cancelled edit writes no edit entry to the log.
        QVERIFY(s.column(u"SELECT jl FROM wwl_xtrj_log WHERE jl = ?"_s, {u"编 辑 &E"_s}).isEmpty());
    }

    void emptyTableMessages_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("message");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            // With no rows, pressing Edit or Delete shows a message; the wording differs between
            // windows, but the title and icon are the same.
            row("edit, template") << u"Twfk"_s << u"editButton"_s << u"没有您要编辑的记录。"_s;
            row("edit, warehouses") << u"Twck"_s << u"editButton"_s << u"没有您要编辑的记录。"_s;
            row("edit, short form") << u"Twsongh"_s << u"editButton"_s << u"没有记录可编辑。"_s;
            row("edit, currencies") << u"Twbbie"_s << u"editButton"_s << u"没有记录可编辑。"_s;
            row("delete") << u"Twbm"_s << u"deleteButton"_s << u"没有记录可删除"_s;
        }
    }
    void emptyTableMessages()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        QFETCH(QString, pressed);
        QFETCH(QString, message);
        Session s(engine);
        auto dialog = s.openWindow(window);
        click(dialog.get(), pressed);
        QCOMPARE(s.prompter.texts(), QStringList{message});
        QCOMPARE(s.prompter.messages.first().title, u"系统提示"_s);
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);
        // The empty-table message never opens the edit area.
        QVERIFY(!dialog->isEditing());
    }

    void rightsRefuseExactlyN_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("refused");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            // Only the exact value "N" refuses; an empty value and a lower-case "n" both let the
            // action go ahead.
            row("add N") << u"ADP"_s << u"N"_s << u"addButton"_s << true;
            row("edit N") << u"EDP"_s << u"N"_s << u"editButton"_s << true;
            row("delete N") << u"DLP"_s << u"N"_s << u"deleteButton"_s << true;
            row("add empty") << u"ADP"_s << QString() << u"addButton"_s << false;
            row("edit lower-case n") << u"EDP"_s << u"n"_s << u"editButton"_s << false;
            row("delete empty") << u"DLP"_s << QString() << u"deleteButton"_s << false;
        }
    }
    void rightsRefuseExactlyN()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        QFETCH(QString, value);
        QFETCH(QString, pressed);
        QFETCH(bool, refused);
        Session s(engine);
        // One existing row gives Edit and Delete something to act on.
        s.db().exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"成品仓"_s});
        s.setRight(u"2003"_s, flag, value);
        auto dialog = s.openWindow(u"Twck"_s);
        // Answers the delete question with No, so the row is kept in every case; for Add and Edit
        // this answer is never used.
        s.prompter.answers.enqueue(PromptAnswer::No); // the delete question, when it comes
        click(dialog.get(), pressed);
        if (refused) {
            QCOMPARE(s.prompter.texts(), QStringList{refusal});
            QCOMPARE(s.prompter.messages.first().title, u"系统提示"_s);
            QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);
            QVERIFY(!dialog->isEditing());
        } else {
            QVERIFY(!s.prompter.texts().contains(refusal));
            // A permitted Add or Edit enters editing; a permitted Delete only asks its question.
            QCOMPARE(dialog->isEditing(), pressed != u"deleteButton"_s);
        }
        // In every row of this test the warehouse is still stored under its original name.
        QCOMPARE(s.names(member(u"Twck"_s)), QStringList{u"成品仓"_s});
    }

    void chooseHandsOverOnlyAsLookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<LookupChoice>("expected");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            // The second row saved gets identity 1001, the first 1000. Payment terms hand over the
            // description typed into fkbz rather than the name; currency and tax hand the rate
            // over as the third value.
            row("warehouse, button") << u"GetCkName"_s << u"Twck"_s << false
                                     << LookupChoice{u"乙"_s, u"1001"_s, {}};
            row("payment terms, double click")
                << u"GetfukuanName"_s << u"Twfk"_s << true << LookupChoice{u"货到30天付款"_s, u"1001"_s, {}};
            row("currency, button") << u"GetBBName"_s << u"Twbbie"_s << false
                                    << LookupChoice{u"乙"_s, u"1001"_s, u"7.05"_s};
            row("tax, double click") << u"GetShuiBieName"_s << u"TwShuiBie"_s << true
                                     << LookupChoice{u"乙"_s, u"1001"_s, u"17"_s};
        }
    }
    void chooseHandsOverOnlyAsLookup()
    {
        QFETCH(QString, engine);
        QFETCH(QString, lookup);
        QFETCH(QString, window);
        QFETCH(bool, doubleClick);
        QFETCH(LookupChoice, expected);
        Session s(engine);
        const CodeTable &t = member(window);
        {
            auto maintain = s.openWindow(window);
            // Two rows; the second is the one chosen.
            for (const bool second : {false, true}) {
                click(maintain.get(), u"addButton"_s);
                typeRow(*maintain, second ? u"乙"_s : u"甲"_s);
                // Number boxes are overwritten with "3" and "7.05" after typeRow, so the second
                // row's rate is "7.05".
                for (const masterdata::CodeField &f : t.fields) {
                    if (f.input == FieldInput::Number)
                        maintain->editor(f.column)->setText(second ? u"7.05"_s : u"3"_s);
                }
                if (QLineEdit *rate = maintain->editor(u"sblv"_s))
                    rate->setText(second ? u"17"_s : u"13"_s);
                if (QLineEdit *description = maintain->editor(u"fkbz"_s))
                    description->setText(second ? u"货到30天付款"_s : u"现款"_s);
                click(maintain.get(), u"saveButton"_s);
            }
            QCOMPARE(maintain->rowCount(), 2);
            // Opened from the menu: nothing to choose, a double click chooses nothing.
            QVERIFY(!button(maintain.get(), u"chooseButton"_s)->isEnabled());
            QTableView *view = maintain->grid()->view();
            // A double click on the second row of a window opened from the menu must neither
            // choose nor close it.
            doubleClickCell(view, 1, 1);
            QVERIFY(maintain->isVisible());
        }

        bool chooseEnabled = false;
        whenModal([&](QDialog *dialog) {
            // static_cast assumes that a look-up for these names always opens a CodeTableDialog.
            auto *w = static_cast<CodeTableDialog *>(dialog);
            chooseEnabled = button(w, u"chooseButton"_s)->isEnabled();
            // Selecting row 1 makes the second saved row the one chosen by either path.
            w->grid()->setCurrentRow(1);
            if (doubleClick) {
                QTableView *view = w->grid()->view();
                doubleClickCell(view, 1, 1);
            } else {
                click(w, u"chooseButton"_s);
            }
        });
        // Blocks in the look-up window's event loop until the scripted modal closes, then returns
        // what was chosen.
        const LookupChoice chosen = ui::NamedLookup::run(s.program.context, u"1"_s, lookup);
        QVERIFY(chooseEnabled);
        QCOMPARE(chosen, expected);
    }

    void quitClearsThePreviousChoice_data() { test::addEngineRows(); }
    void quitClearsThePreviousChoice()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // A single row makes Choose hand it over without a row being selected first.
        s.db().exec(u"INSERT INTO wwl_bm (bmid, bm) VALUES (?, ?)"_s, {1000, u"采购部"_s});
        whenModal([](QDialog *dialog) { click(dialog, u"chooseButton"_s); });
        QCOMPARE(ui::NamedLookup::run(s.program.context, u"1"_s, lookupnames::GetBuMen),
                 (LookupChoice{u"采购部"_s, u"1000"_s, {}}));

        // Quitting a second run must give an empty choice, not the one handed over by the first
        // run.
        whenModal([](QDialog *dialog) { click(dialog, u"quitButton"_s); });
        QCOMPARE(ui::NamedLookup::run(s.program.context, u"1"_s, lookupnames::GetBuMen), LookupChoice{});
    }

    void chooseFromEmptyList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QStringList>("messages");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" payment terms"_s))
                << engine << u"GetfukuanName"_s << QStringList{u"请选择 货款付款条件"_s};
            QTest::newRow(qPrintable(engine + u" employees"_s))
                << engine << u"GetJbrUserName"_s << QStringList{u"请选择具体经办人姓名"_s};
            // The units look-up shows no message at all when nothing can be chosen.
            QTest::newRow(qPrintable(engine + u" units say nothing"_s))
                << engine << u"GetZiLiaoDanWei"_s << QStringList();
        }
    }
    void chooseFromEmptyList()
    {
        QFETCH(QString, engine);
        QFETCH(QString, lookup);
        QFETCH(QStringList, messages);
        Session s(engine);
        bool stayedOpen = false;
        // Choose on an empty list must leave the window open; the scripted Quit then closes it.
        whenModal([&](QDialog *dialog) {
            click(dialog, u"chooseButton"_s);
            stayedOpen = dialog->isVisible();
            click(dialog, u"quitButton"_s);
        });
        QCOMPARE(ui::NamedLookup::run(s.program.context, u"1"_s, lookup), LookupChoice{});
        QVERIFY(stayedOpen);
        // Each look-up shows its own message, and units show none.
        QCOMPARE(s.prompter.texts(), messages);
    }

    void renamingWarehouseAsksFirst_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("storedName");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" yes"_s)) << engine << PromptAnswer::Yes << u"成品一仓"_s;
            QTest::newRow(qPrintable(engine + u" no"_s)) << engine << PromptAnswer::No << u"成品仓"_s;
        }
    }
    void renamingWarehouseAsksFirst()
    {
        QFETCH(QString, engine);
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, storedName);
        Session s(engine);
        // The warehouse name is also stored in wwl_leibie and wwl_main, so a rename has to reach
        // all three tables.
        s.db().exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"成品仓"_s});
        s.db().exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                    {1, u"螺丝"_s, u"成品仓"_s});
        s.db().exec(u"INSERT INTO wwl_main (bm, ck) VALUES (?, ?)"_s, {u"HP0800001"_s, u"成品仓"_s});
        auto dialog = s.openWindow(u"Twck"_s);

        // Saved under the same name: stored at once.
        click(dialog.get(), u"editButton"_s);
        click(dialog.get(), u"saveButton"_s);
        QVERIFY(s.prompter.texts().isEmpty());
        QVERIFY(!dialog->isEditing());

        click(dialog.get(), u"editButton"_s);
        dialog->editor(u"ck"_s)->setText(u"成品一仓"_s);
        s.prompter.answers.enqueue(answer);
        click(dialog.get(), u"saveButton"_s);
        // Changing the name asks one question. Yes renames the warehouse in all three tables; No
        // leaves every table unchanged. Either way the window goes back to browsing.
        QCOMPARE(s.prompter.texts(), QStringList{u"确认要保存吗？"_s});
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Question);
        QVERIFY(!dialog->isEditing());
        QCOMPARE(s.column(u"SELECT ck FROM wwl_ck"_s), QStringList{storedName});
        QCOMPARE(s.column(u"SELECT ck FROM wwl_leibie"_s), QStringList{storedName});
        QCOMPARE(s.column(u"SELECT ck FROM wwl_main"_s), QStringList{storedName});
        // Column 1 of the grid's current row follows whichever name was stored.
        QCOMPARE(dialog->currentRow().value(1), storedName);
    }

    void failedCascadeStaysEditing_data() { test::addEngineRows(); }
    void failedCascadeStaysEditing()
    {
        QFETCH(QString, engine);
        Session s(engine);
        s.db().exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"成品仓"_s});
        s.db().exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                    {1, u"螺丝"_s, u"成品仓"_s});
        auto dialog = s.openWindow(u"Twck"_s);
        // The table is dropped after the window has opened, so the rename's update of wwl_main
        // fails.
        s.db().exec(u"DROP TABLE wwl_main"_s);
        click(dialog.get(), u"editButton"_s);
        dialog->editor(u"ck"_s)->setText(u"成品一仓"_s);
        click(dialog.get(), u"saveButton"_s);
        // The failure keeps the window editing, shows an error, and leaves wwl_ck and wwl_leibie
        // on the old name, so the earlier updates did not stay either.
        QVERIFY(dialog->isEditing());
        QCOMPARE(s.prompter.messages.last().icon, PromptIcon::Error);
        QCOMPARE(s.column(u"SELECT ck FROM wwl_ck"_s), QStringList{u"成品仓"_s});
        QCOMPARE(s.column(u"SELECT ck FROM wwl_leibie"_s), QStringList{u"成品仓"_s});
    }

    void numberAndTelephoneBoxesTakeOnlyTheirCharacters_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Traces: "1a5.5x.2-" keeps the digits and the first point, giving "15.52"; the comma,
        // "五", the space and "%" are all dropped. Full-width digits and the full-width point are
        // kept as typed, while "ａ" and "。" are dropped.
        QTest::newRow("payment day") << u"Twfk"_s << u"fkday"_s << u"1a5.5x.2-"_s << u"15.52"_s;
        QTest::newRow("buying rate") << u"Twbbie"_s << u"bbru"_s << u"6,8.0五1"_s << u"68.01"_s;
        QTest::newRow("tax rate") << u"TwShuiBie"_s << u"sblv"_s << u"1 7%"_s << u"17"_s;
        // As a Chinese input method in full-width mode types them.
        QTest::newRow("full-width digits and point")
            << u"Twbbie"_s << u"bbru"_s << u"６．８ａ５。１"_s << u"６．８５１"_s;
        // Telephone boxes keep digits and the dash, and drop the space, the letters and the point.
        QTest::newRow("telephone") << u"TwJiaGong"_s << u"jiatel1"_s << u"0769-8555 ab.1"_s
                                   << u"0769-85551"_s;
        QTest::newRow("text takes all") << u"Twfk"_s << u"fkbz"_s << u"月结-30.天"_s << u"月结-30.天"_s;
    }
    void numberAndTelephoneBoxesTakeOnlyTheirCharacters()
    {
        QFETCH(QString, window);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Input filtering happens in the widgets, so one engine is enough for this test.
        Session s(u"sqlite"_s);
        auto dialog = s.openWindow(window);
        click(dialog.get(), u"addButton"_s);
        type(dialog->editor(column), typed);
        QCOMPARE(dialog->editor(column)->text(), shown);
        QTest::keyClick(dialog->editor(column), Qt::Key_Backspace);
        // Backspace removes exactly the last character that was kept.
        QCOMPARE(dialog->editor(column)->text(), shown.chopped(1));
    }

    // A number typed into the edit area is read as every store reads it: full-width digits are the
    // number; one either engine would not give back as typed is refused under its title and the
    // window stays editing with what was typed.
    void numbersAreReadAsTyped_data() { test::addEngineRows(); }
    void numbersAreReadAsTyped()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const CodeTable &t = member(u"Twbbie"_s);
        auto dialog = s.openWindow(u"Twbbie"_s);
        click(dialog.get(), u"addButton"_s);
        typeRow(*dialog, u"日元"_s);
        QLineEdit *buying = dialog->editor(u"bbru"_s);
        buying->clear();
        // Full-width digits and point; the check further down expects them stored as "0.0485".
        type(buying, u"０．０４８５"_s);
        QLineEdit *preset = dialog->editor(u"bbys"_s);
        preset->clear();
        // Sixteen digits is one more than the fifteen the message allows, so the save is refused.
        type(preset, u"1234567890123456"_s);
        click(dialog.get(), u"saveButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{u"预设汇率 最多只能有 15 位数字。"_s});
        QVERIFY(dialog->isEditing());
        QCOMPARE(preset->text(), u"1234567890123456"_s);
        // The refused save wrote nothing, not even the valid buying rate.
        QCOMPARE(s.names(t), QStringList());

        preset->clear();
        type(preset, u"0.05"_s);
        click(dialog.get(), u"saveButton"_s);
        QVERIFY(!dialog->isEditing());
        QCOMPARE(s.column(u"SELECT bbru FROM wabibiehehuilv"_s), QStringList{u"0.0485"_s});
        QCOMPARE(s.column(u"SELECT bbys FROM wabibiehehuilv"_s), QStringList{u"0.05"_s});
    }

    void escapeClosesOnlyTheWarehouses_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("closes");
        // Only the warehouse window closes on Escape; the others stay open.
        QTest::newRow("warehouses") << u"Twck"_s << true;
        QTest::newRow("payment terms") << u"Twfk"_s << false;
        QTest::newRow("units") << u"TWDW"_s << false;
    }
    void escapeClosesOnlyTheWarehouses()
    {
        QFETCH(QString, window);
        QFETCH(bool, closes);
        Session s(u"sqlite"_s);
        auto dialog = s.openWindow(window);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(dialog->isVisible(), !closes);
    }

    void processorIsPickedFromSuppliers_data() { test::addEngineRows(); }
    void processorIsPickedFromSuppliers()
    {
        QFETCH(QString, engine);
        Session s(engine);
        auto dialog = s.openWindow(u"TwJiaGong"_s);
        click(dialog.get(), u"addButton"_s);
        typeRow(*dialog, u"一号加工中心"_s);

        // Replaces the supplier look-up's factory so that the partner button opens the picker that
        // hands over a fixed supplier.
        ui::NamedLookup::registerLookup(
            lookupnames::GetGYSName,
            [](const ui::WindowContext &, QWidget *parent) { return new SupplierPicker(true, parent); });
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"partnerButton"_s), Qt::LeftButton);
        QVERIFY(!SupplierPicker::modeSeen.isEmpty());
        // The chosen supplier fills both the name box and the code box.
        QCOMPARE(dialog->editor(u"jiagysmc"_s)->text(), u"精密加工厂"_s);
        QCOMPARE(dialog->editor(u"jiagysbh"_s)->text(), u"GG08010003"_s);

        // Leaving the picker keeps the processor; a double click on the code opens it too.
        ui::NamedLookup::registerLookup(
            lookupnames::GetGYSName,
            [](const ui::WindowContext &, QWidget *parent) { return new SupplierPicker(false, parent); });
        SupplierPicker::modeSeen.clear();
        // A double click in the code box opens the picker as well; leaving it without a choice
        // keeps the code that was there.
        QTest::mouseDClick(dialog->editor(u"jiagysbh"_s), Qt::LeftButton);
        QVERIFY(!SupplierPicker::modeSeen.isEmpty());
        QCOMPARE(dialog->editor(u"jiagysbh"_s)->text(), u"GG08010003"_s);

        click(dialog.get(), u"saveButton"_s);
        // Both the code and the name are stored in the processing-centre row.
        QCOMPARE(s.column(u"SELECT jiagysbh || '|' || jiagysmc FROM wajiagongzhongxin"_s),
                 QStringList{u"GG08010003|精密加工厂"_s});
    }

    void companyProfileSaves_data() { test::addEngineRows(); }
    void companyProfileSaves()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Seeds the single company row so the form opens with known values.
        s.db().exec(u"UPDATE wwl_comp SET comp = ?, lxr = ?"_s, {u"东莞示范五金厂"_s, u"王经理"_s});
        ui::CompanyProfileWindow form(s.program.context);
        form.show();
        form.activateWindow();
        // Waiting for activation makes the key clicks below reach the form.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.editor(u"comp"_s)->text(), u"东莞示范五金厂"_s);
        QCOMPARE(form.editor(u"lxr"_s)->text(), u"王经理"_s);
        // With every right present, the OK button starts enabled.
        QVERIFY(form.okButton()->isEnabled());

        // Enter moves to the next box.
        form.editor(u"comp"_s)->setFocus();
        QTest::keyClick(form.editor(u"comp"_s), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.editor(u"lxr"_s));
        QVERIFY(form.isVisible());

        form.editor(u"lxr"_s)->setText(u"李主管"_s);
        // The apostrophe in the address must be stored unchanged.
        form.editor(u"lx_email"_s)->setText(u"cang'ku@example.com"_s);
        click(&form, u"okButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{u"保存成功！"_s});
        QCOMPARE(s.prompter.messages.first().title, u"提示信息"_s);
        // OK saves, reports success and accepts the dialog.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(s.column(u"SELECT comp || '|' || lxr || '|' || lx_email FROM wwl_comp"_s),
                 QStringList{u"东莞示范五金厂|李主管|cang'ku@example.com"_s});
    }

    void companyProfileCancelKeepsTheRow_data() { test::addEngineRows(); }
    void companyProfileCancelKeepsTheRow()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const QStringList before = s.column(u"SELECT comp FROM wwl_comp"_s);
        ui::CompanyProfileWindow form(s.program.context);
        form.show();
        form.editor(u"comp"_s)->setText(u"不保存的名称"_s);
        // Cancel rejects and hides the form without saving and without any prompt.
        click(&form, u"cancelButton"_s);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCOMPARE(s.column(u"SELECT comp FROM wwl_comp"_s), before);
        QVERIFY(s.prompter.texts().isEmpty());
    }

    void companyProfileNeedsAllThreeRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("enabled");
        for (const QString &engine : test::testEngines()) {
            for (const QString &flag : {u"ADP"_s, u"EDP"_s, u"DLP"_s}) {
                // Any one of the three flags set to "N" disables OK; an empty flag leaves it
                // enabled.
                QTest::newRow(qPrintable(engine + u" "_s + flag + u" N"_s))
                    << engine << flag << u"N"_s << false;
                QTest::newRow(qPrintable(engine + u" "_s + flag + u" empty"_s))
                    << engine << flag << QString() << true;
            }
        }
    }
    void companyProfileNeedsAllThreeRights()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        QFETCH(QString, value);
        QFETCH(bool, enabled);
        Session s(engine);
        s.setRight(u"2007"_s, flag, value);
        ui::CompanyProfileWindow form(s.program.context);
        QCOMPARE(form.okButton()->isEnabled(), enabled);
        form.editor(u"comp"_s)->setText(u"改过的名称"_s);
        // Called directly, bypassing the button, so the test checks that saving is also refused
        // when OK is disabled.
        form.saveAndClose();
        QCOMPARE(s.column(u"SELECT comp FROM wwl_comp"_s).contains(u"改过的名称"_s), enabled);
    }

    void operatorPickerHandsOverUserCode_data() { test::addEngineRows(); }
    void operatorPickerHandsOverUserCode()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // C001 is marked with Flat "Y" and must not be listed; C002 is marked "N" and must be.
        s.db().exec(u"INSERT INTO wwl_user (bm, name, bumen, Flat) VALUES (?, ?, ?, ?)"_s,
                    {u"C001"_s, u"离职员工"_s, u"仓库部"_s, u"Y"_s});
        s.db().exec(u"INSERT INTO wwl_user (bm, name, bumen, Flat) VALUES (?, ?, ?, ?)"_s,
                    {u"C002"_s, u"仓管员"_s, u"仓库部"_s, u"N"_s});
        int rows = -1;
        whenModal([&](QDialog *dialog) {
            auto *picker = static_cast<ui::OperatorPicker *>(dialog);
            QCOMPARE(picker->windowTitle(), u"操作员查询"_s);
            QTableView *view = picker->grid()->view();
            rows = view->model()->rowCount();
            // A double click on row 0 chooses C002, so the picker lists C002 before the session's
            // own user.
            doubleClickCell(view, 0, 1);
        });
        QCOMPARE(ui::NamedLookup::run(s.program.context, u"1"_s, lookupnames::GetHuoPinEditName),
                 (LookupChoice{u"C002"_s, {}, {}}));
        QCOMPARE(rows, 2); // C002 and the administrator; C001 is disabled

        // With every user marked "Y" the list is empty, and Choose then shows the operator
        // message; what this run returns is not checked.
        s.db().exec(u"UPDATE wwl_user SET Flat = ?"_s, {u"Y"_s});
        whenModal([](QDialog *dialog) { click(dialog, u"chooseButton"_s); });
        ui::NamedLookup::run(s.program.context, u"1"_s, lookupnames::GetHuoPinEditName);
        QCOMPARE(s.prompter.texts(), QStringList{u"请选择具体操作员姓名"_s});
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs each slot once per data row;
// the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_CodeTableDialog)
#include "tst_codetabledialog.moc"
