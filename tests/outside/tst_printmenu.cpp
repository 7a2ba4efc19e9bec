/*
 * Drives the print menus of the goods catalogue and the partner list through the rights a window
 * holds and the user logged in, checking which captions show, which refusal a ScriptedPrompter
 * records and whether a preview or designer opens. Each row builds its own test home, context and
 * window, sets rights with ProgramWindow::holdRights, then clicks the print button or triggers an
 * action found by PrintMenu::objectName. verifyRefusal is checked before opened, and cleanup
 * clears the login context so no row inherits the previous user.
 */
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "database/Seed.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/common/ProgramWindow.h"
#include "ui/masterdata/GoodsCatalogueWindow.h"
#include "ui/masterdata/PartnerListWindow.h"
#include "ui/outside/PrintMenu.h"
#include "ui/outside/ReportDesigner.h"
#include "ui/outside/ReportPreviewWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::ScriptedPrompter;
using ui::PrintMenu;
using Item = ui::PrintMenu::Item;

// Lets Item sit in a QTest data column; addColumn<Item> and QFETCH need the type registered as a
// metatype.
Q_DECLARE_METATYPE(zivo::ui::PrintMenu::Item)

namespace {

const QString admin = QString::fromUtf16(db::adminCode);
const QString printRefusal = QString::fromUtf16(Rights::printRefusal);
// Unlike the other refusals this text is not taken from Rights, so the test pins the exact wording
// shown for a missing price right.
const QString priceRefusal = u"您没有这个打印权限(含有单价或金额)，请联系管理员。"_s;
const QString designRefusal = QString::fromUtf16(Rights::designRefusal);

// The captions a menu shows, in order.
QStringList captions(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions())
        list << action->text();
    return list;
}

// What an item opened: "preview", "designer" or nothing. Closes it.
QString opened(QWidget *window)
{
    // Stays empty when neither a preview nor a designer is a child of the window, which is what
    // rows expecting a refusal compare against.
    QString what;
    if (auto *preview = window->findChild<ui::ReportPreviewWindow *>()) {
        what = u"preview"_s;
        preview->close();
    } else if (auto *designer = window->findChild<ui::ReportDesigner *>()) {
        what = u"designer"_s;
        designer->close();
    }
    // Runs pending deleteLater deletions so a window that deletes itself on close is gone before
    // the next check or row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return what;
}

// Each refusal of the print menu is told one way: a box titled "提示" with the information icon.
void verifyRefusal(const ScriptedPrompter &prompter, const QString &refusal)
{
    // No refusal expected means no prompt of any kind was shown, not merely no refusal box.
    if (refusal.isEmpty()) {
        QCOMPARE(prompter.texts(), QStringList());
        return;
    }
    // Exactly one message: a refusal shown twice, or followed by another prompt, fails here.
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages.first().text, refusal);
    QCOMPARE(prompter.messages.first().title, u"提示"_s);
    QCOMPARE(prompter.messages.first().icon, PromptIcon::Information);
}

// user, print right, see-price right (the see-amount right too), item, refusal, what opens.
void addRightsColumns()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("prices");
    QTest::addColumn<Item>("item");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("opens");
}

} // namespace

class TestPrintMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row; logInAs in one row would otherwise leave that user logged in for the
    // next.
    void cleanup() { LoginContext::set({}); }

    // The print button of the goods catalogue pops up all five items for a user with the print
    // right, and only refuses for one without it.
    void catalogueButton_data()
    {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("print right") << u"Y"_s
                                     << QStringList{u"&A 打印预览 "_s, u"&B 打印预览(不打印单价)"_s,
                                                    u"&C 直接打印(无预览)"_s, u"&D 网格打印(全部网格数据)"_s,
                                                    u"&E 打印报表设计"_s};
        // An empty print right shows the same five items as Y; only N refuses.
        QTest::newRow("empty print right counts as granted")
            << QString()
            << QStringList{u"&A 打印预览 "_s, u"&B 打印预览(不打印单价)"_s, u"&C 直接打印(无预览)"_s,
                           u"&D 网格打印(全部网格数据)"_s, u"&E 打印报表设计"_s};
        QTest::newRow("no print right") << u"N"_s << QStringList();
    }
    void catalogueButton()
    {
        QFETCH(QString, print);
        QFETCH(QStringList, shown);
        test::TestHome home;
        ScriptedPrompter prompter;
        test::TestContext context(home.db());
        ui::GoodsCatalogueWindow window(context.context);
        // The price rights and the last slot are held at Y, so only the print right decides what
        // the click does.
        ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, print, u"Y"_s});
        window.show();
        QTest::mouseClick(window.findChild<QPushButton *>(u"btnPrint"_s), Qt::LeftButton);
        QMenu *menu = window.printMenu();
        // The menu pops up only when items are expected; without the print right the click must
        // refuse and leave the menu hidden.
        QCOMPARE(menu->isVisible(), !shown.isEmpty());
        if (menu->isVisible())
            QCOMPARE(captions(menu), shown);
        // Hidden before the prompter is checked so the popup does not stay open into teardown.
        menu->hide();
        verifyRefusal(prompter, shown.isEmpty() ? printRefusal : QString());
    }

    // Each item of the catalogue's menu under the rights of the window and the user.
    void catalogueItems_data()
    {
        addRightsColumns();
        QTest::newRow("preview") << u"U01"_s << u"Y"_s << u"Y"_s << Item::Preview << QString()
                                 << u"preview"_s;
        QTest::newRow("preview without the price right")
            << u"U01"_s << u"Y"_s << u"N"_s << Item::Preview << priceRefusal << QString();
        // The without-prices item is the way round a missing price right: it opens the preview
        // where Preview refused.
        QTest::newRow("preview without prices, no price right")
            << u"U01"_s << u"Y"_s << u"N"_s << Item::PreviewWithoutPrices << QString() << u"preview"_s;
        QTest::newRow("preview without the print right")
            << u"U01"_s << u"N"_s << u"Y"_s << Item::Preview << printRefusal << QString();
        QTest::newRow("design, not the administrator")
            << u"U01"_s << u"Y"_s << u"Y"_s << Item::Design << designRefusal << QString();
        QTest::newRow("design, the administrator")
            << admin << u"Y"_s << u"Y"_s << Item::Design << QString() << u"designer"_s;
    }
    void catalogueItems()
    {
        QFETCH(QString, user);
        QFETCH(QString, print);
        QFETCH(QString, prices);
        QFETCH(Item, item);
        QFETCH(QString, refusal);
        QFETCH(QString, opens);
        test::TestHome home;
        test::logInAs(user);
        ScriptedPrompter prompter;
        test::TestContext context(home.db());
        ui::GoodsCatalogueWindow window(context.context);
        // The price right fills both the see-price and see-amount slots, so a row without it lacks
        // both.
        ui::ProgramWindow::holdRights(&window, {prices, prices, print, u"Y"_s});
        window.show();
        // Triggering the action directly skips the popup; the action is looked up by the object
        // name PrintMenu gives each item.
        QAction *action = window.printMenu()->findChild<QAction *>(PrintMenu::objectName(item));
        QVERIFY(action);
        action->trigger();
        verifyRefusal(prompter, refusal);
        // A failed QCOMPARE inside verifyRefusal only ends the helper, so the row stops here
        // rather than also checking what opened.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(opened(&window), opens);
    }

    // The partner list offers preview, grid print and design; its preview needs no price right, and
    // its refusals are told as the catalogue tells them.
    void partnerItems_data()
    {
        addRightsColumns();
        QTest::newRow("preview without the price right")
            << u"U01"_s << u"Y"_s << u"N"_s << Item::Preview << QString() << u"preview"_s;
        QTest::newRow("preview without the print right")
            << u"U01"_s << u"N"_s << u"Y"_s << Item::Preview << printRefusal << QString();
        QTest::newRow("grid print without the print right")
            << u"U01"_s << u"N"_s << u"Y"_s << Item::GridPrint << printRefusal << QString();
        QTest::newRow("design, not the administrator")
            << u"U01"_s << u"Y"_s << u"Y"_s << Item::Design << designRefusal << QString();
        QTest::newRow("design, the administrator")
            << admin << u"Y"_s << u"Y"_s << Item::Design << QString() << u"designer"_s;
    }
    void partnerItems()
    {
        QFETCH(QString, user);
        QFETCH(QString, print);
        QFETCH(QString, prices);
        QFETCH(Item, item);
        QFETCH(QString, refusal);
        QFETCH(QString, opens);
        test::TestHome home;
        // Gives U01 five Y values for code 2002 in the test database before login; the rights the
        // window holds are then set separately below.
        test::grant(home.db(), u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        test::logInAs(user);
        test::TestContext context(home.db());
        ScriptedPrompter prompter;
        ui::PartnerListWindow list(context.context);
        ui::ProgramWindow::holdRights(&list, {prices, prices, print, u"Y"_s});
        list.show();
        // The partner list builds its menu without the B and C items; captions keep their
        // accelerator prefixes and the trailing space of the first.
        QCOMPARE(captions(list.findChild<QMenu *>(u"printMenu"_s)),
                 (QStringList{u"&A 打印预览 "_s, u"&D 网格打印(全部网格数据)"_s, u"&E 打印报表设计"_s}));
        // Searched on the list itself rather than through a menu getter; findChild reaches the
        // action because it lies below the list's printMenu.
        QAction *action = list.findChild<QAction *>(PrintMenu::objectName(item));
        QVERIFY(action);
        action->trigger();
        verifyRefusal(prompter, refusal);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(opened(&list), opens);
    }
};

QTEST_MAIN(TestPrintMenu)
#include "tst_printmenu.moc"
