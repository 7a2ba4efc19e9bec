/*
 * Tests the partner windows: the list window, the form it opens for adding and editing, and the
 * picker. Each test builds a TestHome, grants user rights for function 2002, seeds partners
 * through PartnerStore with addPartner, and opens a second connection for the program's context.
 * It then drives the windows with simulated clicks and input-method text. Modal windows are
 * reached through driveModal, which finds them from inside their own event loop. Prompts go to a
 * ScriptedPrompter made fresh for each row; it answers from a queue and records every message, and
 * the tests compare those records and read the tables back.
 */
#include "core/common/LoginContext.h"
#include "core/common/LookupNames.h"
#include "core/common/Rights.h"
#include "core/gridtools/GridSource.h"
#include "core/masterdata/PartnerStore.h"
#include "database/Seed.h"
#include "outside/PdfProbe.h"
#include "support/ChoosingLookup.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/app/MainWindow.h"
#include "ui/common/LookupWindow.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/PartnerForm.h"
#include "ui/masterdata/PartnerListWindow.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/outside/ReportPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using masterdata::Partner;
using masterdata::PartnerStore;
using test::grant;
using test::logInAs;
using test::ScriptedPrompter;

namespace {

// Administrator user code taken from the seed. Tests compare actors against it, and addPartner
// gives it a different display name.
const QString admin = QString::fromUtf16(db::adminCode);

// Stores a partner as the given user, who keeps being logged in.
QString addPartner(db::Database &db, const QString &user, const QString &name, const QString &kind,
                   const QString &contact = {}, const QString &phone = {})
{
    // Every seeded partner is stored on the fixed login date. The form later shows that date (see
    // the "datet" check), and the row records this user as its creator. Callers that need another
    // user must call logInAs again afterwards.
    logInAs(user, user == admin ? u"sysop"_s : u"用户"_s + user, u"2024-05-06"_s, u"鑫源实业"_s);
    // The store writes through the test's own database handle, not the second connection the
    // program later opens. This is why the program sees seeded rows only once they are committed.
    PartnerStore store(db);
    Partner partner = store.newPartner();
    partner.set(u"mc"_s, name);
    partner.set(u"lb"_s, kind);
    partner.set(u"lx"_s, contact);
    partner.set(u"dh1"_s, phone);
    const PartnerStore::Result result =
        store.add(partner, {u"测试"_s, u"2024-05-06 08:00:00"_s, u"保 存 &S"_s});
    // A seed that fails makes every later check meaningless, so the whole run aborts rather than
    // failing one row.
    if (!result.ok())
        qFatal("partner not stored: %s", qPrintable(result.message));
    // The generated code is returned, although the tests mostly rely on the codes being handed out
    // in order of insertion.
    return result.code;
}

// Runs `open`, which shows a modal window of type Window, and drives that window with `drive` from
// inside its event loop. A window that drive leaves open is closed after it. False when no such
// window came up.
template <class Window>
bool driveModal(const std::function<void()> &open, const std::function<void(Window *)> &drive)
{
    // Looks every few milliseconds: the window may read from the database before it shows, and
    // events flow meanwhile. A window that never comes up leaves no timer behind.
    QTimer poll;
    // Set only once the timer has found the window. It becomes the return value, so a caller can
    // tell "window never appeared" apart from "window appeared and was driven".
    bool seen = false;
    // The lambda captures poll, seen and drive by reference. This works only because open() runs
    // synchronously and the timer dies with this frame.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Polls activeModalWidget and casts it to Window, so an unrelated modal dialog is skipped
        // and polling goes on until the wanted type is on top.
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Stops before driving, so a drive that spins its own events (clicks, prompts) cannot
        // re-enter this handler for the same window.
        poll.stop();
        seen = true;
        drive(window);
        // Rejecting a window the drive left open ends its exec loop. Without this, open() would
        // never return and the test would hang.
        if (window->isVisible())
            window->reject();
    });
    // Started before open(), because open() blocks inside the modal's event loop. The 5 ms ticks
    // are delivered by that nested loop.
    poll.start(5);
    open();
    return seen;
}

void click(QWidget *parent, const QString &button)
{
    // Widgets are found by object name. A missing name aborts the run at once rather than
    // dereferencing null.
    auto *b = parent->findChild<QPushButton *>(button);
    if (!b)
        qFatal("no button %s", qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

void type(QWidget *parent, const QString &field, const QString &text)
{
    auto *line = parent->findChild<QLineEdit *>(field);
    if (!line)
        qFatal("no field %s", qPrintable(field));
    // Select-all plus Delete empties the field first, so the text replaces the old contents
    // instead of being appended.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    // Chinese arrives through the input method, committed a word at a time.
    QInputMethodEvent commit;
    // The whole string is committed in one event rather than key by key. A field that reacts to
    // every change therefore sees the text arrive in a single step.
    commit.setCommitString(text);
    QApplication::sendEvent(line, &commit);
}

// On the round mark, which is where a click always counts.
void clickRadio(QWidget *parent, const QString &name)
{
    // Same lookup-or-abort rule as click().
    auto *radio = parent->findChild<QRadioButton *>(name);
    if (!radio)
        qFatal("no radio button %s", qPrintable(name));
    // The click lands 6 pixels from the left edge at half the button's height.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

void chooseKind(QWidget *form, const QString &kind)
{
    // The box has no null check; every form driven here has an "lb" combo box. If the text is
    // missing, findText gives -1 and setCurrentIndex(-1) leaves no kind selected.
    auto *box = form->findChild<QComboBox *>(u"lb"_s);
    box->setCurrentIndex(box->findText(kind));
}

// Reads through the grid's source for all totalRows() rows, not just the rows the view has
// painted. A check therefore covers the whole listing.
QStringList column(ui::DataGrid *grid, const QString &field)
{
    gridtools::GridSource *source = grid->source();
    // The column is found by field name, so the check does not depend on the order of the grid's
    // columns.
    const int c = gridtools::columnIndex(source->columns(), field);
    QStringList values;
    for (int row = 0; row < source->totalRows(); ++row)
        values << source->text(row, c);
    return values;
}

using Message = std::tuple<QString, QString, PromptIcon>; // title, text, icon

// Flattens the prompter's records into (title, text, icon) tuples, so a whole expected sequence
// can be checked with a single QCOMPARE.
QList<Message> messagesOf(const ScriptedPrompter &prompter)
{
    QList<Message> list;
    for (const ScriptedPrompter::Message &m : prompter.messages)
        list << Message{m.title, m.text, m.icon};
    return list;
}

} // namespace

// Test class. Each private slot is a test function, and a slot named with _data supplies its rows,
// in most cases one set per database engine.
class tst_PartnerWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every data row. Each row therefore starts with an empty answer
    // queue and no recorded messages.
    void init() { m_prompter = std::make_unique<ScriptedPrompter>(); }
    void cleanup()
    {
        // Drops the prompter and clears the login, so neither a queued answer nor a logged-in user
        // carries into the next row.
        m_prompter.reset();
        LoginContext::set({});
    }

    // Adding through the form: each check stops the save with its message, a saved partner gets
    // the next code, "Yes" starts the next partner and "No" closes; the list shows what was saved.
    void addThroughForm_data() { test::addEngineRows(); }
    // The seeded 华为 exists so the third save attempt hits the duplicate-name check. The list runs
    // as U01, because addPartner leaves that user logged in.
    void addThroughForm()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // The grant flags are positional. Elsewhere the first is the view check and the second,
        // third and fifth gate add, edit and delete; here all of them are "Y".
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(db, u"U01"_s, u"华为"_s, u"厂商"_s);
        // The program works through a separate connection, as the application would. The test's
        // own handle is used only to seed data and to read back results.
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        // Scripts the tax lookup. Clicking sbmcButton in the form then receives these three
        // values, which end up in sbmc, sbid and sblv, as the expected second row shows.
        test::answerLookup(lookupnames::GetShuiBieName, {u"增值税"_s, u"1001"_s, u"13"_s});

        ui::PartnerListWindow list(program.context);
        list.show();
        QCOMPARE(list.windowTitle(), u"客户/厂商资料管理(ID.2002)"_s);
        // Add is enabled because the second grant flag is "Y" (see buttonsFollowRights).
        QVERIFY(list.findChild<QPushButton *>(u"addButton"_s)->isEnabled());

        // Three refusals, then "Yes" to the next partner after the first save and "No" after the second.
        for (const PromptAnswer a :
             {PromptAnswer::Ok, PromptAnswer::Ok, PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::No})
            m_prompter->answers.enqueue(a);
        QStringList shownAfterFirstSave;
        // All form steps happen inside the form's own event loop. Every prompt the form raises is
        // answered from the queue above, in order.
        const bool formShown = driveModal<ui::PartnerForm>(
            [&] { click(&list, u"addButton"_s); },
            [&](ui::PartnerForm *form) {
                QCOMPARE(form->windowTitle(), u"增加厂商\\客户"_s);
                QCOMPARE(form->findChild<QLineEdit *>(u"bm"_s)->text(), u"自动编号"_s);
                QCOMPARE(form->findChild<QLineEdit *>(u"datet"_s)->text(), u"2024-05-06"_s);
                // First save with nothing filled in. It is refused for the missing name, and the
                // first Ok answer is consumed.
                click(form, u"saveButton"_s);
                type(form, u"mc"_s, u"华为"_s);
                // The name is set but no kind is chosen yet, so this save is refused for the kind.
                click(form, u"saveButton"_s);
                chooseKind(form, u"客户"_s);
                // The name and kind are now both present, but 华为 is already stored, so the
                // duplicate check refuses it.
                click(form, u"saveButton"_s);
                type(form, u"mc"_s, u"华为技术"_s);
                type(form, u"dh1"_s, u"0755-8888"_s);
                click(form, u"sbmcButton"_s);
                // This save succeeds. The Yes answer keeps the form open and starts a blank
                // partner.
                click(form, u"saveButton"_s); // saved; Yes: the next partner
                // Captured right after the reset. The expected values show that the code field
                // goes back to its auto-numbering text, and that name, kind and the looked-up tax
                // name are all cleared.
                shownAfterFirstSave = {form->findChild<QLineEdit *>(u"bm"_s)->text(),
                                       form->findChild<QLineEdit *>(u"mc"_s)->text(),
                                       form->findChild<QComboBox *>(u"lb"_s)->currentText(),
                                       form->findChild<QLineEdit *>(u"sbmc"_s)->text()};
                type(form, u"mc"_s, u"中兴"_s);
                chooseKind(form, u"厂商"_s);
                // The second successful save. The No answer closes the form, and the check right
                // after proves it.
                click(form, u"saveButton"_s); // saved; No: closes
                QVERIFY(!form->isVisible());
            });
        QVERIFY(formShown);

        const QString info = u"提示"_s;
        const QList<Message> expected{
            {info, u"请填写 供应商名称"_s, PromptIcon::Information},
            {info, u"请填写 供应商类别"_s, PromptIcon::Information},
            {info, u"供应商名称 已经存在，请重新输入。"_s, PromptIcon::Information},
            {info, u"保存成功!,你还要继续添加吗"_s, PromptIcon::Question},
            {info, u"保存成功!,你还要继续添加吗"_s, PromptIcon::Question},
        };
        // Five messages in order: three refusals as Information, then one Question for each
        // successful save.
        QCOMPARE(messagesOf(*m_prompter), expected);
        QCOMPARE(shownAfterFirstSave, (QStringList{u"自动编号"_s, QString(), QString(), QString()}));

        const QList<QVariantList> rows = db.rows(
            u"SELECT bm, mc, lb, dh1, sbmc, sbid, sblv, user_name_bh FROM wwl_gys_main ORDER BY bm"_s);
        // Three rows: the seeded one plus the two saved through the form. They are ordered by
        // code, so the form's saves are rows 1 and 2.
        QCOMPARE(rows.size(), 3);
        QStringList second, third;
        for (const QVariant &v : rows.at(1))
            second << db::valueText(v);
        for (const QVariant &v : rows.at(2))
            third << db::valueText(v);
        QCOMPARE(second, (QStringList{u"GG24050002"_s, u"华为技术"_s, u"客户"_s, u"0755-8888"_s, u"增值税"_s,
                                      u"1001"_s, u"13"_s, u"U01"_s}));
        // The third row has empty tax fields. This confirms that the reset after "Yes" also
        // dropped the values from the earlier lookup.
        QCOMPARE(third, (QStringList{u"GG24050003"_s, u"中兴"_s, u"厂商"_s, QString(), QString(), QString(),
                                     QString(), u"U01"_s}));
        // Each form save writes one log row, keyed by the form's caption and holding the saved
        // code.
        QCOMPARE(
            db.rows(u"SELECT jhbh FROM wwl_xtrj_log WHERE caidan = ? ORDER BY jhbh"_s, {u"增加厂商\\客户"_s}),
            (QList<QVariantList>{{u"GG24050002"_s}, {u"GG24050003"_s}}));

        // The list shows the new partners, the last one current.
        QCOMPARE(column(list.grid(), u"mc"_s), (QStringList{u"华为"_s, u"华为技术"_s, u"中兴"_s}));
        // Row 2 is the last partner added, so the list moves to the newest save after refreshing.
        QCOMPARE(list.grid()->currentRow(), 2);
    }

    // Edit and delete from the list: someone else's partner is refused even with the right, its own
    // creator is asked first, the administrator goes straight to the edit window.
    void editFromList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<PromptIcon>("firstIcon");
        QTest::addColumn<bool>("formShown");
        QTest::addColumn<QString>("contact"); // stored afterwards
        // The question names the seeded partner's code, name and contact. The code is the first
        // one handed out, because only one partner is seeded.
        const QString question = u"确认要修改GG24050001, 名称为 华为, 联系人为 王五, 这条信息吗？"_s;
        for (const QString &e : test::testEngines()) {
            const QByteArray name = e.toUtf8();
            // Another user is refused with an Error, even though U02 holds the same edit right.
            // The form never opens and the contact stays as seeded.
            QTest::addRow("%s another user", name.constData())
                << e << u"U02"_s
                << QStringList{u"您没权力修改:编号为 GG24050001, 名称为 华为, 联系人为 王五, 这条信息。"_s}
                << PromptIcon::Error << false << u"王五"_s;
            QTest::addRow("%s creator", name.constData())
                << e << u"U01"_s << QStringList{question, u"保存成功!"_s} << PromptIcon::Question << true
                << u"赵六"_s;
            // The administrator gets no question. Only the success message appears, so the first
            // icon is Information.
            QTest::addRow("%s administrator", name.constData())
                << e << admin << QStringList{u"保存成功!"_s} << PromptIcon::Information << true << u"赵六"_s;
        }
    }
    void editFromList()
    {
        QFETCH(QString, engine);
        QFETCH(QString, actor);
        QFETCH(QStringList, texts);
        QFETCH(PromptIcon, firstIcon);
        QFETCH(bool, formShown);
        QFETCH(QString, contact);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(db, u"U02"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // The partner is created by U01. The logInAs call below then switches to the actor whose
        // rights are being tested.
        addPartner(db, u"U01"_s, u"华为"_s, u"厂商"_s, u"王五"_s);
        logInAs(actor, u"张三"_s, u"2024-05-06"_s, u"鑫源实业"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);

        ui::PartnerListWindow list(program.context);
        list.show();
        QVERIFY(list.findChild<QPushButton *>(u"editButton"_s)->isEnabled());
        // Edit works on the grid's current row, so the only row is made current first.
        list.grid()->setCurrentRow(0);
        const bool shown = driveModal<ui::PartnerForm>([&] { click(&list, u"editButton"_s); },
                                                       [&](ui::PartnerForm *form) {
                                                           QCOMPARE(form->windowTitle(), u"厂商\\客户修改"_s);
                                                           type(form, u"lx"_s, u"赵六"_s);
                                                           click(form, u"saveButton"_s);
                                                       });
        // The driveModal result tells apart a refusal before the form opened from a form that
        // opened and saved.
        QCOMPARE(shown, formShown);
        QCOMPARE(m_prompter->texts(), texts);
        QCOMPARE(m_prompter->messages.first().icon, firstIcon);
        QCOMPARE(db::valueText(db.scalar(u"SELECT lx FROM wwl_gys_main WHERE bm = 'GG24050001'"_s)), contact);
        // The grid shows the stored contact, so a successful save also refreshes the list.
        QCOMPARE(column(list.grid(), u"lx"_s), QStringList{contact});
    }

    // Delete: the creator rule, the question, the row gone and logged.
    void deleteFromList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<int>("left");
        for (const QString &e : test::testEngines()) {
            const QByteArray name = e.toUtf8();
            // Yes is queued but never asked for: another user's delete is refused before any
            // question, and the row stays.
            QTest::addRow("%s another user", name.constData()) << e << u"U02"_s << PromptAnswer::Yes << 1;
            QTest::addRow("%s creator says no", name.constData()) << e << u"U01"_s << PromptAnswer::No << 1;
            QTest::addRow("%s creator says yes", name.constData()) << e << u"U01"_s << PromptAnswer::Yes << 0;
            // Unlike edit, the administrator is asked the delete question too, as the expected
            // text below shows for every actor but U02.
            QTest::addRow("%s administrator", name.constData()) << e << admin << PromptAnswer::Yes << 0;
        }
    }
    void deleteFromList()
    {
        QFETCH(QString, engine);
        QFETCH(QString, actor);
        QFETCH(PromptAnswer, answer);
        QFETCH(int, left);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(db, u"U02"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(db, u"U01"_s, u"华为"_s, u"厂商"_s, u"王五"_s);
        logInAs(actor, u"张三"_s, u"2024-05-06"_s, u"鑫源实业"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);

        ui::PartnerListWindow list(program.context);
        list.show();
        list.grid()->setCurrentRow(0);
        // One answer is queued for the delete question. The refusal path leaves it unused, and
        // that is harmless because init builds a new prompter for each row.
        m_prompter->answers.enqueue(answer);
        click(&list, u"deleteButton"_s);
        const QString question = u"确认要删除GG24050001, 名称为 华为, 联系人为 王五, 这条信息吗？"_s;
        QCOMPARE(m_prompter->texts(),
                 QStringList{actor == u"U02"
                                 ? u"您没权力删除:编号为 GG24050001, 名称为 华为, 联系人为 王五, 这条信息。"_s
                                 : question});
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_gys_main"_s).toInt(), left);
        QCOMPARE(list.grid()->source()->totalRows(), left);
        // A delete log row exists exactly when the partner was removed: 1 - left gives 1 after a
        // delete and 0 when the row stays.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log WHERE jl = ? AND jhbh = 'GG24050001'"_s,
                           {u"删  除"_s})
                     .toInt(),
                 1 - left);
    }

    // "添  加", "修  改", "删  除" need their flag exactly "Y"; "打  印" is refused only by "N".
    void buttonsFollowRights_data()
    {
        // Each character becomes one grant flag. They are placed at positions 1, 2 and 4 of the
        // grant list, with view "Y" and position 3 "N".
        QTest::addColumn<QString>("flags"); // ADP, EDP, DLP; a blank is an empty flag
        QTest::addColumn<QString>("print");
        QTest::newRow("all granted") << u"YYY"_s << u"Y"_s;
        // Empty flags disable all three buttons, while an empty print right still allows printing,
        // because only "N" refuses it.
        QTest::newRow("empty flags") << u"   "_s << QString();
        QTest::newRow("edit only, no print") << u"NYN"_s << u"N"_s;
    }
    void buttonsFollowRights()
    {
        QFETCH(QString, flags);
        QFETCH(QString, print);
        // Uses the default engine, because rights do not depend on the database engine.
        test::TestHome home;
        // Maps a blank character to an empty flag rather than a one-space string, so the row
        // really grants an empty value.
        const auto flag = [&flags](int i) { return flags.at(i) == u' ' ? QString() : QString(flags.at(i)); };
        grant(home.db(), u"U01"_s, u"2002"_s, {u"Y"_s, flag(0), flag(1), u"N"_s, flag(2)});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s, u"鑫源实业"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        ui::PartnerListWindow list(program.context);
        // As the main window hands it the rights of its view check before showing it.
        ui::ProgramWindow::holdRights(&list, {u"Y"_s, u"Y"_s, print, u"Y"_s});
        list.show();
        const QStringList buttons{u"addButton"_s, u"editButton"_s, u"deleteButton"_s};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list.findChild<QPushButton *>(buttons.at(i))->isEnabled(), flags.at(i) == u'Y');
        QCOMPARE(list.findChild<QPushButton *>(u"printButton"_s)->isEnabled(), print != u"N");
        // Refreshes the grid's tools before reading the Print action's enabled state.
        list.grid()->updateTools();
        QCOMPARE(list.grid()->toolAction(ui::DataGrid::Tool::Print)->isEnabled(), print != u"N");
        if (print == u"N") {
            // Even with the control disabled, triggering the preview action directly is refused
            // with the rights message, and no preview window is created.
            list.findChild<QAction *>(u"actPreview"_s)->trigger();
            QCOMPARE(m_prompter->texts(), QStringList{u"您没有这个打印权限，请联系管理员。"_s});
            QVERIFY(!list.findChild<ui::ReportPreviewWindow *>());
        }
    }

    // Every change of the search text lists again; what was typed is searched for as it stands.
    void searchAsYouType_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field"); // title in the list of search fields
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        for (const QString &e : test::testEngines()) {
            const QByteArray name = e.toUtf8();
            // "100%" must match only 100% 纯棉. If % acted as a wildcard, 100 纯棉 would be listed
            // too.
            QTest::addRow("%s percent", name.constData())
                << e << u"名称"_s << u"100%"_s << QStringList{u"100% 纯棉"_s};
            // The quote must reach the database as data. The match with O'Brien also shows that
            // case is ignored.
            QTest::addRow("%s quote", name.constData())
                << e << u"名称"_s << u"o'b"_s << QStringList{u"O'Brien"_s};
            // A literal "_2" matches only the phone 0_2. If _ acted as a wildcard, "12" of O'Brien
            // would match as well.
            QTest::addRow("%s telephone", name.constData())
                << e << u"电话1"_s << u"_2"_s << QStringList{u"100 纯棉"_s};
        }
    }
    void searchAsYouType()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(db, u"U01"_s, u"O'Brien"_s, u"客户"_s, {}, u"12"_s);
        addPartner(db, u"U01"_s, u"100% 纯棉"_s, u"厂商"_s, {}, u"0_1"_s);
        addPartner(db, u"U01"_s, u"100 纯棉"_s, u"厂商"_s, {}, u"0_2"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);

        ui::PartnerListWindow list(program.context);
        list.show();
        auto *fields = list.findChild<QComboBox *>(u"searchField"_s);
        // The search field starts on the code column, so the test switches to the field named by
        // the row before typing.
        QCOMPARE(fields->currentText(), u"编号"_s);
        fields->setCurrentIndex(fields->findText(field));
        // keyClicks sends one key at a time, and each change lists again. Only the list after the
        // last key is checked.
        QTest::keyClicks(list.findChild<QLineEdit *>(u"searchText"_s), typed);
        QCOMPARE(column(list.grid(), u"mc"_s), names);
        // An empty prompter record proves that none of the intermediate searches failed or warned.
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // A search the database could not answer says so in the program's words, in the list and in
    // the picker: "查询失败：" and a plain reason, never the engine's English text.
    void failedSearchSaysSo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("picker");
        for (const QString &e : test::testEngines()) {
            QTest::addRow("%s list", qPrintable(e)) << e << false;
            QTest::addRow("%s picker", qPrintable(e)) << e << true;
        }
    }
    void failedSearchSaysSo()
    {
        QFETCH(QString, engine);
        QFETCH(bool, picker);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(db, u"U01"_s, u"甲厂"_s, u"厂商"_s, {}, u"0769-1"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        std::unique_ptr<QWidget> window;
        // The list searches as text changes; the picker searches only when its button is clicked
        // (see below).
        if (picker)
            window = std::make_unique<ui::PartnerPicker>(program.context);
        else
            window = std::make_unique<ui::PartnerListWindow>(program.context);
        window->show();
        QVERIFY(m_prompter->messages.isEmpty());

        // The table is gone (a damaged or half-restored database): the next search fails.
        db.exec(u"DROP TABLE wwl_gys_main"_s);
        // The failure must also be logged as a warning starting with "query failed: ". QTest fails
        // the row if that warning never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^query failed: "_s));
        type(window.get(), u"searchText"_s, u"甲"_s);
        if (picker)
            click(window.get(), u"searchButton"_s);
        // Exactly one message: the failed search is reported once and not repeated.
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
        QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Error);
        QCOMPARE(m_prompter->messages.first().text,
                 u"查询失败：数据库中缺少要查询的表或栏位，请联系管理员检查数据库。"_s);
    }

    // A search text too long to search for is refused with a message and kept in its box.
    void searchTextTooLong_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::newRow("list") << false;
        QTest::newRow("picker") << true;
    }
    void searchTextTooLong()
    {
        QFETCH(bool, picker);
        test::TestHome home;
        grant(home.db(), u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(home.db(), u"U01"_s, u"甲厂"_s, u"厂商"_s, {}, u"0769-1"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        std::unique_ptr<QWidget> window;
        if (picker)
            window = std::make_unique<ui::PartnerPicker>(program.context);
        else
            window = std::make_unique<ui::PartnerListWindow>(program.context);
        window->show();
        // 201 characters, one past the 200 in the expected message. The text is set in one call,
        // so the list tries one search, not one per character.
        const QString typed(201, u'甲');
        auto *box = window->findChild<QLineEdit *>(u"searchText"_s);
        box->setText(typed);
        if (picker)
            click(window.get(), u"searchButton"_s);
        QCOMPARE(m_prompter->texts(), QStringList{u"查询内容太长：最多 200 个字符，请缩短后再查询。"_s});
        // The refused text is left in the box for the user to shorten.
        QCOMPARE(box->text(), typed);
        // The earlier listing of the single seeded partner is still shown; the refusal does not
        // clear the grid.
        QCOMPARE(window->findChild<ui::DataGrid *>()->source()->totalRows(), 1);
    }

    // The picker lists newest code first, counts in its caption, filters by kind and hands over
    // name, code and first telephone.
    void pickerHandsOver_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("radio"); // empty: all partners
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QStringList>("codes"); // listed
        QTest::addColumn<QStringList>("choice");
        for (const QString &e : test::testEngines()) {
            const QByteArray name = e.toUtf8();
            // With no radio clicked, all three are listed with the highest code first, and the
            // button hands over the first row, the newest partner.
            QTest::addRow("%s all, button", name.constData())
                << e << QString() << false << QStringList{u"GG24050003"_s, u"GG24050002"_s, u"GG24050001"_s}
                << QStringList{u"丙店"_s, u"GG24050003"_s, u"0769-3"_s};
            QTest::addRow("%s customers, double click", name.constData())
                << e << u"customersRadio"_s << true << QStringList{u"GG24050002"_s}
                << QStringList{u"乙公司"_s, u"GG24050002"_s, u"0769-2"_s};
            // Partners of the combined kind are left out of both the customers and the suppliers
            // filter. Each of those filters lists a single row.
            QTest::addRow("%s suppliers leave out both", name.constData())
                << e << u"suppliersRadio"_s << false << QStringList{u"GG24050001"_s}
                << QStringList{u"甲厂"_s, u"GG24050001"_s, u"0769-1"_s};
            // The both filter lists only the partner whose kind is the combined one.
            QTest::addRow("%s both", name.constData())
                << e << u"bothRadio"_s << false << QStringList{u"GG24050003"_s}
                << QStringList{u"丙店"_s, u"GG24050003"_s, u"0769-3"_s};
        }
    }
    void pickerHandsOver()
    {
        QFETCH(QString, engine);
        QFETCH(QString, radio);
        QFETCH(bool, doubleClick);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, choice);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(db, u"U01"_s, u"甲厂"_s, u"厂商"_s, {}, u"0769-1"_s);
        addPartner(db, u"U01"_s, u"乙公司"_s, u"客户"_s, {}, u"0769-2"_s);
        addPartner(db, u"U01"_s, u"丙店"_s, u"客户/厂商"_s, {}, u"0769-3"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        // Registers the factory that NamedLookup::run uses for this lookup name, so run shows a
        // PartnerPicker as a modal window.
        ui::NamedLookup::registerLookup(
            lookupnames::GetGYSName,
            [](const ui::WindowContext &context, QWidget *parent) -> ui::LookupWindow * {
                return new ui::PartnerPicker(context, parent);
            });

        ui::LookupChoice chosen;
        const bool shown = driveModal<ui::PartnerPicker>(
            [&] { chosen = ui::NamedLookup::run(program.context, u"Twdj_jhd"_s, lookupnames::GetGYSName); },
            [&](ui::PartnerPicker *picker) {
                // The caption counts the listed rows: 3 before any filter, then the filtered count
                // checked just below.
                QCOMPARE(picker->windowTitle(), u"查找(共 3 笔)"_s);
                if (!radio.isEmpty())
                    clickRadio(picker, radio);
                QCOMPARE(column(picker->grid(), u"bm"_s), codes);
                QCOMPARE(picker->windowTitle(), u"查找(共 "_s + QString::number(codes.size()) + u" 笔)"_s);
                if (doubleClick) {
                    QTableView *view = picker->grid()->view();
                    // Row 0, column 1: a cell inside the first listed row, the row whose values
                    // the double click must hand over.
                    const QRect cell = view->visualRect(view->model()->index(0, 1));
                    // A double click is a click followed by the second press.
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                } else {
                    click(picker, u"chooseButton"_s);
                }
            });
        QVERIFY(shown);
        // The choice holds name, code and first telephone, in that order.
        QCOMPARE((QStringList{chosen.first, chosen.second, chosen.third}), choice);
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // With nothing listed the picker says so and stays open; leaving hands over nothing.
    void pickerWithoutRows()
    {
        test::TestHome home;
        grant(home.db(), u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(home.db(), u"U01"_s, u"甲厂"_s, u"厂商"_s, {}, u"0769-1"_s);
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        ui::NamedLookup::registerLookup(
            lookupnames::GetGYSName,
            [](const ui::WindowContext &context, QWidget *parent) -> ui::LookupWindow * {
                return new ui::PartnerPicker(context, parent);
            });
        // Filled with dummy values, so the final check proves that run replaced them with an empty
        // choice, not that they were never set.
        ui::LookupChoice chosen{u"x"_s, u"y"_s, u"z"_s};
        driveModal<ui::PartnerPicker>(
            [&] { chosen = ui::NamedLookup::run(program.context, u"Twdj_jhd"_s, lookupnames::GetGYSName); },
            [&](ui::PartnerPicker *picker) {
                // The only partner is a supplier, so the customers filter leaves the caption at 0.
                clickRadio(picker, u"customersRadio"_s);
                QCOMPARE(picker->windowTitle(), u"查找(共 0 笔)"_s);
                // Choosing with no rows raises the message and must not close the picker.
                click(picker, u"chooseButton"_s);
                QVERIFY(picker->isVisible());
                // Leaving through the close button ends run with nothing chosen.
                click(picker, u"closeButton"_s);
            });
        QCOMPARE(m_prompter->texts(), QStringList{u"请选择 客户/厂商"_s});
        QCOMPARE(chosen, ui::LookupChoice());
    }

    // "&A 打印预览 " shows the list with the company record; printing from the preview writes the
    // PDF file that ServerConfig.ini names for this computer.
    void printToPdf_data() { test::addEngineRows(); }
    void printToPdf()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Every company row is given this name, so it can be found among the printed characters.
        db.exec(u"UPDATE wwl_comp SET comp = ?"_s, {u"鑫源实业"_s});
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        addPartner(db, u"U01"_s, u"华为"_s, u"厂商"_s);
        addPartner(db, u"U01"_s, u"腾讯"_s, u"客户"_s);
        {
            QSettings ini(home.home().serverConfigPath(), QSettings::IniFormat);
            ini.setValue(u"Print/PdfFile"_s, u"out/partners.pdf"_s);
        }
        const auto connection = home.openAnother();
        test::TestContext program(*connection);

        ui::PartnerListWindow list(program.context);
        // Grants the view-check rights directly, including print "Y", as the main window would
        // before showing the list.
        ui::ProgramWindow::holdRights(&list, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        list.show();
        list.findChild<QAction *>(u"actPreview"_s)->trigger();
        auto *preview = list.findChild<ui::ReportPreviewWindow *>();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        preview->findChild<QAction *>(u"printAction"_s)->trigger();

        // The relative path in the ini resolves under the test home, so the probe opens it at that
        // location.
        const test::PdfProbe pdf(home.path(u"out/partners.pdf"_s));
        QVERIFY(pdf.isPdf());
        // Checks the characters the PDF's fonts map, not laid-out text. Each expected character is
        // verified separately so a failure names the missing one.
        const QSet<QChar> printed = pdf.mappedCharacters();
        for (const QChar c : u"华为腾讯鑫源"_s)
            QVERIFY2(printed.contains(c), qPrintable(QString(c)));
        QVERIFY(m_prompter->messages.isEmpty());
        preview->close();
    }

    // "编  辑 &E" of the picker asks the program for the list window: after the view check of 2002 it
    // opens and the picker closes; refused, the picker says so through the refusal and stays.
    void pickerOpensList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("view");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "view granted")) << engine << u"Y"_s;
            QTest::newRow(test::rowName(engine, "view refused")) << engine << u"N"_s;
        }
    }
    void pickerOpensList()
    {
        QFETCH(QString, engine);
        QFETCH(QString, view);
        const bool granted = view == u"Y"_s;
        test::TestHome home(engine);
        // Only the first flag, the view check, differs between rows; the rest are the usual grant.
        grant(home.db(), u"U01"_s, u"2002"_s, {view, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        const auto connection = home.openAnother();
        test::TestContext program(*connection);
        // Logged in before the main window is built, so the windows it opens run as U01.
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s, u"鑫源实业"_s);
        ui::MainWindow main(*connection, program.server, u"ZiVoMD.db"_s);
        main.resize(1000, 700);
        main.show();
        // Both checks confirm that building the main window registered the list function and the
        // partner lookup that the picker's edit button relies on.
        QVERIFY(ui::FunctionRegistry::contains(u"Twgongyingshang"_s));
        QVERIFY(ui::NamedLookup::isRegistered(lookupnames::GetGYSName));
        bool stayed = false;
        const bool shown = driveModal<ui::PartnerPicker>(
            [&] { ui::NamedLookup::run(main.context(), u"Twdj_jhd"_s, lookupnames::GetGYSName, &main); },
            [&](ui::PartnerPicker *picker) {
                click(picker, u"editButton"_s);
                // Read inside the picker's loop right after the click: granted closes it, refused
                // leaves it showing.
                stayed = picker->isVisible();
            });
        QVERIFY(shown);
        QCOMPARE(stayed, !granted);
        QWidget *listWindow = main.functionWindow(u"Twgongyingshang"_s);
        if (granted) {
            QVERIFY(qobject_cast<ui::PartnerListWindow *>(listWindow));
            QCOMPARE(listWindow->windowTitle(), u"客户/厂商资料管理(ID.2002)"_s);
            QVERIFY(m_prompter->messages.isEmpty());
        } else {
            QVERIFY(!listWindow);
            // The refusal text comes from Rights, the same text the view check shows elsewhere.
            QCOMPARE(m_prompter->texts(), QStringList{QString::fromUtf16(Rights::viewRefusal)});
        }
    }

private:
    // Created by init and reset by cleanup for every row; the tests queue answers on it and read
    // its recorded messages.
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

// Builds the QApplication the widget tests need and runs every private slot in order; the moc
// include is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_PartnerWindows)
#include "tst_partnerwindows.moc"
