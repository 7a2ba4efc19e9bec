#include "core/admin/Backup.h"
#include "database/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/RestoreWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// A window that will not close, as the main window stays when its quit question is answered No.
class StayingWindow : public QWidget
{
public:
    int asked = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++asked;
        event->ignore();
    }
};

} // namespace

// Runs the program's event loop itself, so it stands alone: a loop told to end stays ended.
class tst_RestoreEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::logInAs(u"U01"_s); }

    // After a restore the program ends, whatever its windows would answer to being closed.
    void restoreEndsTheProgram_data() { test::addEngineRows(); }
    void restoreEndsTheProgram()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        test::grant(db, u"U01"_s, u"1005"_s, {u"Y"_s, u"N"_s, u"Y"_s});
        const admin::BackupResult backup = admin::Backup::writeInto(db, home.home().backupDir());
        QVERIFY2(backup.ok, qPrintable(backup.error));

        StayingWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        ui::RestoreWindow window(context.context);
        window.pathEdit()->setText(backup.file);
        QTest::mouseClick(window.restoreButton(), Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].icon, PromptIcon::Information);

        // A program that stays is ended by the test after a while, with another code.
        QTimer stayed;
        stayed.setSingleShot(true);
        QObject::connect(&stayed, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        stayed.start(3000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(main.asked, 0);
    }
};

QTEST_MAIN(tst_RestoreEnd)
#include "tst_restoreend.moc"
