#include "core/common/LoginContext.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/TWFmmain.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsCompanyUserAndDatabase()
    {
        LoginContext context;
        context.userCode = u"QZ508"_s;
        context.userName = u"sysop"_s;
        context.companyName = u"东莞示范五金厂"_s;
        LoginContext::set(context);
        ui::TWFmmain window(u"/home/zivo/data/ZiVoMD.db"_s);
        QCOMPARE(window.windowTitle(), u"东莞示范五金厂"_s);
        QCOMPARE(window.statusPanel(0)->text(), u" 用户："_s);
        QCOMPARE(window.statusPanel(1)->text(), u"sysop(QZ508)"_s);
        QCOMPARE(window.statusPanel(2)->text(), u" 提示："_s);
        QVERIFY(QDateTime::fromString(window.statusPanel(3)->text(), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
        QCOMPARE(window.statusPanel(4)->text(), u"数据库存放路径：/home/zivo/data/ZiVoMD.db"_s);
        QVERIFY(window.minimumWidth() >= 880 && window.minimumHeight() >= 619);
    }

    void closingAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps the window") << false;
        QTest::newRow("yes closes") << true;
    }
    void closingAsksFirst()
    {
        QFETCH(bool, yes);
        test::ScriptedPrompter prompter;
        prompter.answers.enqueue(yes ? PromptAnswer::Yes : PromptAnswer::No);
        ui::TWFmmain window(QString{});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QCOMPARE(prompter.texts(), QStringList{u"请确认是否退出本系统"_s});
        QCOMPARE(prompter.messages.first().title, u"提示信息"_s);
        QCOMPARE(window.isVisible(), !yes);
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
