/*
 * Tests that DocumentStore refuses to void, delete or edit a document when its state changes under
 * the command or cannot be read, and that it then writes nothing. Each test builds a fresh home
 * for one engine and inserts one receipt header and line by raw SQL. It then either adds a trigger
 * that flips the audit flag when the operation log row is written, or renames the flag column.
 * Finally it checks that the header and line are left exactly as inserted.
 */
#include "core/documents/DocumentStore.h"
#include "database/Database.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::documents;

namespace {

// One log entry shared by every command here; its insert into wwl_xtrj_log is what fires the
// trigger that auditAtAnotherComputer installs.
const DocumentStore::LogEntry logEntry{u"Twdj_jhd"_s, u"2026-12-01 08:00:00"_s, u"作废 &Z"_s};

// Bypasses DocumentStore, so the receipt starts with both flags at N and exactly one line; the
// returned number is the literal key both inserts use.
QString storedReceipt(db::Database &db)
{
    db.exec(
        u"INSERT INTO wwl_jhd_top (jhbh, rq, Zdr, zt, zf) VALUES ('JH26120001', '2026-12-01', '张三', 'N', 'N')"_s);
    db.exec(u"INSERT INTO wwl_jhd_main (jhbh, bm, shl, DNo) VALUES ('JH26120001', 'G1', 1, 1)"_s);
    return u"JH26120001"_s;
}

// Another computer audits every receipt the moment this one writes its operation log, that is
// after the command's check and before its own write.
void auditAtAnotherComputer(db::Database &db)
{
    // SQLite takes the trigger body inline, while PostgreSQL needs a plpgsql function for the
    // trigger to call; both forms update every header row, which here is the single receipt.
    if (db.engine() == db::Engine::Sqlite) {
        db.exec(u"CREATE TRIGGER audit_meanwhile AFTER INSERT ON wwl_xtrj_log "
                "BEGIN UPDATE wwl_jhd_top SET zt = 'Y'; END"_s);
        return;
    }
    db.exec(u"CREATE FUNCTION audit_meanwhile() RETURNS trigger AS $$ BEGIN UPDATE wwl_jhd_top SET zt = 'Y'; "
            "RETURN NEW; END $$ LANGUAGE plpgsql"_s);
    db.exec(u"CREATE TRIGGER audit_meanwhile AFTER INSERT ON wwl_xtrj_log FOR EACH ROW EXECUTE FUNCTION "
            "audit_meanwhile()"_s);
}

} // namespace

class tst_DocumentGuards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::logInAs(u"A01"_s, u"张三"_s, u"2026-12-01"_s); }

    // A document audited between the check and the write is neither voided nor deleted.
    void writesKeepToTheCheckedState_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("remove");
        for (const QString &engine : test::testEngines()) {
            QTest::addRow("%s void", qPrintable(engine)) << engine << false;
            QTest::addRow("%s delete", qPrintable(engine)) << engine << true;
        }
    }
    void writesKeepToTheCheckedState()
    {
        QFETCH(QString, engine);
        QFETCH(bool, remove);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const QString number = storedReceipt(db);
        auditAtAnotherComputer(db);
        DocumentStore store(db, *DocumentTypes::find(u"jhd"));
        // Either command writes its log row before its own write, so the trigger audits the
        // receipt in between; the expected refusal shows the write rechecks the state instead of
        // trusting the earlier check.
        const DocumentStore::Result r =
            remove ? store.remove(number, logEntry) : store.voidDocument(number, logEntry);
        QVERIFY(!r.ok());
        // Flag still N and the line still there: the refused command changed nothing.
        QCOMPARE(db.scalar(u"SELECT zf FROM wwl_jhd_top"_s).toString(), u"N"_s);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_jhd_main"_s).toInt(), 1);
    }

    // Flags that cannot be read refuse the command with the database's words; they never pass for
    // "not audited" nor for a missing document.
    void unreadableFlagsRefuse_data() { test::addEngineRows(); }
    void unreadableFlagsRefuse()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const QString number = storedReceipt(db);
        // After the rename, every read of the flag column fails with a database error.
        db.exec(u"ALTER TABLE wwl_jhd_top RENAME COLUMN zt TO zt_gone"_s);
        DocumentStore store(db, *DocumentTypes::find(u"jhd"));
        const DocumentStore::Refusal r = store.refusal(DocumentStore::Operation::Edit, number);
        QVERIFY(r.refused());
        // The text must not start like the missing-document refusal, so a failed read is not
        // reported as "no such record".
        QVERIFY2(!r.text.startsWith(u"没有您要"_s), qPrintable(r.text));
        QVERIFY(!store.voidDocument(number, logEntry).ok());
        QCOMPARE(db.scalar(u"SELECT zf FROM wwl_jhd_top"_s).toString(), u"N"_s);
    }
};

QTEST_MAIN(tst_DocumentGuards)
#include "tst_documentguards.moc"
