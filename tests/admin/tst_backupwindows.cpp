/*
 * Tests the backup and restore windows on each engine. Their action buttons follow the user's
 * rights on functions 1004 and 1005, the backup window handles default, picked and empty paths and
 * asks before overwriting, and the restore window refuses a junk file and ends the program after a
 * good restore. All dialogs go through test::ScriptedPrompter, which records messages and answers
 * file pickers and questions from queues. Each step clears it, so only that step's messages are
 * compared. Backup names come from a FixedClock. The restore window's programMustEnd signal is cut
 * from the application and counted by a QSignalSpy.
 */
#include "core/admin/Backup.h"
#include "core/admin/Restore.h"
#include "core/common/Clock.h"
#include "database/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/BackupWindow.h"
#include "ui/admin/RestoreWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// A fixed time keeps the backup file name known in advance.
const QDateTime backupTime(QDate(2026, 12, 13), QTime(9, 15, 42));

QString warehouse(db::Database &db, int id)
{
    // Returns an empty string when no row has that id.
    return db.scalar(u"SELECT ck FROM wwl_ck WHERE ckid = ?"_s, {id}).toString();
}

} // namespace

class tst_BackupWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so each case starts logged in as U01.
    void init() { test::logInAs(u"U01"_s); }

    // The action buttons follow the add and edit rights of their functions.
    void buttonsFollowRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("flags"); // DSP ADP EDP ...; empty: no rights row
        QTest::addColumn<bool>("enabled");
        for (const QString &engine : test::testEngines()) {
            // A row of N flags or no row at all disables both buttons. Either ADP or EDP set to Y
            // enables them, e.g. "Y","N","Y" enables them through edit alone.
            QTest::newRow(test::rowName(engine, "no row")) << engine << QStringList() << false;
            QTest::newRow(test::rowName(engine, "view only"))
                << engine << QStringList{u"Y"_s, u"N"_s, u"N"_s} << false;
            QTest::newRow(test::rowName(engine, "add"))
                << engine << QStringList{u"Y"_s, u"Y"_s, u"N"_s} << true;
            QTest::newRow(test::rowName(engine, "edit"))
                << engine << QStringList{u"Y"_s, u"N"_s, u"Y"_s} << true;
        }
    }
    void buttonsFollowRights()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, flags);
        QFETCH(bool, enabled);
        test::TestHome home(engine);
        // Empty flags mean no rights row is written at all, unlike "view only", which writes a row
        // with add and edit set to N.
        if (!flags.isEmpty()) {
            // The same flags go to backup (1004) and restore (1005), so both buttons are expected
            // alike.
            test::grant(home.db(), u"U01"_s, u"1004"_s, flags);
            test::grant(home.db(), u"U01"_s, u"1005"_s, flags);
        }
        test::TestContext context(home.db());
        ui::BackupWindow backup(context.context);
        ui::RestoreWindow restore(context.context);
        QCOMPARE(backup.objectName(), u"Twbeifen"_s);
        QCOMPARE(restore.objectName(), u"Tw_hf"_s);
        QCOMPARE(backup.windowTitle(), u"数据备份(ID.1004)"_s);
        QCOMPARE(restore.windowTitle(), u"系统数据恢复(ID.1005)"_s);
        QCOMPARE(backup.backupButton()->isEnabled(), enabled);
        QCOMPARE(restore.restoreButton()->isEnabled(), enabled);
    }

    // The default path, a picked folder, the empty path, and a second backup at the same second,
    // which asks before it replaces the first.
    void backupWindow_data() { test::addEngineRows(); }
    void backupWindow()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        test::grant(db, u"U01"_s, u"1004"_s, {u"Y"_s, u"Y"_s, u"Y"_s});
        FixedClock clock(backupTime);
        Clock::install(&clock);
        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        ui::BackupWindow window(context.context);

        // The path is still empty, so the window only reminds the user to choose one and writes
        // nothing.
        QTest::mouseClick(window.backupButton(), Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].title, u"系统提示"_s);
        QCOMPARE(prompter.messages[0].text, u"请先选择存放路径"_s);

        const QString name = admin::Backup::fileName(db, backupTime);
        QTest::mouseClick(window.defaultButton(), Qt::LeftButton);
        // The default path is the home's backup folder joined with the name built from the fixed
        // clock.
        const QString defaultPath = QDir(home.home().backupDir()).filePath(name);
        QCOMPARE(window.pathEdit()->text(), defaultPath);

        const QString folder = home.path(u"elsewhere"_s);
        QDir().mkpath(folder);
        // One queued folder serves the first click. The second click finds the queue empty, which
        // acts as a cancelled dialog and leaves the path unchanged.
        prompter.fileNames.enqueue(folder);
        QTest::mouseClick(window.chooseButton(), Qt::LeftButton);
        QCOMPARE(window.pathEdit()->text(), QDir(folder).filePath(name));
        QTest::mouseClick(window.chooseButton(), Qt::LeftButton); // cancelled
        QCOMPARE(window.pathEdit()->text(), QDir(folder).filePath(name));

        prompter.clear();
        QTest::mouseClick(window.backupButton(), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"数据库文件备份成功"_s});
        QCOMPARE(prompter.messages[0].title, u"确定"_s);
        const QString written = QDir(folder).filePath(name);
        QVERIFY(admin::Backup::soundnessProblem(db.engine(), written).isEmpty());

        // The same second again: No keeps the first backup, Yes replaces it by the data of now.
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8005, '后来的仓')"_s);
        // Remembered to show that answering No leaves the first file untouched.
        const QDateTime firstWritten = QFileInfo(written).lastModified();
        prompter.clear();
        prompter.answers.enqueue(PromptAnswer::No);
        // The short wait makes a rewrite show up as a later modification time.
        QTest::qWait(20);
        QTest::mouseClick(window.backupButton(), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"数据库文件已经存在，是否要覆盖？"_s});
        QCOMPARE(prompter.messages[0].title, u"提示"_s);
        QCOMPARE(QFileInfo(written).lastModified(), firstWritten);
        prompter.clear();
        // Nothing is queued this time, yet the question is followed by success, so the prompter's
        // default answer lets the file be replaced.
        QTest::mouseClick(window.backupButton(), Qt::LeftButton);
        QCOMPARE(prompter.texts(),
                 (QStringList{u"数据库文件已经存在，是否要覆盖？"_s, u"数据库文件备份成功"_s}));

        // The default folder is made when it is missing.
        QTest::mouseClick(window.defaultButton(), Qt::LeftButton);
        // The default folder is removed after the default path is set, so the next backup must
        // create the folder itself.
        QDir(home.home().backupDir()).removeRecursively();
        prompter.clear();
        QTest::mouseClick(window.backupButton(), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"数据库文件备份成功"_s});
        Clock::install(nullptr);

        // A second home restores the replaced file; finding row 8005 there proves the overwrite
        // held the data inserted after the first backup.
        test::TestHome check(engine);
        const admin::RestoreResult r = admin::Restore::run(check.db(), written, check.home().backupDir());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(warehouse(check.db(), 8005), u"后来的仓"_s);
        QVERIFY(QFileInfo::exists(defaultPath));
    }

    // A refused file leaves the program running; a sound backup is restored and ends it.
    void restoreWindow_data() { test::addEngineRows(); }
    void restoreWindow()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // View and edit rights without add are enough to enable the restore button.
        test::grant(db, u"U01"_s, u"1005"_s, {u"Y"_s, u"N"_s, u"Y"_s});
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8006, '备份里的仓')"_s);
        // The backup holds the original name of 8006, and the update after it makes a later
        // restore visible as a change back.
        const admin::BackupResult backup = admin::Backup::writeInto(db, home.home().backupDir());
        QVERIFY2(backup.ok, qPrintable(backup.error));
        db.exec(u"UPDATE wwl_ck SET ck = '改过的仓' WHERE ckid = 8006"_s);

        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        ui::RestoreWindow window(context.context);
        // Cut from the application so that a successful restore does not quit the test run; the
        // spy counts emissions instead.
        QObject::disconnect(&window, &ui::RestoreWindow::programMustEnd, qApp, nullptr);
        QSignalSpy ends(&window, &ui::RestoreWindow::programMustEnd);

        const QString junk = home.path(u"junk.db"_s);
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a backup");
        f.close();
        prompter.fileNames.enqueue(junk);
        QTest::mouseClick(window.chooseButton(), Qt::LeftButton);
        QCOMPARE(window.pathEdit()->text(), junk);
        QTest::mouseClick(window.restoreButton(), Qt::LeftButton);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY(prompter.messages[0].text.startsWith(u"数据文件恢复不成功！"_s));
        QCOMPARE(prompter.messages[0].icon, PromptIcon::Error);
        QCOMPARE(prompter.messages[0].title, u"系统提示"_s);
        // After the refusal the program goes on and the database keeps the updated name.
        QCOMPARE(ends.size(), 0);
        QCOMPARE(warehouse(db, 8006), u"改过的仓"_s);

        prompter.clear();
        // Sets the path directly, without the file picker.
        window.pathEdit()->setText(backup.file);
        QTest::mouseClick(window.restoreButton(), Qt::LeftButton);
        QCOMPARE(prompter.texts(),
                 QStringList{u"数据文件恢复成功！软件需要重新登陆。按《确定》按扭，软件将退出。"_s});
        QCOMPARE(prompter.messages[0].title, u"系统提示"_s);
        QCOMPARE(ends.size(), 1);
        // The restore brought back the name stored in the backup, and the signal fired exactly
        // once.
        QCOMPARE(warehouse(db, 8006), u"备份里的仓"_s);
    }
};

QTEST_MAIN(tst_BackupWindows)
#include "tst_backupwindows.moc"
