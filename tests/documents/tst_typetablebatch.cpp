/*
 * Checks that DocumentBatch stores documents the way DocumentStore::save does, on each test engine
 * and for each document type. sample builds a new document from a store's type; one copy is saved
 * through the store into one TestHome and the other is written by a batch into a second home, and
 * both are then loaded back and compared column by column. The second test covers numbering by
 * month, a failing check refusing the whole write, and one change announcement per write. init
 * installs a fixed clock and a login before each row, and cleanup removes both.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/documents/DocumentBatch.h"
#include "core/documents/DocumentEvents.h"
#include "core/documents/DocumentStore.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::Document;
using documents::DocumentBatch;
using documents::DocumentEvents;
using documents::DocumentLine;
using documents::DocumentStore;
using documents::DocumentType;
using documents::DocumentTypes;
using test::rowName;

namespace {

const DocumentStore::LogEntry logEntry{u"Twdj"_s, u"2007-11-05 08:00:00"_s, u"增加 &A"_s};
// Written into pddh by sample and inserted into wwl_pdzy_top by addSheet in both homes, so a type
// that names a sheet finds it there.
const QString sheetNumber = u"PD07110001"_s;

// A new document of the store's type as its window would hand it over: every checked field
// filled, a rate, a deposit and a remark where the type has them, and three lines with typed
// numbers, stale line numbers and a calculated value that is never stored.
Document sample(const DocumentStore &store)
{
    // Only columns that a save check names and that are still blank after trimming are filled: a
    // column ending in "id", or bm_bh, gets "9001", pddh gets the sheet number, and any other gets
    // "x " plus its name, so "ck" becomes "x ck".
    const DocumentType &t = store.type();
    Document d = store.newDocument();
    for (const documents::SaveCheck &check : t.saveChecks)
        for (const QString &column : check.columns)
            if (d.header.text(column).trimmed().isEmpty())
                d.header.set(column, column.endsWith(u"id"_s) || column == u"bm_bh" ? u"9001"_s
                                     : column == u"pddh"                            ? sheetNumber
                                                                                    : u"x "_s + column);
    d.header.set(u"bz"_s, u"备注"_s);
    // Only types with a rate column get the rate and a DinJin value; other types keep what
    // newDocument gave them there.
    if (!t.rateColumn.isEmpty()) {
        d.header.set(t.rateColumn, u"7.25"_s);
        d.header.set(u"DinJin"_s, 100.5);
    }
    for (int i = 0; i < 3; ++i) {
        DocumentLine l;
        const QString code = u"HP0700000"_s + QString::number(i + 1);
        l.set(u"bm"_s, code);
        l.set(u"mcxh"_s, QString(u"货品 "_s + code));
        l.set(u"dw"_s, u"个"_s);
        // DNo and DNoJs are 9, 8 and 7 on lines one to three; batchStoresAsSaveDoes expects 1, 2
        // and 3 back, so both write paths must number the lines again.
        l.set(u"DNo"_s, 9 - i);
        l.set(u"DNoJs"_s, 9 - i);
        // Line columns follow the type: sheet types get a booked and a counted quantity,
        // adjustment types a quantity given as text, and all other types a quantity, a price and
        // the computed columns.
        if (t.isSheet()) {
            l.set(u"ck"_s, u"原料仓"_s);
            l.set(u"kushl"_s, u"10"_s);
            // pdshl is a double here (12.5, 13.5, 14.5) while kushl is text, so the comparison
            // shows both paths convert mixed inputs alike.
            l.set(u"pdshl"_s, 12.5 + i);
        } else if (t.adjustmentLines) {
            l.set(u"ck"_s, u"原料仓"_s);
            l.set(u"shl"_s, u"2.5"_s);
        } else {
            // shl is text with a trailing zero and jj a double (3.25, 4.25, 5.25), so both paths
            // must turn the same inputs into the same stored text.
            l.set(u"shl"_s, u"12.50"_s);
            l.set(u"jj"_s, 3.25 + i);
            l.set(u"Jshlh"_s, 12);
            l.set(u"jejs"_s, 40.625);
            l.set(u"Jshljs"_s, 150);
            if (t.productionOrder)
                l.set(u"shchdanhao"_s, u"SC0711001"_s);
        }
        // Only the second line gets a remark, which is how the test sees that line order survives
        // the write.
        if (i == 1)
            l.set(u"bz"_s, u"第二行"_s);
        d.lines << l;
    }
    return d;
}

// The stocktaking sheet an adjustment names, in a home.
void addSheet(db::Database &db)
{
    // zt starts as 'Y' and dzd and djd as a single space; the test reads dzd and djd back from
    // both homes to see whether auditing an adjustment recorded it.
    db.exec(u"INSERT INTO wwl_pdzy_top (pddh, zt, dzd, djd) VALUES (?, 'Y', ' ', ' ')"_s, {sheetNumber});
}

// Column by column, as text and as null or not.
void compareRows(const documents::Row &saved, const documents::Row &batched, const QString &what)
{
    // Compares over the union of both rows' columns, saved order first, so a column present in
    // only one row fails the has check instead of being skipped.
    QStringList columns = saved.columns();
    for (const QString &c : batched.columns())
        if (!columns.contains(c))
            columns << c;
    for (const QString &c : columns) {
        const QString where = what + u" "_s + c;
        QVERIFY2(saved.has(c) && batched.has(c), qPrintable(where));
        // Nullness is compared on its own as well as the text, since the text alone might not tell
        // a null from an empty value.
        QVERIFY2(saved.value(c).isNull() == batched.value(c).isNull(), qPrintable(where));
        QVERIFY2(saved.text(c) == batched.text(c),
                 qPrintable(where + u": "_s + saved.text(c) + u" / "_s + batched.text(c)));
    }
}

} // namespace

// m_clock is a member so it outlives every data row; init and cleanup install and remove it around
// each row.
class tst_TypeTableBatch : public QObject
{
    Q_OBJECT

    const FixedClock m_clock{QDateTime(QDate(2007, 11, 5), QTime(9, 30))};

private Q_SLOTS:
    void init()
    {
        Clock::install(&m_clock);
        test::logInAs(u"U01"_s, u"张三"_s, u"2007-11-05"_s);
    }
    void cleanup()
    {
        // Removing the clock and clearing the login keeps one row's state from reaching the next.
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // The same document saved through the store in one home and written by a batch in another
    // reads back the same: number, every header value, the lines in their order with their
    // numbers 1..n, and the flags as auditing or voiding after the save leaves them.
    void batchStoresAsSaveDoes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("audited");
        QTest::addColumn<bool>("isVoid");
        // For each engine there is one plain row per document type, plus audited xsd, dzd and djd
        // and a voided lld; with two engines and N types that makes 2 × (N + 4) rows.
        for (const QString &e : test::testEngines()) {
            for (const DocumentType &t : DocumentTypes::all())
                QTest::newRow(rowName(e, t.key.toLatin1().constData())) << e << t.key << false << false;
            QTest::newRow(rowName(e, "xsd audited")) << e << u"xsd"_s << true << false;
            QTest::newRow(rowName(e, "dzd audited")) << e << u"dzd"_s << true << false;
            QTest::newRow(rowName(e, "djd audited")) << e << u"djd"_s << true << false;
            QTest::newRow(rowName(e, "lld void")) << e << u"lld"_s << false << true;
        }
    }
    void batchStoresAsSaveDoes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(bool, audited);
        QFETCH(bool, isVoid);
        const DocumentType &t = *DocumentTypes::find(type);
        test::TestHome savedHome(engine), batchedHome(engine);
        addSheet(savedHome.db());
        addSheet(batchedHome.db());

        DocumentStore store(savedHome.db(), t);
        Document document = sample(store);
        // Copied before the save, because save gives document its number (read right after it),
        // while the batch must receive the document as it was before saving.
        Document forBatch = document;
        QVERIFY(store.save(document, logEntry).ok());
        if (audited)
            QVERIFY(store.setAudited(document.number(), true).ok());
        if (isVoid)
            QVERIFY(store.voidDocument(document.number(), logEntry).ok());

        // The batch's copy gets no setAudited or voidDocument call; it carries zt or zf as "Y" in
        // its header, and the comparison expects the same stored result.
        if (audited)
            forBatch.header.set(u"zt"_s, u"Y"_s);
        if (isVoid)
            forBatch.header.set(u"zf"_s, u"Y"_s);
        DocumentBatch batch(batchedHome.db(), t);
        batch.add(forBatch);
        // documents() and lines() count what has been added and not yet written; write empties the
        // batch, so documents() is 0 afterwards.
        QCOMPARE(batch.documents(), 1);
        QCOMPARE(batch.lines(), 3);
        const QStringList numbers = batch.write();
        // Both homes start empty, so the batch gives out the same first number of the month as the
        // store did.
        QCOMPARE(numbers, QStringList{document.number()});
        QCOMPARE(batch.documents(), 0);

        const std::optional<Document> saved = store.load(document.number());
        // Loaded through a separate store on the batch's home, so both documents are read back by
        // the same code.
        const std::optional<Document> batched = DocumentStore(batchedHome.db(), t).load(numbers.first());
        QVERIFY(saved && batched);
        compareRows(saved->header, batched->header, u"header"_s);
        QCOMPARE(batched->lines.size(), saved->lines.size());
        for (int i = 0; i < saved->lines.size(); ++i) {
            compareRows(saved->lines[i], batched->lines[i], u"line "_s + QString::number(i + 1));
            QCOMPARE(batched->lines[i].text(u"DNo"_s), QString::number(i + 1));
        }
        QCOMPARE(batched->lines[1].text(u"bz"_s), u"第二行"_s);
        QCOMPARE(batched->header.text(u"zt"_s), audited ? u"Y"_s : u"N"_s);
        QCOMPARE(batched->header.text(u"zf"_s), isVoid ? u"Y"_s : u"N"_s);

        // An audited adjustment is recorded on its sheet, as auditing it records it.
        for (const QString &link : {u"dzd"_s, u"djd"_s}) {
            const QString sql = u"SELECT "_s + link + u" FROM wwl_pdzy_top WHERE pddh = ?"_s;
            QCOMPARE(db::valueText(batchedHome.db().scalar(sql, {sheetNumber})),
                     db::valueText(savedHome.db().scalar(sql, {sheetNumber})));
        }
        // For a type with a sheet link column, auditing puts the document's number into that
        // column of the sheet row.
        if (audited && !t.sheetLinkColumn.isEmpty())
            QCOMPARE(db::valueText(batchedHome.db().scalar(u"SELECT "_s + t.sheetLinkColumn +
                                                               u" FROM wwl_pdzy_top WHERE pddh = ?"_s,
                                                           {sheetNumber})),
                     numbers.first());
    }

    // Numbers continue each month's sequence past the stored ones, a month of its own for each
    // document date; one write is one announcement; a document that fails a check refuses the
    // whole write, which stores nothing and keeps the documents for another try.
    void numbersChecksAndAnnouncement_data() { test::addEngineRows(); }
    void numbersChecksAndAnnouncement()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        const DocumentType &t = *DocumentTypes::find(u"jhd");
        DocumentStore store(home.db(), t);
        Document stored = sample(store);
        QVERIFY(store.save(stored, logEntry).ok());
        // The first save of the month under the fixed clock gets JH07110001; the batch numbers
        // below continue after it.
        QCOMPARE(stored.number(), u"JH07110001"_s);

        const auto dated = [&](const QDate &date) {
            Document d = sample(store);
            d.header.set(u"rq"_s, date);
            return d;
        };
        DocumentBatch batch(home.db(), t);
        batch.add(dated(QDate(2007, 11, 2)));
        batch.add(dated(QDate(2007, 10, 30)));
        batch.add(dated(QDate(2007, 11, 3)));
        // This fourth document has ck cleared, so it fails a save check and the write must refuse
        // all four documents.
        Document unchecked = dated(QDate(2007, 10, 31));
        unchecked.header.set(u"ck"_s, QString());
        batch.add(unchecked);
        QString refusal;
        try {
            batch.write();
        } catch (const db::DbError &e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, u"仓库名称 不能为空"_s);
        // Still only the stored document's header and its three lines, so nothing from the refused
        // batch reached the tables.
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toInt(), 1);
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_jhd_main"_s).toInt(), 3);
        // A refused write keeps all four documents in the batch for another try.
        QCOMPARE(batch.documents(), 4);

        // A number that does not read as one refuses the write too.
        Document badNumber = dated(QDate(2007, 10, 31));
        // "12a" does not read as a number in shl, so this write is refused as well and the header
        // count stays at 1.
        badNumber.lines[0].set(u"shl"_s, u"12a"_s);
        DocumentBatch refused(home.db(), t);
        refused.add(badNumber);
        QVERIFY_THROWS_EXCEPTION(db::DbError, refused.write());
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toInt(), 1);

        DocumentBatch good(home.db(), t);
        good.add(dated(QDate(2007, 11, 2)));
        good.add(dated(QDate(2007, 10, 30)));
        good.add(dated(QDate(2007, 11, 3)));
        good.add(dated(QDate(2007, 10, 31)));
        QSignalSpy announced(&DocumentEvents::instance(), &DocumentEvents::changed);
        const QStringList numbers = good.write();
        // Numbers come back in the order the documents were added, each continuing its own month:
        // 2 November gets 0002 after the stored 0001, 30 October starts October at JH07100001, 3
        // November gets 0003, and 31 October gets JH07100002.
        QCOMPARE(numbers, (QStringList{u"JH07110002"_s, u"JH07100001"_s, u"JH07110003"_s, u"JH07100002"_s}));
        // One signal for the whole write, carrying the type key as its first argument.
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().at(0).toString(), u"jhd"_s);
        // 15 lines = 3 from the stored document + 4 documents × 3 lines each.
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_jhd_main"_s).toInt(), 15);

        // A batch takes new documents of its own type only.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 good.add(sample(DocumentStore(home.db(), *DocumentTypes::find(u"thd")))));
        // stored already has a number from its save, so it counts as not new and is refused.
        QVERIFY_THROWS_EXCEPTION(db::DbError, good.add(stored));
        // write emptied the batch and neither refused add put anything in it.
        QCOMPARE(good.documents(), 0);
    }
};

QTEST_MAIN(tst_TypeTableBatch)
#include "tst_typetablebatch.moc"
