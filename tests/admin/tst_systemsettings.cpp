/*
 * Tests the stored decimal places for quantity, price and amount held in the w_system settings
 * table. Reading treats missing or blank values as none and clamps the rest to 0 to 4. Saving
 * writes every row and recreates the row when none is left. A saved value takes effect only as
 * display formats at the next login. The dialog opened through the function registry is also
 * tested: its boxes keep 0 to 4, its OK button needs the add or edit right, and cancelling stores
 * nothing. Each test builds its own TestHome, once per engine row, and read-back goes straight to
 * the table through storedRows.
 */
#include "core/admin/SystemSettings.h"
#include "core/app/LoginService.h"
#include "core/common/LoginContext.h"
#include "core/outside/AppServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/SystemSettingsDialog.h"
#include "ui/app/FunctionRegistry.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using admin::Decimals;
using admin::SystemSettings;

namespace {

// The decimals stored, as the settings row holds them: quantity, price, amount.
QList<QVariantList> storedRows(db::Database &db)
{
    // The query has neither WHERE nor ORDER BY, so it returns every settings row; saves relies on
    // that to check that each row got the typed values.
    return db.rows(u"SELECT S_SHL, S_JJ, S_JE FROM w_system"_s);
}

} // namespace

// Registers Decimals with the meta-type system so it can be a QTest data column and be taken out
// again with QFETCH.
Q_DECLARE_METATYPE(zivo::admin::Decimals)

class tst_SystemSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from an empty login context, so a login made by one test cannot carry its
    // formats into the next.
    void init() { LoginContext::set({}); }

    // Missing values read as none; values outside 0 to 4 as the nearest of them.
    void reads_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariantList>("stored"); // S_SHL, S_JJ, S_JE
        QTest::addColumn<Decimals>("expected");
        for (const QString &engine : test::testEngines()) {
            // Values already within 0 to 4 read back unchanged.
            QTest::newRow(test::rowName(engine, "set"))
                << engine << QVariantList{3, 1, 4} << Decimals{3, 1, 4};
            QTest::newRow(test::rowName(engine, "null"))
                << engine << QVariantList{QVariant(), 2, QVariant()} << Decimals{0, 2, 0};
            // Clamping to the nearest bound: 9 reads as 4, -2 as 0, and 0 stays 0.
            QTest::newRow(test::rowName(engine, "out of range"))
                << engine << QVariantList{9, -2, 0} << Decimals{4, 0, 0};
        }
        // Only SQLite keeps a blank text in an integer column.
        QTest::newRow("sqlite blank") << u"sqlite"_s << QVariantList{u""_s, u" "_s, 1} << Decimals{0, 0, 1};
    }
    void reads()
    {
        QFETCH(QString, engine);
        QFETCH(QVariantList, stored);
        QFETCH(Decimals, expected);
        test::TestHome home(engine);
        // The UPDATE has no WHERE, so every settings row the seeded home holds gets the stored
        // values before read runs.
        home.db().exec(u"UPDATE w_system SET S_SHL = ?, S_JJ = ?, S_JE = ?"_s, stored);
        const Decimals read = SystemSettings(home.db()).read();
        QCOMPARE(read.quantity, expected.quantity);
        QCOMPARE(read.price, expected.price);
        QCOMPARE(read.amount, expected.amount);
    }

    // Every settings row gets the decimals, each within 0 to 4; a lost row comes back.
    void saves_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rows"); // settings rows before saving
        QTest::addColumn<Decimals>("typed");
        QTest::addColumn<Decimals>("stored");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "one row"))
                << engine << 1 << Decimals{0, 3, 4} << Decimals{0, 3, 4};
            // Clamped on save as on read: 7 is stored as 4, -1 as 0, and 4 stays.
            QTest::newRow(test::rowName(engine, "clamped"))
                << engine << 1 << Decimals{7, -1, 4} << Decimals{4, 0, 4};
            QTest::newRow(test::rowName(engine, "every row"))
                << engine << 2 << Decimals{1, 2, 3} << Decimals{1, 2, 3};
            // With the table emptied, save must insert a row, which is why the size check expects
            // at least one row.
            QTest::newRow(test::rowName(engine, "no row"))
                << engine << 0 << Decimals{2, 4, 1} << Decimals{2, 4, 1};
        }
    }
    void saves()
    {
        QFETCH(QString, engine);
        QFETCH(int, rows);
        QFETCH(Decimals, typed);
        QFETCH(Decimals, stored);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // The table is emptied first so the row count is exactly the row's "rows" value; each
        // inserted row then holds its index i in all three columns.
        db.exec(u"DELETE FROM w_system"_s);
        for (int i = 0; i < rows; ++i)
            db.exec(u"INSERT INTO w_system (S_SHL, S_JJ, S_JE) VALUES (?, ?, ?)"_s, {i, i, i});
        SystemSettings(db).save(typed);
        const QList<QVariantList> after = storedRows(db);
        // Save adds a row only when there was none: 0 rows before gives 1 after, while 1 or 2 stay
        // as they were.
        QCOMPARE(after.size(), std::max(rows, 1));
        for (const QVariantList &row : after) {
            QCOMPARE(row.value(0).toInt(), stored.quantity);
            QCOMPARE(row.value(1).toInt(), stored.price);
            QCOMPARE(row.value(2).toInt(), stored.amount);
        }
        // Reading after the save must give the clamped values, not the typed ones.
        QCOMPARE(SystemSettings(db).read(), stored);
    }

    // Saved decimals are the display formats of the next login; the login in progress keeps its own.
    void formatsFollowAtNextLogin_data() { test::addEngineRows(); }
    void formatsFollowAtNextLogin()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        // All three set to 2 decimals before the first login, so its quantity format is "0.00".
        home.db().exec(u"UPDATE w_system SET S_SHL = 2, S_JJ = 2, S_JE = 2"_s);
        app::LoginService first(home.db(), server, home.home());
        QVERIFY(first.prepare());
        QCOMPARE(first.attempt(u"QZ508.sysop"_s, u"admin"_s), app::LoginService::Outcome::LoggedIn);
        const LoginContext before = LoginContext::current();
        QCOMPARE(before.quantityFormat, u"0.00"_s);

        // Saved during the login, so the current context is compared against the formats taken
        // before the save.
        SystemSettings(home.db()).save({3, 4, 0});
        QCOMPARE(LoginContext::current().quantityFormat, before.quantityFormat);
        QCOMPARE(LoginContext::current().priceFormat, before.priceFormat);
        QCOMPARE(LoginContext::current().amountFormat, before.amountFormat);

        app::LoginService next(home.db(), server, home.home());
        QVERIFY(next.prepare());
        QCOMPARE(next.attempt(u"QZ508.sysop"_s, u"admin"_s), app::LoginService::Outcome::LoggedIn);
        const LoginContext &after = LoginContext::current();
        // Worked example of the format rule: 3 decimals give "0.000", 4 give "0.0000", and amount
        // 0 gives "#,##0". Amounts carry thousands grouping, so 1 decimal becomes "#,##0.0" in
        // blankDecimalsAtLogin.
        QCOMPARE(after.quantityFormat, u"0.000"_s);
        QCOMPARE(after.priceFormat, u"0.0000"_s);
        QCOMPARE(after.amountFormat, u"#,##0"_s);
        // Neither login nor the save may raise a prompt.
        QVERIFY(prompter.messages.isEmpty());
    }

    // A blank column counts as no decimals at login too, as the settings window shows it, and does
    // not cost the other two their formats.
    void blankDecimalsAtLogin()
    {
        // Without an engine argument this runs only on the TestHome's default engine. The blank
        // quantity must give "0", while price 3 and amount 1 keep their own formats.
        test::TestHome home;
        home.db().exec(u"UPDATE w_system SET S_SHL = '', S_JJ = 3, S_JE = 1"_s);
        test::ScriptedPrompter prompter;
        outside::AppServer server(home.db());
        app::LoginService service(home.db(), server, home.home());
        QVERIFY(service.prepare());
        QCOMPARE(service.attempt(u"QZ508.sysop"_s, u"admin"_s), app::LoginService::Outcome::LoggedIn);
        QCOMPARE(LoginContext::current().quantityFormat, u"0"_s);
        QCOMPARE(LoginContext::current().priceFormat, u"0.000"_s);
        QCOMPARE(LoginContext::current().amountFormat, u"#,##0.0"_s);
    }

    // The window: the stored decimals in boxes that keep 0 to 4; "确  定 &O" with the add or edit
    // right stores what the boxes show and tells that it counts from the next login.
    void dialog_data()
    {
        QTest::addColumn<QString>("engine");
        // The three flags are granted to U01 on function 1002 in that order; only ADP or EDP lets
        // the window save.
        QTest::addColumn<QStringList>("flags"); // DSP ADP EDP
        QTest::addColumn<bool>("saves");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "add"))
                << engine << QStringList{u"Y"_s, u"Y"_s, u"N"_s} << true;
            QTest::newRow(test::rowName(engine, "edit"))
                << engine << QStringList{u"Y"_s, u"N"_s, u"Y"_s} << true;
            QTest::newRow(test::rowName(engine, "neither"))
                << engine << QStringList{u"Y"_s, u"N"_s, u"N"_s} << false;
        }
    }
    void dialog()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, flags);
        QFETCH(bool, saves);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // The NULL price must show as 0 in its box, the value a save would then store.
        db.exec(u"UPDATE w_system SET S_SHL = 1, S_JJ = NULL, S_JE = 3"_s);
        test::logInAs(u"U01"_s);
        test::grant(db, u"U01"_s, u"1002"_s, flags);
        test::ScriptedPrompter prompter;
        test::TestContext context(db);

        // The window is made through the registry under its object name, so the registration
        // itself is tested along with the window.
        const auto factory = ui::FunctionRegistry::factory(u"Tw_xt_sz"_s);
        QVERIFY(factory);
        std::unique_ptr<QWidget> made(factory(context.context, nullptr));
        auto *dialog = qobject_cast<ui::SystemSettingsDialog *>(made.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"Tw_xt_sz"_s);
        QCOMPARE(dialog->windowTitle(), u"系统设置(ID.1002)"_s);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->quantityBox()->value(), 1);
        QCOMPARE(dialog->priceBox()->value(), 0);
        QCOMPARE(dialog->amountBox()->value(), 3);
        auto *ok = dialog->findChild<QPushButton *>(u"okButton"_s);
        QCOMPARE(ok->text(), u"确  定 &O"_s);
        // With neither add nor edit right, OK is disabled, which is why the click later changes
        // nothing.
        QCOMPARE(ok->isEnabled(), saves);

        // Each box keeps 0 to 4, stepped past the end or typed.
        for (QSpinBox *box : {dialog->quantityBox(), dialog->priceBox(), dialog->amountBox()}) {
            QCOMPARE(box->minimum(), 0);
            QCOMPARE(box->maximum(), SystemSettings::maxDecimals);
        }
        // Worked trace of the edits: quantity is retyped as 2; price steps up six times from 0 and
        // stops at 4; amount steps down from 3 to 2. That gives {2, 4, 2} once saved.
        dialog->quantityBox()->selectAll();
        QTest::keyClicks(dialog->quantityBox(), u"2"_s);
        for (int i = 0; i < 6; ++i)
            dialog->priceBox()->stepUp();
        dialog->amountBox()->stepDown();
        QCOMPARE(dialog->priceBox()->value(), 4);

        QTest::mouseClick(ok, Qt::LeftButton);
        // A click on the disabled button does nothing: the window stays, the row keeps 1, NULL and
        // 3, and no prompt appears.
        if (!saves) {
            QVERIFY(dialog->isVisible());
            const QVariantList row = storedRows(db).first();
            QCOMPARE(row.value(0).toInt(), 1);
            QVERIFY(row.value(1).isNull());
            QCOMPARE(row.value(2).toInt(), 3);
            QVERIFY(prompter.messages.isEmpty());
            return;
        }
        QCOMPARE(SystemSettings(db).read(), (Decimals{2, 4, 2}));
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().title, u"提示！"_s);
        QCOMPARE(prompter.messages.first().text, u"请退出软件重新登陆，才生效！谢谢"_s);
        // After the notice the window closes as accepted.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void cancelLeavesTheSettings()
    {
        test::TestHome home;
        db::Database &db = home.db();
        test::logInAs(u"U01"_s);
        test::grant(db, u"U01"_s, u"1002"_s, {u"Y"_s, u"Y"_s, u"Y"_s});
        const Decimals before = SystemSettings(db).read();
        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        ui::SystemSettingsDialog dialog(context.context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The box is set to whichever of 0 or 4 differs from the stored value, so any save on
        // cancel would show in the read-back.
        dialog.quantityBox()->setValue(before.quantity == 4 ? 0 : 4);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cancelButton"_s), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(SystemSettings(db).read(), before);
        QVERIFY(prompter.messages.isEmpty());
    }
};

QTEST_MAIN(tst_SystemSettings)
#include "tst_systemsettings.moc"
