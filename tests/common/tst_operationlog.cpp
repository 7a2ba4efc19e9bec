/*
 * Tests OperationLog::write, which stores one row per user action in wwl_xtrj_log, and windowName,
 * which trims a window caption. init logs in a fixed user with a machine address and name and
 * installs a FixedClock, so each stored row can be compared as plain text. logRows reads the rows
 * back. cleanup uninstalls the clock and clears the login after each test. The transaction tests
 * show that the log row joins the caller's transaction and that a failed write does not undo the
 * caller's other work.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/OperationLog.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::logInAs;

namespace {

// Reads the nine logged columns in id order and joins each row's values, as db::valueText gives
// them, with a bar. An empty log gives an empty list.
QStringList logRows(db::Database &db)
{
    QStringList rows;
    for (const QVariantList &row :
         db.rows(u"SELECT user_bh, user_name, caidan, in_date, out_date, jl, jhbh, ip, comp "
                 "FROM wwl_xtrj_log ORDER BY id"_s)) {
        QStringList texts;
        for (const QVariant &value : row)
            texts.append(db::valueText(value));
        rows.append(texts.join(u'|'));
    }
    return rows;
}

} // namespace

class tst_OperationLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        logInAs(u"U0002"_s, u"张三"_s, u"2007-11-05"_s, {}, u"192.168.1.20"_s, u"CANGKU-PC"_s);
        Clock::install(&m_clock);
    }
    void cleanup()
    {
        Clock::install(nullptr);
        LoginContext::set({});
    }

    void rowStored_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("key");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(QByteArray(e.toUtf8() + " document number")) << e << u"JH07110001"_s;
            QTest::newRow(QByteArray(e.toUtf8() + " quote in a name"))
                << e << u"O'Brien'); DELETE FROM wwl_user; --"_s;
        }
    }
    // in_date is the text passed in, while out_date is the FixedClock time 09:15:42; user, ip and
    // computer come from the login set in init. The second data row's key holds a quote and a
    // DELETE, and the single remaining user shows it was stored as a value and not run.
    void rowStored()
    {
        QFETCH(QString, engine);
        QFETCH(QString, key);
        test::TestHome home(engine);
        QVERIFY(
            OperationLog::write(home.db(), u"采购进货单"_s, u"2007-11-05 08:30:00"_s, u"增 加 &A"_s, key));
        QVERIFY(OperationLog::write(home.db(), u"仓库资料"_s, u"2007-11-05 08:31:00"_s, u"删 除 &D"_s,
                                    u"成品仓"_s));
        QCOMPARE(logRows(home.db()),
                 QStringList({u"U0002|张三|采购进货单|2007-11-05 08:30:00|2007-11-05 09:15:42|增 加 &A|"_s +
                                  key + u"|192.168.1.20|CANGKU-PC"_s,
                              u"U0002|张三|仓库资料|2007-11-05 08:31:00|2007-11-05 09:15:42|删 除 &D|成品仓|"
                              "192.168.1.20|CANGKU-PC"_s}));
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_user"_s).toInt(), 1);
    }

    // The log is written inside the save's transaction; a failed log write must not undo the save.
    void failedWriteKeepsTheSave_data() { test::addEngineRows(); }
    // Dropping the log table makes write fail inside the open transaction. Both warehouse rows,
    // one before and one after the failed write, must still be committed, giving a count of 2.
    void failedWriteKeepsTheSave()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(u"DROP TABLE wwl_xtrj_log"_s);
        {
            db::Transaction save(db);
            db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1000, u"成品仓"_s});
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^OperationLog: 增 加 &A"_s));
            QVERIFY(!OperationLog::write(db, u"仓库资料"_s, u"2007-11-05 08:30:00"_s, u"增 加 &A"_s,
                                         u"成品仓"_s));
            db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {1001, u"原料仓"_s});
            save.commit();
        }
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck"_s).toInt(), 2);
    }

    // Inside a transaction the row is part of the save: it stays when the save commits and goes
    // when the save is rolled back.
    void writtenWithTheSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("commit");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(QByteArray(e.toUtf8() + " committed")) << e << true;
            QTest::newRow(QByteArray(e.toUtf8() + " rolled back")) << e << false;
        }
    }
    // The rows are read after the Transaction leaves its scope, so the rolled-back row must show a
    // count of 0 without an explicit rollback.
    void writtenWithTheSave()
    {
        QFETCH(QString, engine);
        QFETCH(bool, commit);
        test::TestHome home(engine);
        db::Database &db = home.db();
        {
            db::Transaction save(db);
            QVERIFY(
                OperationLog::write(db, u"仓库资料"_s, u"2007-11-05 08:30:00"_s, u"编 辑 &E"_s, u"成品仓"_s));
            if (commit)
                save.commit();
        }
        QCOMPARE(logRows(db).size(), commit ? 1 : 0);
    }

    void windowName_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("document window") << u"采购进货单(ID.4003)"_s << u"采购进货单"_s;
        QTest::newRow("report window") << u"进货明细表(ID.400301)"_s << u"进货明细表"_s;
        QTest::newRow("no function code") << u"仓库资料"_s << u"仓库资料"_s;
        QTest::newRow("brackets inside stay") << u"次品(废品)单(ID.4008)"_s << u"次品(废品)单"_s;
    }
    // Only a trailing function code in the form (ID.n) is cut; brackets elsewhere stay, and a
    // caption without a code comes back unchanged.
    void windowName()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(OperationLog::windowName(caption), name);
    }

private:
    // Gives every row's out_date. As a member it outlives each test function until cleanup
    // uninstalls it.
    FixedClock m_clock{QDateTime(QDate(2007, 11, 5), QTime(9, 15, 42))};
};

QTEST_MAIN(tst_OperationLog)
#include "tst_operationlog.moc"
