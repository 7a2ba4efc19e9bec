/*
 * Tests the control centre board of the main window. Every picture and report pop-up entry of
 * controlCentrePanels must name a menu entry and a picture the home draws. The cases also cover
 * the board's frameless MDI placement, panel switching and the navigation toggle, pictures that
 * open their window once or refuse without view rights, and report entries that stay hidden.
 * Program rebuilds the state a successful administrator login leaves: a LoginContext for QZ508, a
 * shown MainWindow, and the centre opened over it. Its optional callback runs between those two
 * steps, so a test can change the home before the centre reads its images.
 */
#include "core/common/DefaultPictures.h"
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/ControlCentrePanels.h"
#include "ui/app/ControlCentreWindow.h"
#include "ui/app/MainMenu.h"
#include "ui/app/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// The administrator's main window with the control centre, as a successful login leaves them.
struct Program {
    // beforeCentre defaults to empty, in which case the centre opens on the unchanged home.
    explicit Program(const QString &engine, const std::function<void(test::TestHome &)> &beforeCentre = {})
        : home(engine), context(home.db())
    {
        LoginContext login;
        login.userCode = u"QZ508"_s;
        login.userName = u"sysop"_s;
        // The login is set before the main window is built and cleared only after it is destroyed
        // in the destructor.
        LoginContext::set(login);
        main = std::make_unique<ui::MainWindow>(home.db(), context.server, u"ZiVoMD.db"_s);
        main->resize(1000, 700);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("main window not exposed");
        if (beforeCentre)
            beforeCentre(home);
        // Opens the centre with the home's images folder, after beforeCentre has had its chance to
        // change it.
        centre = ui::ControlCentreWindow::open(*main, home.home().imagesDir());
    }
    ~Program()
    {
        // Destroys the main window while the login context is still set; the login is cleared only
        // afterwards.
        main.reset();
        LoginContext::set({});
    }
    void refuseView(const QString &code)
    {
        // Only updates an existing rights row for QZ508 and the given function code, setting its
        // view flag to N; no row is added.
        home.db().exec(u"UPDATE wwl_user1 SET DSP = ? WHERE bm = ? AND F_ID = ?"_s,
                       {u"N"_s, u"QZ508"_s, code});
    }
    // Searches all of the main window's children by object name and returns nullptr when none
    // matches.
    QToolButton *toolButton(const QString &name) const { return main->findChild<QToolButton *>(name); }

    // Declared before context, so home is already built when context's initializer reads
    // home.db(); members start in declaration order.
    test::TestHome home;
    test::TestContext context;
    std::unique_ptr<ui::MainWindow> main;
    // A QPointer, so it turns null if the centre is deleted, which the tests check with QVERIFY.
    QPointer<ui::ControlCentreWindow> centre;
};

} // namespace

class tst_ControlCentre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every picture and pop-up entry presses an entry of the menu, and every picture file is one the
    // home draws when it is missing.
    void everyPictureNamesAMenuEntry()
    {
        // The names of the pictures the home draws when they are missing.
        const QStringList drawn = pictureNames();
        QVERIFY(drawn.contains(u"xgbbiao1.bmp"_s));
        for (const QString &navigation : {u"Main_Left00.bmp"_s, u"Main_Left01.bmp"_s, u"Main_Left02.bmp"_s})
            QVERIFY(drawn.contains(navigation));
        for (const ui::CentrePanel &panel : ui::controlCentrePanels()) {
            for (const ui::CentrePicture &picture : panel.pictures) {
                QVERIFY2(drawn.contains(picture.file), qPrintable(picture.file));
                // A picture may have no entry of its own, e.g. one that only opens a report
                // pop-up; every report entry must still resolve.
                QVERIFY2(picture.entry.isEmpty() || ui::findMenuEntry(picture.entry),
                         qPrintable(panel.name + u" "_s + picture.entry));
                for (const ui::CentreReport &report : picture.reports)
                    QVERIFY2(ui::findMenuEntry(report.entry),
                             qPrintable(picture.entry + u" "_s + report.entry));
            }
        }
    }

    void boardAndNavigation()
    {
        // Saves a 77x55 picture in the images folder before the centre opens; the 77x55 icon size
        // checked below shows that the home's own file wins over the drawn one.
        Program program(u"sqlite"_s, [](test::TestHome &home) {
            // A picture of the home's own replaces the drawn one.
            QImage own(77, 55, QImage::Format_RGB32);
            own.fill(Qt::red);
            QVERIFY(own.save(home.home().imagesDir() + u"/jhd.bmp"_s, "BMP"));
        });
        ui::ControlCentreWindow *centre = program.centre;
        QVERIFY(centre);
        QCOMPARE(centre->objectName(), u"TFormMain3"_s);
        QCOMPARE(centre->windowTitle(), u"控制中心"_s);
        auto *frame = qobject_cast<QMdiSubWindow *>(centre->parentWidget());
        QVERIFY(frame);
        QVERIFY(frame->windowFlags() & Qt::FramelessWindowHint);
        // The frameless frame fills the whole MDI viewport.
        QCOMPARE(frame->geometry(), program.main->mdiArea()->viewport()->rect());
        QCOMPARE(centre->currentPanel(), centre->panel(u"documentsPanel"_s));
        QCOMPARE(centre->picture(u"documentsPanel"_s, u"ZiVoD0401"_s)->iconSize(), QSize(77, 55));
        // Checks which navigation buttons are visible by default and which are hidden.
        for (const char *shown :
             {"SpeedButton1", "SpeedButton5", "SpeedButton6", "SpeedButton9", "SpeedButtonYiHaoPin"})
            QVERIFY2(centre->navigationButton(QString::fromLatin1(shown))->isVisibleTo(centre), shown);
        for (const char *hidden : {"SpeedButton4", "SpeedButton2"})
            QVERIFY2(!centre->navigationButton(QString::fromLatin1(hidden))->isVisibleTo(centre), hidden);

        QTest::mouseClick(centre->navigationButton(u"SpeedButton9"_s), Qt::LeftButton);
        QWidget *stocktaking = centre->panel(u"stocktakingPanel"_s);
        QCOMPARE(centre->currentPanel(), stocktaking);
        QToolButton *toggle = program.toolButton(u"ToolButton2"_s);
        // Toggling twice hides and then shows the navigation, and the chosen panel stays current
        // throughout.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!centre->isNavigationVisible());
        QCOMPARE(toggle->toolTip(), u"显示导航栏"_s);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(centre->navigation()->isVisible());
        QCOMPARE(centre->currentPanel(), stocktaking);
        // The "x" hides it as the tool bar does, hint included.
        auto *x = centre->navigation()->findChild<QToolButton *>(u"hideNavigationButton"_s);
        QCOMPARE(x->toolTip(), u"隐藏导航栏"_s);
        QTest::mouseClick(x, Qt::LeftButton);
        QVERIFY(!centre->isNavigationVisible());
        QCOMPARE(toggle->toolTip(), u"显示导航栏"_s);
        QCOMPARE(centre->currentPanel(), stocktaking);
        QVERIFY(stocktaking->isVisible());

        // A window opened from it lies in front; "显示控制中心" brings the board back.
        QTest::mouseClick(centre->picture(u"stocktakingPanel"_s, u"ZiVoC0702"_s), Qt::LeftButton);
        QWidget *opened = program.main->functionWindow(u"Twdj_dzd"_s);
        QVERIFY(opened);
        QVERIFY(program.main->mdiArea()->activeSubWindow() != frame);
        // The tool bar button brings the board's frame back to the front.
        QTest::mouseClick(program.toolButton(u"SpeedButton1"_s), Qt::LeftButton);
        QCOMPARE(program.main->mdiArea()->activeSubWindow(), frame);
    }

    void picturesPressTheirEntries_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("report"); // a pop-up entry of the picture's related reports
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("refused");
        for (const QString &engine : test::testEngines()) {
            for (bool refused : {false, true}) {
                // Appended to the row names so that refused and allowed rows differ.
                const QByteArray how = refused ? " refused" : "";
                QTest::newRow(test::rowName(engine, QByteArray("receipt" + how).constData()))
                    << engine << u"documentsPanel"_s << u"ZiVoD0401"_s << QString() << u"Twdj_jhd"_s
                    << refused;
                QTest::newRow(test::rowName(engine, QByteArray("customers" + how).constData()))
                    << engine << u"masterDataPanel"_s << u"ZiVoB02"_s << QString() << u"Twgongyingshang"_s
                    << refused;
                QTest::newRow(test::rowName(engine, QByteArray("receipt details" + how).constData()))
                    << engine << u"documentsPanel"_s << u"ZiVoD0401"_s << u"ZiVoH0101"_s << u"Twms_jhd1"_s
                    << refused;
            }
        }
    }
    void picturesPressTheirEntries()
    {
        QFETCH(QString, engine);
        QFETCH(QString, panel);
        QFETCH(QString, entry);
        QFETCH(QString, report);
        QFETCH(QString, window);
        QFETCH(bool, refused);
        Program program(engine);
        // The rights that matter belong to the entry actually pressed: the report entry when one
        // is given, else the picture's own entry.
        const QString pressed = report.isEmpty() ? entry : report;
        if (refused)
            program.refuseView(ui::findMenuEntry(pressed)->codeText());
        test::ScriptedPrompter prompter;
        ui::ControlCentreWindow *centre = program.centre;
        // Two rounds: a single window when allowed, two refusal messages when refused.
        for (int round = 0; round < 2; ++round) {
            if (report.isEmpty()) {
                QTest::mouseClick(centre->picture(panel, entry), Qt::LeftButton);
            } else {
                QTest::mouseClick(centre->reportsPicture(panel, entry), Qt::LeftButton);
                QMenu *menu = centre->reportsMenu(panel, entry);
                // The pop-up appears only after the click is processed, so this waits for it to be
                // shown.
                QTRY_VERIFY(menu->isVisible());
                QAction *action = menu->findChild<QAction *>(report);
                QVERIFY(action && action->isVisible());
                action->trigger();
                // Closing the menu lets the next round's click show it again.
                menu->close();
            }
        }
        QWidget *opened = program.main->functionWindow(window);
        if (refused) {
            QVERIFY(!opened);
            QCOMPARE(prompter.texts(), QStringList({QString::fromUtf16(Rights::viewRefusal),
                                                    QString::fromUtf16(Rights::viewRefusal)}));
        } else {
            QVERIFY(opened);
            QVERIFY(prompter.messages.isEmpty());
            // Pressed twice, one window.
            int frames = 0;
            for (QMdiSubWindow *sub : program.main->mdiArea()->subWindowList())
                frames += sub->widget() && sub->widget()->objectName() == window;
            QCOMPARE(frames, 1);
        }
    }

    void hiddenReportsStayHidden()
    {
        Program program(u"sqlite"_s);
        QMenu *menu = program.centre->reportsMenu(u"documentsPanel"_s, u"ZiVoC03"_s);
        QVERIFY(menu);
        QStringList shown;
        for (QAction *action : menu->actions()) {
            if (action->isVisible())
                shown << action->text();
        }
        // Only these four entries are visible in this order. ZiVoH0404 exists in the menu but
        // stays hidden, as the next check shows.
        QCOMPARE(shown, QStringList({u"&A 产品入库单明细表"_s, u"&B 产品入库统计表"_s, u"&C 产品入库汇总表"_s,
                                     u"&D 部门入库汇总表"_s}));
        QVERIFY(!menu->findChild<QAction *>(u"ZiVoH0404"_s)->isVisible());
    }
};

QTEST_MAIN(tst_ControlCentre)
#include "tst_controlcentre.moc"
