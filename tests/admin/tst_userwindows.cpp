/*
 * Qt Test suite that drives the user-administration windows (user rights, password change and
 * function test) once per database engine row. Each test builds a Session, which opens a test
 * home, a second connection for the windows and a test context, then logs the administrator in.
 * The test opens a window, clicks and types into widgets found by object name, and checks both
 * widget state and the rows in wwl_user and wwl_user1 through Session::value. Prompts the windows
 * raise are read back from the session's ScriptedPrompter, usually as texts compared with the
 * usertexts or Rights constants.
 */
#include "core/admin/UserAccounts.h"
#include "core/common/LoginContext.h"
#include "core/common/LookupNames.h"
#include "core/common/PasswordHash.h"
#include "core/common/Rights.h"
#include "support/ChoosingLookup.h"
#include "support/ModalWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/FunctionTestWindow.h"
#include "ui/admin/PasswordWindow.h"
#include "ui/admin/UserFinderDialog.h"
#include "ui/admin/UserRightsWindow.h"
#include "ui/app/FunctionRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace zivo;
using admin::UserAccounts;
using test::logInAs;
using ui::UserRightsWindow;

namespace {

// Code of the logged-in administrator, also the bm whose wwl_user1 rows buttonRefusals edits to
// withdraw a right.
const QString administrator = u"QZ508"_s;

// Reads a null-terminated UTF-16 constant into a QString so message constants compare equal to
// what the prompter recorded.
QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// The administrator at work, his windows on a connection of their own.
class Session
{
public:
    // Members initialise in declaration order, so home must come before connection, and connection
    // before program, which is built over it. The login date given here is what a new account
    // shows as its created date.
    explicit Session(const QString &engine)
        : home(engine), connection(home.openAnother()), program(*connection)
    {
        logInAs(administrator, u"sysop"_s, u"2026-03-02"_s);
    }
    // Clears the global login so the next test never starts already logged in.
    ~Session() { LoginContext::set({}); }
    db::Database &db() { return home.db(); }
    // Reads through the home's database, not through connection, which the windows use, so checks
    // see what the windows wrote from outside their own connection.
    QString value(const QString &sql, const QVariantList &values = {})
    {
        return db::valueText(db().scalar(sql, values));
    }
    // A user made as the window makes one.
    QString createUser(const QString &name, const QString &password = u"pw1"_s)
    {
        // Passes the password as both password and confirmation and returns the generated code; in
        // a fresh home, successive calls yield MG001, MG002 and so on, which the tests rely on.
        return UserAccounts(db()).create(name, {}, u"2026-03-01"_s, password, password).code;
    }

    test::TestHome home;
    std::unique_ptr<db::Database> connection;
    test::TestContext program;
    test::ScriptedPrompter prompter;
};

// Returns null when no child of type T has that name; the warning names the object so a later
// crash points to the wrong name.
template <class T = QLineEdit> T *child(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

void click(QWidget *window, const QString &name)
{
    // Looked up as QAbstractButton so the same helper clicks push buttons and checkboxes alike.
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

// Waits until the window is exposed, because mouse clicks and focus checks on an unmapped window
// do not reach the widgets.
std::unique_ptr<UserRightsWindow> openRightsWindow(Session &s)
{
    auto window = std::make_unique<UserRightsWindow>(s.program.context);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

} // namespace

// Each test slot has a _data slot that supplies the engine column, so every test runs once per
// engine.
class tst_UserWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addUserGiveRightEditAccount_data() { test::addEngineRows(); }
    void addUserGiveRightEditAccount()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Queues the answer the department lookup will give: a name with an apostrophe and code
        // 1001, so the saved row proves the quote survives the round trip.
        test::answerLookup(lookupnames::GetBuMen, {u"生产'部"_s, u"1001"_s, {}});
        auto w = openRightsWindow(s);
        // The list starts empty even though the administrator is logged in.
        QVERIFY(w->accountList().isEmpty());

        click(w.get(), u"addButton"_s);
        QVERIFY(w->isEditing());
        // The new account shows a placeholder code until it is saved; the real code, MG001, is
        // given on save.
        QCOMPARE(child(w.get(), u"codeEdit"_s)->text(), text(admin::usertexts::newCodeShown));
        QCOMPARE(child(w.get(), u"createdEdit"_s)->text(), u"2026-03-02"_s);
        child(w.get(), u"nameEdit"_s)->setText(u"李'四"_s);
        QTest::keyClicks(child(w.get(), u"passwordEdit"_s), u"Pw12"_s);
        QTest::keyClicks(child(w.get(), u"confirmationEdit"_s), u"Pw12"_s);
        click(w.get(), u"departmentButton"_s);
        QCOMPARE(child(w.get(), u"departmentEdit"_s)->text(), u"生产'部"_s);
        click(w.get(), u"saveButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::added)});
        QVERIFY(!w->isEditing());
        QCOMPARE(w->shownAccount()->code, u"MG001"_s);
        // Shown again as on opening: the first function's row of the new account.
        QCOMPARE(child(w.get(), u"panelUser"_s)->text(), u"MG001"_s);
        QCOMPARE(child(w.get(), u"panelName"_s)->text(), u"李'四"_s);
        QCOMPARE(s.value(u"SELECT name || '/' || bumen || '/' || ST_time FROM wwl_user WHERE bm = 'MG001'"_s),
                 u"李'四/生产'部/2026-03-02"_s);
        // Kept to show later that an edit with empty password boxes leaves this hash untouched.
        const QString hash = s.value(u"SELECT pass FROM wwl_user WHERE bm = 'MG001'"_s);
        QVERIFY(verifyPassword(u"Pw12"_s, hash));

        // A right given in the panel reaches the user's row of that function, and no other.
        w->functionTree()->setCurrentItem(w->functionItem(u"2003"_s));
        QCOMPARE(child(w.get(), u"panelUser"_s)->text(), u"MG001"_s);
        QCOMPARE(child(w.get(), u"panelName"_s)->text(), u"李'四"_s);
        QCOMPARE(child(w.get(), u"panelFunction"_s)->text(),
                 s.value(u"SELECT DJ_Name FROM wwl_dj WHERE F_ID = '2003'"_s) + u"(ID.2003)"_s);
        // A new account's row for a function starts with DSP ticked and ADP not.
        QVERIFY(child<QCheckBox>(w.get(), u"DSP"_s)->isChecked());
        QVERIFY(!child<QCheckBox>(w.get(), u"ADP"_s)->isChecked());
        click(w.get(), u"ADP"_s);
        click(w.get(), u"rightsSaveButton"_s);
        // After ticking ADP, the three flags read Y, Y, N; the count below shows that no other
        // function's row gained ADP.
        QCOMPARE(s.value(u"SELECT DSP || ADP || EDP FROM wwl_user1 WHERE bm = 'MG001' AND F_ID = '2003'"_s),
                 u"YYN"_s);
        QCOMPARE(s.value(u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = 'MG001' AND ADP = 'Y'"_s), u"1"_s);
        QVERIFY(child<QCheckBox>(w.get(), u"ADP"_s)->isChecked());

        // Editing shows no password; leaving both boxes empty keeps the stored one.
        s.prompter.clear();
        click(w.get(), u"editButton"_s);
        QVERIFY(w->isEditing());
        QCOMPARE(child(w.get(), u"passwordEdit"_s)->text(), QString());
        QCOMPARE(child(w.get(), u"confirmationEdit"_s)->text(), QString());
        child(w.get(), u"nameEdit"_s)->setText(u"李四"_s);
        click(w.get(), u"saveButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::saved)});
        QCOMPARE(s.value(u"SELECT name FROM wwl_user WHERE bm = 'MG001'"_s), u"李四"_s);
        QCOMPARE(s.value(u"SELECT pass FROM wwl_user WHERE bm = 'MG001'"_s), hash);

        // A new account needs a password.
        s.prompter.clear();
        click(w.get(), u"addButton"_s);
        child(w.get(), u"nameEdit"_s)->setText(u"王五"_s);
        click(w.get(), u"saveButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::nameOrPasswordEmpty)});
        QVERIFY(w->isEditing());
        // Two rows remain, the administrator and MG001, so the refused account was never written.
        QCOMPARE(s.value(u"SELECT COUNT(*) FROM wwl_user"_s), u"2"_s);
    }

    // Three rows per engine, pairing each button with the flag column whose loss must refuse it.
    void buttonRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("flag");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "add")) << engine << u"addButton"_s << u"ADP"_s;
            QTest::newRow(test::rowName(engine, "edit")) << engine << u"editButton"_s << u"EDP"_s;
            QTest::newRow(test::rowName(engine, "delete")) << engine << u"deleteButton"_s << u"DLP"_s;
        }
    }
    void buttonRefusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, button);
        QFETCH(QString, flag);
        Session s(engine);
        // Gives edit and delete an account to act on.
        s.createUser(u"李四"_s);
        // flag is one of this test's constants
        s.db().exec(u"UPDATE wwl_user1 SET "_s + flag + u" = 'N' WHERE bm = ? AND F_ID = '1003'"_s,
                    {administrator});
        auto w = openRightsWindow(s);
        click(w.get(), button);
        // Exactly one error prompt, with the refusal text and title, and the window stays out of
        // editing mode.
        QCOMPARE(s.prompter.messages.size(), 1);
        QCOMPARE(s.prompter.messages.first().text, text(Rights::codeTableRefusal));
        QCOMPARE(s.prompter.messages.first().title, u"系统提示"_s);
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);
        QVERIFY(!w->isEditing());
        // MG001 still exists, so a refused delete removed nothing.
        QCOMPARE(s.value(u"SELECT COUNT(*) FROM wwl_user WHERE bm = 'MG001'"_s), u"1"_s);
    }

    void disabledUserGetsNoRights_data() { test::addEngineRows(); }
    void disabledUserGetsNoRights()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const QString code = s.createUser(u"李四"_s);
        // Flat set to Y marks the account disabled.
        s.db().exec(u"UPDATE wwl_user SET Flat = 'Y' WHERE bm = ?"_s, {code});
        auto w = openRightsWindow(s);
        w->functionTree()->setCurrentItem(w->functionItem(u"2003"_s));
        // Select-all ticks every flag, EXE included, as the next check shows.
        click(w.get(), u"selectAllBox"_s);
        QVERIFY(child<QCheckBox>(w.get(), u"EXE"_s)->isChecked());
        click(w.get(), u"rightsSaveButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::userDisabled)});
        // The refused save wrote neither ADP nor EXE for the disabled account.
        QCOMPARE(
            s.value(u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ? AND (ADP = 'Y' OR EXE = 'Y')"_s, {code}),
            u"0"_s);
    }

    void stepAndFind_data() { test::addEngineRows(); }
    // "前一个" moves forward through the list, "后一个" back; the finder re-queries the list.
    void stepAndFind()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Creates MG001 to MG003 in this order; the apostrophe in one name tests the finder's
        // search text.
        for (const QString &name : {u"张三"_s, u"O'Brien"_s, u"王五"_s})
            s.createUser(name);
        auto w = openRightsWindow(s);
        QCOMPARE(w->shownAccount()->code, u"MG001"_s);
        // Trace: MG001 to MG002, then to MG003 and back, leaving MG002 shown.
        click(w.get(), u"followingButton"_s);
        QCOMPARE(w->shownAccount()->code, u"MG002"_s);
        click(w.get(), u"followingButton"_s);
        click(w.get(), u"precedingButton"_s);
        QCOMPARE(w->shownAccount()->code, u"MG002"_s);

        // Runs inside the finder dialog once it opens modally; the first requery, made with no
        // condition, produces the chooseCondition prompt checked after the click.
        test::onNextModal([](QWidget *modal) {
            auto *finder = qobject_cast<ui::UserFinderDialog *>(modal);
            if (!finder) {
                qWarning("no finder");
                return;
            }
            finder->textBox()->setText(u"o'b"_s);
            finder->requery(); // no condition yet: refused
            finder->condition()->setCurrentIndex(1);
            // With condition index 1, the lowercase text still finds O'Brien, so matching ignores
            // case here.
            finder->requery();
            finder->chooseCurrent();
        });
        click(w.get(), u"findButton"_s);
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::chooseCondition)});
        // The window's list is replaced by the finder's single result.
        QCOMPARE(w->accountList().size(), 1);
        QCOMPARE(w->shownAccount()->name, u"O'Brien"_s);
    }

    void highlightedFunctionAnswersAClick_data() { test::addEngineRows(); }
    // Another account clears the panel but leaves the function highlighted; clicking it shows its row.
    void highlightedFunctionAnswersAClick()
    {
        QFETCH(QString, engine);
        Session s(engine);
        s.createUser(u"张三"_s);
        s.createUser(u"李四"_s);
        auto w = openRightsWindow(s);
        QTreeWidget *tree = w->functionTree();
        QTreeWidgetItem *current = tree->currentItem();
        // The initial current item has a parent, so it is a function, not a top-level group.
        QVERIFY(current && current->parent());
        QCOMPARE(child(w.get(), u"panelUser"_s)->text(), u"MG001"_s);

        click(w.get(), u"followingButton"_s);
        QVERIFY(child(w.get(), u"panelUser"_s)->text().isEmpty());
        // Moving on clears the panel but keeps the same item current, so no current-item change
        // will fire for it.
        QCOMPARE(tree->currentItem(), current);
        // Clicking the already current item must still fill the panel with the newly shown
        // account's row.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(current).center());
        QCOMPARE(child(w.get(), u"panelUser"_s)->text(), u"MG002"_s);
        QCOMPARE(child(w.get(), u"panelName"_s)->text(), u"李四"_s);
        // The function label is the item's text followed by "(ID." and its function id.
        QVERIFY(child(w.get(), u"panelFunction"_s)->text().startsWith(current->text(0) + u"(ID."_s));
        QVERIFY(child<QCheckBox>(w.get(), u"DSP"_s)->isChecked());
        QVERIFY(s.prompter.messages.isEmpty());
    }

    void passwordWindow_data() { test::addEngineRows(); }
    void passwordWindow()
    {
        QFETCH(QString, engine);
        Session s(engine);
        const QString code = s.createUser(u"李四"_s, u"Kai8"_s);
        // The window works for whoever is logged in, here the new user.
        logInAs(code, u"李四"_s);
        ui::PasswordWindow w(s.program.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(child(&w, u"codeEdit"_s)->text(), code);
        QCOMPARE(w.oldPassword()->echoMode(), QLineEdit::Password);

        // Typed wrong on purpose to test the refusal below.
        QTest::keyClicks(w.oldPassword(), u"Kai9"_s);
        // Enter moves on to the new password.
        w.activateWindow();
        // Focus checks need an active window, so the test waits until the window is active before
        // testing Enter.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.oldPassword()->setFocus();
        QTest::keyClick(w.oldPassword(), Qt::Key_Return);
        QVERIFY(w.newPassword()->hasFocus());
        QTest::keyClicks(w.newPassword(), u"Neu5"_s);
        QTest::keyClicks(w.confirmation(), u"Neu5"_s);
        click(&w, u"saveButton"_s);
        // A wrong old password keeps the window open and the new password typed.
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::oldPasswordWrong)});
        QCOMPARE(w.newPassword()->text(), u"Neu5"_s);
        QVERIFY(w.isVisible());

        s.prompter.clear();
        // Differs from the stored password only in case, and the change succeeds, so the
        // old-password check ignores case.
        w.oldPassword()->setText(u"KAI8"_s);
        // Enter leads from the confirmation to "保 存 &S", and Enter there saves.
        auto *save = child<QPushButton>(&w, u"saveButton"_s);
        w.confirmation()->setFocus();
        QTest::keyClick(w.confirmation(), Qt::Key_Return);
        QVERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(s.prompter.texts(), QStringList{text(admin::usertexts::passwordChanged)});
        // A successful save accepts the dialog.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QString stored = s.value(u"SELECT pass FROM wwl_user WHERE bm = ?"_s, {code});
        QVERIFY(verifyPassword(u"Neu5"_s, stored));
        // The stored value holds no plain copy of the new password, in any case.
        QVERIFY(!stored.contains(u"Neu5"_s, Qt::CaseInsensitive));
    }

    void functionTestOnlyForAdministrator_data() { test::addEngineRows(); }
    void functionTestOnlyForAdministrator()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Looks the window's factory up by its registered name; tests below call it directly.
        const ui::FunctionRegistry::Factory factory = ui::FunctionRegistry::factory(u"Tw_gn_test"_s);
        QVERIFY(factory);

        const QString code = s.createUser(u"李四"_s);
        // Even a user holding every right of the function list is refused.
        s.db().exec(u"UPDATE wwl_user1 SET DSP = 'Y', ADP = 'Y', EDP = 'Y', DLP = 'Y' WHERE bm = ?"_s,
                    {code});
        logInAs(code, u"李四"_s);
        // A refused open returns null and shows a single error prompt.
        QCOMPARE(factory(s.program.context, nullptr), nullptr);
        QCOMPARE(s.prompter.messages.size(), 1);
        QCOMPARE(s.prompter.messages.first().text, text(Rights::viewRefusal));
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);

        s.prompter.clear();
        logInAs(administrator, u"sysop"_s);
        std::unique_ptr<QWidget> window(factory(s.program.context, nullptr));
        QVERIFY(window);
        // The window is named after its registered function name.
        QCOMPARE(window->objectName(), u"Tw_gn_test"_s);
        QVERIFY(s.prompter.messages.isEmpty());

        // Typed SQL that fails leaves nothing changed and shows why.
        auto *tests = static_cast<ui::FunctionTestWindow *>(window.get());
        // A delete followed by a statement that must fail; the count check below shows that none
        // of the batch stays.
        tests->sqlBox()->setPlainText(u"DELETE FROM wwl_user1 WHERE bm = '"_s + code +
                                      u"'; SELECT nothing FROM nowhere"_s);
        child<QTabWidget>(tests, u"runPages"_s)->setCurrentWidget(tests->sqlBox());
        const QString before = s.value(u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ?"_s, {code});
        click(tests, u"runButton"_s);
        QCOMPARE(s.prompter.messages.size(), 1);
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);
        QCOMPARE(s.value(u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ?"_s, {code}), before);
        // A positive count ensures the delete had rows to remove, so an unchanged count is
        // meaningful.
        QVERIFY(before.toInt() > 0);

        // The search timing locates the typed size text and says how long it took.
        s.db().exec(u"INSERT INTO wwl_main (bm, gg) VALUES (?, ?), (?, ?)"_s,
                    {u"HP2600001"_s, u"M4x10"_s, u"HP2600002"_s, u"m3X8"_s});
        click(tests, u"loadGoodsButton"_s);
        QCOMPARE(tests->rowsShown()->text(), u"2"_s);
        QTest::keyClicks(child(tests, u"searchEdit"_s), u"M3"_s);
        // Typing M3 selects row 1, the m3X8 item, so the search ignores case.
        QCOMPARE(tests->goodsGrid()->currentIndex().row(), 1);
        // The timing label ends with the seconds unit.
        QVERIFY(tests->timeTaken()->text().endsWith(u"秒"_s));
    }
};

// Builds the QApplication the widgets need; the moc include is required because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(tst_UserWindows)
#include "tst_userwindows.moc"
