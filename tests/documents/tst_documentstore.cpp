/*
 * Tests DocumentStore, which creates, loads, saves, audits, voids and deletes documents of one
 * DocumentType and derives their numbers, defaults and refusals. init installs a FixedClock that
 * pins today and the creation time of new documents, and logInAs sets who is asking; cleanup
 * removes both so that neither leaks into the next test. Most tests run once per database engine
 * on a fresh TestHome, seed rows by raw SQL, drive the store, and then read the tables back
 * directly. Several use a second connection, threads or a signal spy to show that writes recheck
 * state, take the next free number on conflict, roll back whole and announce only after commit.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/RememberedValues.h"
#include "core/documents/DocumentEvents.h"
#include "core/documents/DocumentStore.h"
#include "database/Seed.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::Document;
using documents::DocumentEvents;
using documents::DocumentLine;
using documents::DocumentStore;
using documents::DocumentType;
using documents::DocumentTypes;
using Operation = DocumentStore::Operation;
using Status = DocumentStore::Result::Status;
using test::logInAs;
using test::rowName;

// Lets Operation travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Operation)

namespace {

// The administrator's login code; refusals lets it edit another user's document but still refuses
// it voiding an audited one.
const QString admin = QString::fromUtf16(db::adminCode);

// Every write logs under the same window name and time; only the action text differs, and
// voidAndDelete finds its log row by that text.
DocumentStore::LogEntry logOf(const QString &action)
{
    return {u"采购进货单"_s, u"2007-11-05 08:00:00"_s, action};
}

// Looks a type up by key and asserts, in debug builds, that the key exists.
const DocumentType &type(const char *key)
{
    const DocumentType *t = DocumentTypes::find(QString::fromLatin1(key));
    Q_ASSERT(t);
    return *t;
}

// Master rows the documents pick and the remembered ids find.
void addMasters(db::Database &db)
{
    db::Transaction t(db);
    // The ids 9001 to 9005 are the ones rateColumn and rememberedDefaults remember; currency 9005
    // carries different purchase and sales rates, so the chosen rate column shows which kind of
    // document read it.
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (9001, '原料仓')"_s);
    db.exec(u"INSERT INTO Wwl_yuangong (ygid, name) VALUES (9003, '李四')"_s);
    db.exec(u"INSERT INTO wabibiehehuilv (bbid, bbcnname, bbru, bbchu) VALUES (9005, '美元', 7.25, 6.5)"_s);
    db.exec(u"INSERT INTO waShuiBie (sbid, sbmc, sblv) VALUES (9002, '增值税', 13)"_s);
    db.exec(u"INSERT INTO wwl_bm (bmid, bm) VALUES (9004, '装配部')"_s);
    t.commit();
}

// A value for every column a save check of the type names, so that the document may be saved.
void fillChecked(Document &document)
{
    // Fills only the empty columns a save check names, so values a test set beforehand survive:
    // columns ending in id and bm_bh get 9001, every other column gets x.
    for (const documents::SaveCheck &check : document.type->saveChecks)
        for (const QString &column : check.columns)
            if (document.header.text(column).trimmed().isEmpty())
                document.header.set(column,
                                    column.endsWith(u"id"_s) || column == u"bm_bh" ? u"9001"_s : u"x"_s);
}

// Price defaults to 1; storedLines reads back only bm, DNo and shl from such a line.
DocumentLine line(const QString &code, double quantity, double price = 1)
{
    DocumentLine l;
    l.set(u"bm"_s, code);
    l.set(u"mcxh"_s, QString(u"货品 "_s + code));
    l.set(u"shl"_s, quantity);
    l.set(u"jj"_s, price);
    return l;
}

// "bm DNo shl" of the stored lines of a number, in DNo order.
QStringList storedLines(db::Database &db, const DocumentType &t, const QString &number)
{
    QStringList result;
    for (const QVariantList &row :
         db.rows(u"SELECT bm, DNo, shl FROM "_s + t.lineTable + u" WHERE jhbh = ? ORDER BY DNo"_s, {number}))
        result << db::valueText(row[0]) + u" "_s + db::valueText(row[1]) + u" "_s + db::valueText(row[2]);
    return result;
}

int count(db::Database &db, const QString &table, const QString &number)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE jhbh = ?"_s, {number}).toInt();
}

QString headerValue(db::Database &db, const QString &table, const QString &column, const QString &keyColumn,
                    const QString &number)
{
    // Column, table and key names are spliced into the SQL; only the number is bound.
    return db::valueText(db.scalar(
        u"SELECT "_s + column + u" FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {number}));
}

// A saved purchase receipt with the given lines; its number.
QString savedReceipt(DocumentStore &store, const QList<DocumentLine> &lines = {line(u"A"_s, 1)})
{
    // A failed save is logged as a warning and yields an empty number, which callers then reject
    // with their own checks.
    Document d = store.newDocument();
    fillChecked(d);
    d.lines = lines;
    const DocumentStore::Result r = store.save(d, logOf(u"增加 &A"_s));
    if (!r.ok())
        qWarning("save failed: %s", qUtf8Printable(r.message));
    return r.number;
}

} // namespace

class tst_DocumentStore : public QObject
{
    Q_OBJECT

    const FixedClock m_clock{QDateTime(QDate(2007, 11, 5), QTime(9, 30))};

private Q_SLOTS:
    void init()
    {
        // The clock goes in before the login, so every number and date a test sees comes from the
        // pinned time.
        Clock::install(&m_clock);
        logInAs(u"U01"_s, u"张三"_s, u"2007-11-05"_s);
    }
    void cleanup()
    {
        // Uninstalls the clock and clears the login so that the next init starts from nothing.
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // The first document of a month starts at 0001 whatever the month before reached; a new
    // document shows today, its creator and its creation time.
    void newDocument_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            // The month's first number ends in 0001 even though the previous month got as far as
            // 9998.
            QTest::newRow(rowName(e, "receipt after a long October"))
                << e << u"jhd"_s << QStringList{u"JH07100015"_s, u"JH07109998"_s} << u"JH07110001"_s;
            // Within the clock's month the next number follows the highest stored one.
            QTest::newRow(rowName(e, "requisition continues its month"))
                << e << u"lld"_s << QStringList{u"LL07110001"_s, u"LL07110002"_s} << u"LL07110003"_s;
            // The stocktaking type keys on pddh, so numbering reads that column.
            QTest::newRow(rowName(e, "stocktaking sheet by pddh"))
                << e << u"pdzy"_s << QStringList{u"PD07110004"_s} << u"PD07110005"_s;
        }
    }
    void newDocument()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        const DocumentType &t = *DocumentTypes::find(type);
        // Headers with only a key are enough for numbering to see them.
        for (const QString &number : stored)
            home.db().exec(u"INSERT INTO "_s + t.headerTable + u" ("_s + t.keyColumn + u") VALUES (?)"_s,
                           {number});
        DocumentStore store(home.db(), t);
        Document d = store.newDocument();
        // A new document already shows the next number before anything is stored.
        QCOMPARE(d.number(), expected);
        QVERIFY(d.isNew);
        QCOMPARE(d.header.text(u"rq"_s), u"2007-11-05"_s);
        QCOMPARE(d.header.text(t.creatorColumn()), u"张三"_s);
        QCOMPARE(d.header.text(u"user_name_bh"_s), u"U01"_s);
        QCOMPARE(d.header.text(u"JianDanRQ"_s), u"2007-11-05 09:30:00"_s);

        // Only the save takes the number; the header then holds both flags at "N".
        QCOMPARE(headerValue(home.db(), t.headerTable, t.keyColumn, t.keyColumn, expected), QString());
        // Without these values the save checks would refuse the header.
        fillChecked(d);
        const DocumentStore::Result r = store.save(d, logOf(u"增加 &A"_s));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.number, expected);
        // A save that kept its number reports savedMessage.
        QCOMPARE(r.message, QString::fromUtf16(DocumentStore::savedMessage));
        QCOMPARE(headerValue(home.db(), t.headerTable, u"zt"_s, t.keyColumn, expected), u"N"_s);
        QCOMPARE(headerValue(home.db(), t.headerTable, u"zf"_s, t.keyColumn, expected), u"N"_s);
        // Both flags at N read as the unaudited status.
        QCOMPARE(store.status(expected).text(), u"未审核"_s);
    }

    // DNo holds the shown order at each save; lines removed before saving leave no gap, and an
    // edited document updates, deletes and inserts its stored lines.
    void linesRenumbered_data() { test::addEngineRows(); }
    void linesRenumbered()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        const DocumentType &t = type("jhd");
        DocumentStore store(home.db(), t);
        Document d = store.newDocument();
        fillChecked(d);
        for (const char *code : {"L1", "L2", "L3", "L4", "L5"})
            d.lines << line(QString::fromLatin1(code), 1);
        // Removing L2 before the first save leaves DNo 1 to 4, with no gap at 2.
        d.lines.removeAt(1);
        const DocumentStore::Result r = store.save(d, logOf(u"增加 &A"_s));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(storedLines(home.db(), t, r.number),
                 (QStringList{u"L1 1 1"_s, u"L3 2 1"_s, u"L4 3 1"_s, u"L5 4 1"_s}));

        std::optional<Document> loaded = store.load(r.number);
        QVERIFY(loaded);
        QCOMPARE(loaded->lines.size(), 4);
        loaded->lines[2].set(u"shl"_s, 9); // L4
        loaded->lines.removeFirst();       // L1
        loaded->lines.append(line(u"L6"_s, 2));
        // The order is now L4, L3, L5, L6: the save has to renumber the kept rows, delete L1's row
        // and insert L6.
        loaded->lines.move(0, 1); // L4 before L3
        const DocumentStore::Result edited = store.save(*loaded, logOf(u"编辑 &E"_s));
        QVERIFY2(edited.ok(), qPrintable(edited.message));
        // L4 becomes DNo 1 with quantity 9, and L6 is inserted as DNo 4 with quantity 2.
        QCOMPARE(storedLines(home.db(), t, r.number),
                 (QStringList{u"L4 1 9"_s, u"L3 2 1"_s, u"L5 3 1"_s, u"L6 4 2"_s}));
        // Loading again shows them in that order.
        QStringList order;
        const std::optional<Document> again = store.load(r.number);
        QVERIFY(again);
        for (const DocumentLine &l : again->lines)
            order << l.text(u"bm"_s);
        QCOMPARE(order, (QStringList{u"L4"_s, u"L3"_s, u"L5"_s, u"L6"_s}));
    }

    // The remembered currency of a new document fills the rate column of its kind: purchase
    // documents bbru, sales documents bbchu; the save stores it there.
    void rateColumn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rateColumn");
        QTest::addColumn<QString>("rate");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "purchase")) << e << u"jhd"_s << u"bbru"_s << u"7.25"_s;
            QTest::newRow(rowName(e, "purchase return")) << e << u"thd"_s << u"bbru"_s << u"7.25"_s;
            QTest::newRow(rowName(e, "sale")) << e << u"xsd"_s << u"bbchu"_s << u"6.5"_s;
            QTest::newRow(rowName(e, "sales return")) << e << u"xsthd"_s << u"bbchu"_s << u"6.5"_s;
        }
    }
    void rateColumn()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QString, rateColumn);
        QFETCH(QString, rate);
        test::TestHome home(engine);
        addMasters(home.db());
        const DocumentType &t = *DocumentTypes::find(type);
        // The currency, tax and employee ids go into the type's three remembered slots in the
        // order rememberedDefaults reads them back.
        RememberedValues::write(u"9005"_s, u"9002"_s, u"9003"_s, t.functionCode);
        DocumentStore store(home.db(), t);
        Document d = store.newDocument();
        QCOMPARE(d.header.text(u"bbcnname"_s), u"美元"_s);
        // Purchase types fill bbru (7.25) and sales types bbchu (6.5); the two rates differ, so a
        // wrong column would show.
        QCOMPARE(d.header.text(rateColumn), rate);
        QCOMPARE(d.header.text(u"sbmc"_s), u"增值税"_s);
        QCOMPARE(d.header.text(u"sblv"_s), u"13"_s);
        QCOMPARE(d.header.text(u"Jbr"_s), u"李四"_s);
        fillChecked(d);
        const DocumentStore::Result r = store.save(d, logOf(u"增加 &A"_s));
        QVERIFY2(r.ok(), qPrintable(r.message));
        // The save stores both the rate and the currency id.
        QCOMPARE(headerValue(home.db(), t.headerTable, rateColumn, u"jhbh"_s, r.number), rate);
        QCOMPARE(headerValue(home.db(), t.headerTable, u"bbid"_s, u"jhbh"_s, r.number), u"9005"_s);
    }

    // After a save the type's three ids are remembered; a new document applies those its type
    // applies (with their names), and a remembered id without its master row leaves the name empty.
    void rememberedDefaults_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("header");     // column=value set before saving
        QTest::addColumn<QStringList>("remembered"); // ComName, ComName2, ComName3 after the save
        QTest::addColumn<QStringList>("applied");    // column=value of the next new document
        for (const QString &e : test::testEngines()) {
            // Requisitions remember the department, warehouse and employee, but a new requisition
            // applies only the warehouse and the employee, so bm_bh and bm_name stay empty.
            QTest::newRow(rowName(e, "department: warehouse and employee only"))
                << e << u"lld"_s << QStringList{u"bm_bh=9004"_s, u"ckid=9001"_s, u"ygid=9003"_s}
                << QStringList{u"9004"_s, u"9001"_s, u"9003"_s}
                << QStringList{u"bm_bh="_s,    u"bm_name="_s,  u"ckid=9001"_s,
                               u"ck=原料仓"_s, u"ygid=9003"_s, u"Jbr=李四"_s};
            // A processing type remembers its partner code without applying it to the next
            // document.
            QTest::newRow(rowName(e, "processor: warehouse and employee only"))
                << e << u"chuku"_s << QStringList{u"gy_bh=GG07110001"_s, u"ckid=9001"_s, u"ygid=9003"_s}
                << QStringList{u"GG07110001"_s, u"9001"_s, u"9003"_s}
                << QStringList{u"gy_bh="_s, u"ckid=9001"_s, u"ck=原料仓"_s, u"Jbr=李四"_s};
            // Purchases remember currency, tax and employee, not the warehouse: the ckid set
            // before the save is not brought back, and the names and rates come with the ids.
            QTest::newRow(rowName(e, "purchase: currency, tax, employee"))
                << e << u"jhd"_s
                << QStringList{u"bbid=9005"_s, u"sbid=9002"_s, u"ygid=9003"_s, u"ckid=9001"_s}
                << QStringList{u"9005"_s, u"9002"_s, u"9003"_s}
                << QStringList{u"bbid=9005"_s, u"bbru=7.25"_s, u"sbid=9002"_s, u"sblv=13"_s,
                               u"Jbr=李四"_s,  u"ckid="_s,     u"ck="_s};
            // Warehouse 7777 has no row, so ck stays empty while the id is still applied; the
            // first slot holds 9001, which fillChecked put into the empty bm_bh.
            QTest::newRow(rowName(e, "an id without its row fills an empty name"))
                << e << u"lld"_s << QStringList{u"ckid=7777"_s, u"ygid=9003"_s}
                << QStringList{u"9001"_s, u"7777"_s, u"9003"_s}
                << QStringList{u"ckid=7777"_s, u"ck="_s, u"Jbr=李四"_s};
            // The dzd type remembers nothing and applies nothing, so ygid and pdr stay empty.
            QTest::newRow(rowName(e, "adjustments remember nothing"))
                << e << u"dzd"_s << QStringList{u"ygid=9003"_s}
                << QStringList{QString(), QString(), QString()} << QStringList{u"ygid="_s, u"pdr="_s};
        }
    }
    void rememberedDefaults()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QStringList, header);
        QFETCH(QStringList, remembered);
        QFETCH(QStringList, applied);
        test::TestHome home(engine);
        addMasters(home.db());
        const DocumentType &t = *DocumentTypes::find(type);
        DocumentStore store(home.db(), t);
        Document d = store.newDocument();
        for (const QString &pair : header)
            d.header.set(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        fillChecked(d);
        QVERIFY(store.save(d, logOf(u"增加 &A"_s)).ok());
        const RememberedValues stored = RememberedValues::read(t.functionCode);
        // The three remembered slots, in order.
        QCOMPARE((QStringList{stored.comName, stored.comName2, stored.comName3}), remembered);

        const Document next = store.newDocument();
        for (const QString &pair : applied)
            QCOMPARE(pair.section(u'=', 0, 0) + u"="_s + next.header.text(pair.section(u'=', 0, 0)), pair);
    }

    // Entering the party copies each group of its defaults only when the group holds a value.
    void partyDefaults_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        for (const QString &e : test::testEngines()) {
            // Payment is copied; delivery keeps the value set beforehand, since the partner's
            // delivery group is empty; the tax id and rate are copied along with the empty tax
            // name.
            QTest::newRow(rowName(e, "purchase"))
                << e << u"jhd"_s
                << QStringList{u"fkid=31"_s,   u"fkbz=月结30天"_s, u"shid=1"_s, u"shbz=自提"_s,
                               u"sbid=9002"_s, u"sbmc="_s,         u"sblv=17"_s};
            // A sales return copies the same groups.
            QTest::newRow(rowName(e, "sales return"))
                << e << u"xsthd"_s << QStringList{u"fkid=31"_s,   u"fkbz=月结30天"_s, u"shid=1"_s,
                                                  u"shbz=自提"_s, u"sbid=9002"_s,     u"sblv=17"_s};
            // Requisitions have no terms: nothing is copied.
            QTest::newRow(rowName(e, "requisition"))
                << e << u"lld"_s << QStringList{u"fkid="_s, u"shid=1"_s, u"sbid="_s};
        }
    }
    void partyDefaults()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        // Payment terms set, delivery empty, tax with only its id and rate.
        home.db().exec(
            u"INSERT INTO wwl_gys_main (bm, mc, fkid, fkbz, shid, shbz, sbid, sblv) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {u"GG07110001"_s, u"华通"_s, 31, u"月结30天"_s, QVariant(), QVariant(), 9002, 17});
        const DocumentType &t = *DocumentTypes::find(type);
        DocumentStore store(home.db(), t);
        Document d = store.newDocument();
        // Both party columns get the code, so the one partner row serves types keyed by gy_bh and
        // by bm_bh alike.
        d.header.set(u"gy_bh"_s, u"GG07110001"_s);
        d.header.set(u"bm_bh"_s, u"GG07110001"_s);
        // Set before the defaults are applied, so they must survive the empty delivery group.
        d.header.set(u"shid"_s, 1);
        d.header.set(u"shbz"_s, u"自提"_s);
        store.applyPartyDefaults(d);
        for (const QString &pair : expected)
            QCOMPARE(pair.section(u'=', 0, 0) + u"="_s + d.header.text(pair.section(u'=', 0, 0)), pair);
    }

    // The party printed with a document: the partner of purchase, sales and processing documents,
    // the department of department documents, none for adjustments.
    void partyRecord_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("column"); // of the printed record
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "purchase")) << e << u"jhd"_s << u"mc"_s << u"华通"_s;
            QTest::newRow(rowName(e, "processing")) << e << u"ruku"_s << u"mc"_s << u"华通"_s;
            QTest::newRow(rowName(e, "department")) << e << u"jcd"_s << u"bm"_s << u"装配部"_s;
            QTest::newRow(rowName(e, "adjustment")) << e << u"djd"_s << QString() << QString();
        }
    }
    void partyRecord()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        addMasters(home.db());
        // Two partners, so the record has to pick the one the header names.
        home.db().exec(
            u"INSERT INTO wwl_gys_main (bm, mc) VALUES ('GG07110001', '华通'), ('GG07110002', '远东')"_s);
        DocumentStore store(home.db(), *DocumentTypes::find(type));
        Document d = store.newDocument();
        d.header.set(u"gy_bh"_s, u"GG07110001"_s);
        d.header.set(u"bm_bh"_s, u"9004"_s);
        // A null pointer for types that have no party.
        const std::unique_ptr<QStandardItemModel> record = store.partyRecord(d);
        if (column.isEmpty()) {
            QVERIFY(!record);
            return;
        }
        QVERIFY(record);
        QCOMPARE(record->objectName(), u"OtherDanJuName"_s);
        QCOMPARE(record->rowCount(), 1);
        // Finds the column by its header name, ignoring case; the last match wins.
        int at = -1;
        for (int c = 0; c < record->columnCount(); ++c)
            if (record->headerData(c, Qt::Horizontal).toString().compare(column, Qt::CaseInsensitive) == 0)
                at = c;
        QVERIFY(at >= 0);
        QCOMPARE(record->item(0, at)->text(), expected);
    }

    // Auditing an adjustment records its number in the sheet's column of its direction, which
    // then blocks un-auditing the sheet; un-auditing the adjustment writes a single blank there.
    void adjustmentLink_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("otherColumn");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "up")) << e << u"dzd"_s << u"dzd"_s << u"djd"_s;
            QTest::newRow(rowName(e, "down")) << e << u"djd"_s << u"djd"_s << u"dzd"_s;
        }
    }
    void adjustmentLink()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QString, column);
        QFETCH(QString, otherColumn);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Two audited sheets; only the one the adjustment names may change.
        db.exec(
            u"INSERT INTO wwl_pdzy_top (pddh, zt, pdr, zdr, user_name_bh) VALUES ('PD07110001', 'Y', '王五', '张三', 'U01')"_s);
        db.exec(u"INSERT INTO wwl_pdzy_top (pddh, zt) VALUES ('PD07110002', 'Y')"_s);
        const DocumentType &t = *DocumentTypes::find(type);
        DocumentStore store(db, t);
        DocumentStore sheets(db, *DocumentTypes::find(u"pdzy"));
        Document d = store.newDocument();
        d.header.set(u"pddh"_s, u"PD07110001"_s);
        d.header.set(u"pdr"_s, u"王五"_s);
        // Uses the type's own adjustmentReason as the reason text.
        d.header.set(u"dzyy"_s, t.adjustmentReason);
        DocumentLine l;
        l.set(u"ck"_s, u"原料仓"_s);
        l.set(u"bm"_s, u"A"_s);
        l.set(u"shl"_s, 2);
        d.lines << l;
        const DocumentStore::Result saved = store.save(d, logOf(u"增加 &A"_s));
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        // Saving alone links nothing, so the sheet may still be un-audited.
        QVERIFY(!sheets.refusal(Operation::Unaudit, u"PD07110001"_s).refused());

        QVERIFY(store.setAudited(saved.number, true).ok());
        // Auditing writes the adjustment's number into the column of its direction and leaves the
        // other direction's column and the other sheet empty.
        QCOMPARE(headerValue(db, u"wwl_pdzy_top"_s, column, u"pddh"_s, u"PD07110001"_s), saved.number);
        QCOMPARE(headerValue(db, u"wwl_pdzy_top"_s, otherColumn, u"pddh"_s, u"PD07110001"_s), QString());
        QCOMPARE(headerValue(db, u"wwl_pdzy_top"_s, column, u"pddh"_s, u"PD07110002"_s), QString());
        QCOMPARE(store.status(saved.number).text(), u"已审核"_s);
        const DocumentStore::Refusal blocked = sheets.refusal(Operation::Unaudit, u"PD07110001"_s);
        // The link now refuses un-auditing the sheet, both as a refusal and as a write, and the
        // sheet's flag stays Y.
        QCOMPARE(blocked.text, QString::fromUtf16(DocumentStore::sheetLinkedRefusal));
        QCOMPARE(sheets.setAudited(u"PD07110001"_s, false).status, Status::Refused);
        QCOMPARE(headerValue(db, u"wwl_pdzy_top"_s, u"zt"_s, u"pddh"_s, u"PD07110001"_s), u"Y"_s);

        QVERIFY(store.setAudited(saved.number, false).ok());
        // Un-auditing the adjustment writes a single space rather than NULL, so the column reads
        // back as " ", and that blank no longer blocks the sheet.
        QCOMPARE(headerValue(db, u"wwl_pdzy_top"_s, column, u"pddh"_s, u"PD07110001"_s), u" "_s);
        QCOMPARE(store.status(saved.number).text(), u"未审核"_s);
        QVERIFY(sheets.setAudited(u"PD07110001"_s, false).ok());
        QCOMPARE(headerValue(db, u"wwl_pdzy_top"_s, u"zt"_s, u"pddh"_s, u"PD07110001"_s), u"N"_s);
    }

    // The lines of an adjustment come from the counted lines of its sheet: above book for the
    // adjustment up, below book for the adjustment down; uncounted and balanced lines give none.
    // Taking the sheet again replaces what the document held.
    void linesFromSheet_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected"); // "ck bm shl"
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "up")) << e << u"dzd"_s << QStringList{u"原料仓 A 2"_s, u"成品仓 E 3"_s};
            QTest::newRow(rowName(e, "down")) << e << u"djd"_s << QStringList{u"原料仓 B 3"_s};
        }
    }
    void linesFromSheet()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(u"INSERT INTO wwl_pdzy_top (pddh, zt, pdr, ygid) VALUES ('PD07110001', 'Y', '王五', 9003)"_s);
        // Each row is ck, bm, kushl, pdshl, DNo. A counts 12 against a book of 10 (2 up), B counts
        // 7 against 10 (3 down), C is uncounted, D is balanced, and E counts 3 with no book value,
        // which the up adjustment takes as 3 over.
        const QList<QVariantList> sheetLines{
            {u"原料仓"_s, u"A"_s, 10, 12, 1},        {u"原料仓"_s, u"B"_s, 10, 7, 2},
            {u"原料仓"_s, u"C"_s, 5, QVariant(), 3}, {u"成品仓"_s, u"D"_s, 4, 4, 4},
            {u"成品仓"_s, u"E"_s, QVariant(), 3, 5},
        };
        for (const QVariantList &l : sheetLines)
            db.exec(
                u"INSERT INTO wwl_pdzy_main (pddh, ck, bm, kushl, pdshl, DNo) VALUES ('PD07110001', ?, ?, ?, ?, ?)"_s,
                l);
        DocumentStore store(db, *DocumentTypes::find(type));
        Document d = store.newDocument();
        // A stale line that the fill must replace.
        d.lines << line(u"OLD"_s, 99);
        d.header.set(u"pddh"_s, u"PD07110001"_s);
        store.fillFromSheet(d);
        // The counter and the employee id come from the sheet's header.
        QCOMPARE(d.header.text(u"pdr"_s), u"王五"_s);
        QCOMPARE(d.header.text(u"ygid"_s), u"9003"_s);
        QStringList actual;
        for (const DocumentLine &l : d.lines) {
            // Each generated line carries the document's number.
            QCOMPARE(l.text(u"jhbh"_s), d.number());
            actual << l.text(u"ck"_s) + u" "_s + l.text(u"bm"_s) + u" "_s + l.text(u"shl"_s);
        }
        QCOMPARE(actual, expected);

        // A sheet that does not exist: no lines, no employee id, the counter stays.
        d.header.set(u"pddh"_s, u"PD07119999"_s);
        store.fillFromSheet(d);
        QVERIFY(d.lines.isEmpty());
        QCOMPARE(d.header.text(u"ygid"_s), QString());
        QCOMPARE(d.header.text(u"pdr"_s), u"王五"_s);
    }

    // Book quantities of a stocktaking sheet: each line's item on the cut-off date, over every
    // warehouse, loans as asked; computing again with another date replaces every value.
    void bookQuantities_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("cutOff");
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QStringList>("expected"); // kushl of the lines A, B, Z, A
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "before the receipt"))
                << e << QDate(2007, 10, 9) << true << QStringList{u"10"_s, QString(), QString(), u"10"_s};
            QTest::newRow(rowName(e, "on the receipt's date"))
                << e << QDate(2007, 10, 10) << true << QStringList{u"15"_s, QString(), QString(), u"15"_s};
            QTest::newRow(rowName(e, "loan out counted"))
                << e << QDate(2007, 10, 20) << true << QStringList{u"12"_s, QString(), QString(), u"12"_s};
            QTest::newRow(rowName(e, "loan out left out"))
                << e << QDate(2007, 10, 20) << false << QStringList{u"13"_s, QString(), QString(), u"13"_s};
            QTest::newRow(rowName(e, "loan back too"))
                << e << QDate(2007, 10, 31) << true
                << QStringList{u"13.5"_s, QString(), QString(), u"13.5"_s};
        }
    }
    void bookQuantities()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, cutOff);
        QFETCH(bool, loans);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        db::Database &db = home.db();
        db.exec(
            u"INSERT INTO wwl_main (bm, startnu, ck) VALUES ('A', 10, '原料仓'), ('B', NULL, '成品仓')"_s);
        // Each row is type, number, date, goods, quantity and void flag; the receipt of 100 is
        // voided and never counts.
        const QList<QVariantList> moves{
            {u"jhd"_s, u"JH07100001"_s, QDate(2007, 10, 10), u"A"_s, 5, u"N"_s},
            {u"jhd"_s, u"JH07100002"_s, QDate(2007, 10, 1), u"A"_s, 100, u"Y"_s},
            {u"jhd"_s, u"JH07100003"_s, QDate(2007, 10, 1), u"B"_s, 4, u"N"_s},
            {u"jiechu"_s, u"JJ07100001"_s, QDate(2007, 10, 15), u"A"_s, 1, u"N"_s},
            {u"thd"_s, u"TH07100001"_s, QDate(2007, 10, 20), u"A"_s, 2, u"N"_s},
            {u"hairu"_s, u"HH07100001"_s, QDate(2007, 10, 25), u"A"_s, 1.5, u"N"_s},
        };
        for (const QVariantList &m : moves) {
            const DocumentType &t = *DocumentTypes::find(m[0].toString());
            db.exec(u"INSERT INTO "_s + t.headerTable + u" (jhbh, rq, zf) VALUES (?, ?, ?)"_s,
                    {m[1], m[2], m[5]});
            db.exec(u"INSERT INTO "_s + t.lineTable + u" (jhbh, bm, shl) VALUES (?, ?, ?)"_s,
                    {m[1], m[3], m[4]});
        }
        DocumentStore store(db, *DocumentTypes::find(u"pdzy"));
        // Lines A, B, Z, A, with 999 marking values that must be replaced; Z has no goods row, and
        // A appears twice to show each line is filled on its own.
        Document sheet = store.newDocument();
        for (const char *code : {"A", "B", "Z", "A"}) {
            DocumentLine l;
            l.set(u"bm"_s, QString::fromLatin1(code));
            l.set(u"kushl"_s, 999);
            sheet.lines << l;
        }
        sheet.header.set(u"JSDate"_s, QDate(2007, 12, 31));
        // A first pass with a later date and the opposite loan choice; the second pass must
        // overwrite every value it set.
        store.fillBookQuantities(sheet, !loans);
        sheet.header.set(u"JSDate"_s, cutOff);
        store.fillBookQuantities(sheet, loans);
        QStringList actual;
        for (const DocumentLine &l : sheet.lines)
            actual << l.text(u"kushl"_s);
        // For A, starting from 10: the receipt adds 5 on its own date (15); the loan out takes 1
        // and the purchase return 2 (12, or 13 with loans left out); the loan back adds 1.5
        // (13.5).
        QCOMPARE(actual, expected);
    }

    // What edit, void, delete and audit refuse, by the document's state and who asks. %1 stands
    // for the document's number.
    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("state"); // "audited", "void", "open", "missing"
        QTest::addColumn<QString>("user");  // who asks: "creator", "other", "admin"
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("title");
        // The title of most refusals; deleting another user's document uses a different one.
        const QString s = u"系统提示"_s;
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "edit audited")) << e << u"audited"_s << u"creator"_s << Operation::Edit
                                                      << u"此单已审核, 单据编号为 %1 不能编辑。"_s << s;
            QTest::newRow(rowName(e, "edit void")) << e << u"void"_s << u"creator"_s << Operation::Edit
                                                   << u"此单已作废, 单据编号为 %1 不能编辑。"_s << s;
            QTest::newRow(rowName(e, "void audited")) << e << u"audited"_s << u"admin"_s << Operation::Void
                                                      << u"此单已审核, 单据编号为 %1 不能作废。"_s << s;
            QTest::newRow(rowName(e, "void void")) << e << u"void"_s << u"creator"_s << Operation::Void
                                                   << u"此单已作废, 单据编号为 %1 不能作废。"_s << s;
            QTest::newRow(rowName(e, "delete audited"))
                << e << u"audited"_s << u"creator"_s << Operation::Delete
                << u"此单已审核, 单据编号为 %1 不能删除。"_s << s;
            // Deleting a voided document is allowed, so the expected text is empty.
            QTest::newRow(rowName(e, "delete void"))
                << e << u"void"_s << u"creator"_s << Operation::Delete << QString() << s;
            QTest::newRow(rowName(e, "edit by another user"))
                << e << u"open"_s << u"other"_s << Operation::Edit << u"您没有权限编辑, 单据编号为 %1。"_s
                << s;
            QTest::newRow(rowName(e, "void by another user"))
                << e << u"open"_s << u"other"_s << Operation::Void << u"您没有权限作废, 单据编号为 %1。"_s
                << s;
            QTest::newRow(rowName(e, "delete by another user"))
                << e << u"open"_s << u"other"_s << Operation::Delete << u"您没有权限删除, 单据编号为 %1。"_s
                << u"提示"_s;
            // The administrator may edit another user's document.
            QTest::newRow(rowName(e, "edit by the administrator"))
                << e << u"open"_s << u"admin"_s << Operation::Edit << QString() << s;
            // Audit and un-audit are open to any user.
            QTest::newRow(rowName(e, "audit by another user"))
                << e << u"open"_s << u"other"_s << Operation::Audit << QString() << s;
            QTest::newRow(rowName(e, "un-audit by another user"))
                << e << u"audited"_s << u"other"_s << Operation::Unaudit << QString() << s;
            QTest::newRow(rowName(e, "audit void")) << e << u"void"_s << u"creator"_s << Operation::Audit
                                                    << u"此单已作废, 单据编号为 %1 不能审核。"_s << s;
            QTest::newRow(rowName(e, "edit nothing"))
                << e << u"missing"_s << u"creator"_s << Operation::Edit << u"没有您要编辑的记录"_s << s;
            QTest::newRow(rowName(e, "void nothing"))
                << e << u"missing"_s << u"creator"_s << Operation::Void << u"没有您要作废的记录"_s << s;
            QTest::newRow(rowName(e, "delete nothing"))
                << e << u"missing"_s << u"creator"_s << Operation::Delete << u"没有您要删除记录"_s << s;
        }
    }
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, state);
        QFETCH(QString, user);
        QFETCH(Operation, operation);
        QFETCH(QString, expected);
        QFETCH(QString, title);
        test::TestHome home(engine);
        DocumentStore store(home.db(), type("jhd"));
        // Saved by the creator's login from init, before any switch of user.
        QString number = savedReceipt(store);
        QVERIFY(!number.isEmpty());
        // A missing state uses a number that was never stored.
        if (state == u"audited")
            QVERIFY(store.setAudited(number, true).ok());
        else if (state == u"void")
            QVERIFY(store.voidDocument(number, logOf(u"作废 &Z"_s)).ok());
        else if (state == u"missing")
            number = u"JH07119999"_s;
        // The same store then answers for whoever is logged in now.
        if (user == u"other")
            logInAs(u"U02"_s, u"赵六"_s);
        else if (user == u"admin")
            logInAs(admin, u"管理员"_s);
        const DocumentStore::Refusal r = store.refusal(operation, number);
        // Only templates containing %1 get the number.
        QCOMPARE(r.text, expected.contains(u"%1") ? expected.arg(number) : expected);
        // An empty text means allowed; the title is compared only for a refusal.
        if (r.refused())
            QCOMPARE(r.title, title);
    }

    // A refused void or delete changes nothing; an allowed one does, and deleting removes the
    // lines and the header of that number only.
    void voidAndDelete_data() { test::addEngineRows(); }
    void voidAndDelete()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const DocumentType &t = type("jhd");
        DocumentStore store(db, t);
        const QString audited = savedReceipt(store, {line(u"A"_s, 1), line(u"B"_s, 2)});
        const QString open = savedReceipt(store, {line(u"A"_s, 3), line(u"C"_s, 4), line(u"D"_s, 5)});
        QVERIFY(store.setAudited(audited, true).ok());

        // Both commands are refused on the audited document, and neither touches its flag or its
        // lines.
        QCOMPARE(store.voidDocument(audited, logOf(u"作废 &Z"_s)).status, Status::Refused);
        QCOMPARE(store.remove(audited, logOf(u"删除 &D"_s)).status, Status::Refused);
        QCOMPARE(headerValue(db, t.headerTable, u"zf"_s, u"jhbh"_s, audited), u"N"_s);
        QCOMPARE(count(db, t.lineTable, audited), 2);

        QVERIFY(store.voidDocument(open, logOf(u"作废 &Z"_s)).ok());
        QCOMPARE(store.status(open).text(), u"已作废"_s);
        QCOMPARE(store.refusal(Operation::Edit, open).text,
                 u"此单已作废, 单据编号为 "_s + open + u" 不能编辑。"_s);
        // Deleting the document that is now voided is allowed.
        QVERIFY(store.remove(open, logOf(u"删除 &D"_s)).ok());
        QCOMPARE(count(db, t.headerTable, open), 0);
        QCOMPARE(count(db, t.lineTable, open), 0);
        // The audited document's two lines survive the delete of the other number.
        QCOMPARE(count(db, t.lineTable, audited), 2);
        QVERIFY(!store.load(open));
        // Exactly one log row with the delete action for that number.
        QCOMPARE(
            db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log WHERE jhbh = ? AND jl = ?"_s, {open, u"删除 &D"_s})
                .toInt(),
            1);
    }

    // A save that fails stores nothing, neither header nor lines nor the log row, and announces
    // nothing; here another computer removed a line of the document meanwhile.
    void failedSaveLeavesNothing_data() { test::addEngineRows(); }
    void failedSaveLeavesNothing()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const DocumentType &t = type("jhd");
        DocumentStore store(db, t);
        const QString number = savedReceipt(store, {line(u"A"_s, 1), line(u"B"_s, 2)});
        std::optional<Document> d = store.load(number);
        QVERIFY(d);
        // A separate connection removes B's line, so the loaded copy refers to a line row that no
        // longer exists.
        std::unique_ptr<db::Database> other = home.openAnother();
        other->exec(u"DELETE FROM wwl_jhd_main WHERE jhbh = ? AND bm = 'B'"_s, {number});

        QSignalSpy changed(&DocumentEvents::instance(), &DocumentEvents::changed);
        // The log row count before the save, to show the failed save adds none.
        const int logRows = db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt();
        d->header.set(u"bz"_s, u"改过"_s);
        d->lines[0].set(u"shl"_s, 7);
        d->lines[1].set(u"shl"_s, 8);
        d->lines << line(u"C"_s, 9);
        // Writing the vanished B row fails, and the header change, A's new quantity, the new line
        // C and the log row roll back with it.
        const DocumentStore::Result r = store.save(*d, logOf(u"编辑 &E"_s));
        QCOMPARE(r.status, Status::Failed);
        QCOMPARE(r.message, QString::fromUtf16(DocumentStore::saveFailedMessage));
        QCOMPARE(headerValue(db, t.headerTable, u"bz"_s, u"jhbh"_s, number), QString());
        // Only A remains, with its original quantity.
        QCOMPARE(storedLines(db, t, number), QStringList{u"A 1 1"_s});
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log"_s).toInt(), logRows);
        QCOMPARE(changed.count(), 0);

        // A new document whose line cannot be stored leaves its number free.
        Document fresh = store.newDocument();
        fillChecked(fresh);
        DocumentLine stale = line(u"E"_s, 1);
        // A rowId makes the save treat E as an existing row, but no such row exists, so the new
        // document's save fails.
        stale.rowId = u"no such row"_s;
        fresh.lines << line(u"D"_s, 1) << stale;
        QCOMPARE(store.save(fresh, logOf(u"增加 &A"_s)).status, Status::Failed);
        QCOMPARE(count(db, t.headerTable, fresh.number()), 0);
        QCOMPARE(count(db, t.lineTable, fresh.number()), 0);
        QCOMPARE(changed.count(), 0);
        // The failed number is offered again, so the failed insert used nothing up.
        QCOMPARE(store.newDocument().number(), fresh.number());
    }

    // A document audited or voided by another computer while it was being edited is not saved
    // over; the refusal is the one editing it would give now.
    void staleEditRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "audited")) << e << u"zt"_s << u"此单已审核, 单据编号为 %1 不能编辑。"_s;
            QTest::newRow(rowName(e, "void")) << e << u"zf"_s << u"此单已作废, 单据编号为 %1 不能编辑。"_s;
        }
    }
    void staleEditRefused()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        QFETCH(QString, expected);
        test::TestHome home(engine);
        const DocumentType &t = type("jhd");
        DocumentStore store(home.db(), t);
        const QString number = savedReceipt(store, {line(u"A"_s, 1)});
        std::optional<Document> d = store.load(number);
        QVERIFY(d);
        // Another connection sets one flag to Y after the load.
        home.openAnother()->exec(u"UPDATE wwl_jhd_top SET "_s + flag + u" = 'Y' WHERE jhbh = ?"_s, {number});
        d->lines[0].set(u"shl"_s, 5);
        const DocumentStore::Result r = store.save(*d, logOf(u"编辑 &E"_s));
        // Refused rather than Failed: the save rechecks the state and gives the edit refusal that
        // applies now.
        QCOMPARE(r.status, Status::Refused);
        QCOMPARE(r.message, expected.arg(number));
        QCOMPARE(storedLines(home.db(), t, number), QStringList{u"A 1 1"_s});
    }

    // Every write is announced once, after its commit: another connection already sees it.
    void changeAnnounced_data() { test::addEngineRows(); }
    void changeAnnounced()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const DocumentType &t = type("jhd");
        DocumentStore store(db, t);
        std::unique_ptr<db::Database> other = home.openAnother();
        QStringList seen; // "number zt zf" as the other connection reads them when announced
        // The slot reads through the other connection, so an announcement made before commit would
        // show the old row or no row.
        const QMetaObject::Connection c = connect(
            &DocumentEvents::instance(), &DocumentEvents::changed, this,
            [&](const QString &key, const QString &number) {
                QCOMPARE(key, u"jhd"_s);
                const QList<QVariantList> rows =
                    other->rows(u"SELECT zt, zf FROM wwl_jhd_top WHERE jhbh = ?"_s, {number});
                // Records zt and zf joined together, or gone when the row is absent.
                seen << number + u" "_s +
                            (rows.isEmpty() ? u"gone"_s : rows[0][0].toString() + rows[0][1].toString());
            });
        const QString number = savedReceipt(store);
        QVERIFY(store.setAudited(number, true).ok());
        QVERIFY(store.setAudited(number, false).ok());
        QVERIFY(store.voidDocument(number, logOf(u"作废 &Z"_s)).ok());
        QVERIFY(store.remove(number, logOf(u"删除 &D"_s)).ok());
        // Refused and invalid writes announce nothing.
        QCOMPARE(store.remove(number, logOf(u"删除 &D"_s)).status, Status::Refused);
        // A header with an empty ck is Invalid, and like the refused second delete above it
        // announces nothing.
        Document empty = store.newDocument();
        empty.header.set(u"ck"_s, QString());
        QCOMPARE(store.save(empty, logOf(u"增加 &A"_s)).status, Status::Invalid);
        disconnect(c);
        // Five writes give five entries: save NN, audit YN, un-audit NN, void NY, delete gone.
        QCOMPARE(seen, (QStringList{number + u" NN"_s, number + u" YN"_s, number + u" NN"_s,
                                    number + u" NY"_s, number + u" gone"_s}));
    }

    // A new document whose shown number another computer saved meanwhile takes the next free
    // number and says so; its lines go with it.
    void numberTakenMeanwhile_data() { test::addEngineRows(); }
    void numberTakenMeanwhile()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        const DocumentType &t = type("jhd");
        DocumentStore store(home.db(), t);
        Document mine = store.newDocument();
        fillChecked(mine);
        mine.lines << line(u"M"_s, 1);

        std::unique_ptr<db::Database> other = home.openAnother();
        DocumentStore theirs(*other, t);
        // The other connection saves first and takes the number that mine shows.
        const QString taken = savedReceipt(theirs, {line(u"T"_s, 5)});
        QCOMPARE(taken, mine.number());

        const DocumentStore::Result r = store.save(mine, logOf(u"增加 &A"_s));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(r.numberChanged);
        // The next free number in the month.
        QCOMPARE(r.number, u"JH07110002"_s);
        QVERIFY(r.message.contains(taken));
        QVERIFY(r.message.contains(r.number));
        // The save rewrites the caller's document: its number changes and it is no longer new.
        QCOMPARE(mine.number(), r.number);
        QVERIFY(!mine.isNew);
        // Each header keeps its own lines: T under the taken number, M under the new one.
        QCOMPARE(storedLines(home.db(), t, taken), QStringList{u"T 1 5"_s});
        QCOMPARE(storedLines(home.db(), t, r.number), QStringList{u"M 1 1"_s});
    }

    // Several computers saving documents of one type at the same moment, each having shown the
    // same next number: every save succeeds, no number is given twice, and each document's lines
    // stay with its header.
    void concurrentSaves_data() { test::addEngineRows(); }
    void concurrentSaves()
    {
        QFETCH(QString, engine);
        constexpr int writers = 4;
        constexpr int savesEach = 25;
        test::TestHome home(engine);
        home.db();
        const db::DatabaseUrl url = home.home().databaseUrl();
        std::mutex lock;
        QStringList saved; // "number line-code"
        QStringList failures;
        // Counts the connected workers; each spins until all have connected, so that their saves
        // overlap.
        std::atomic<int> ready{0};
        QList<QThread *> threads;
        for (int w = 0; w < writers; ++w) {
            threads << QThread::create([&, w] {
                QStringList mine, failed;
                try {
                    // Each thread opens its own connection and builds its own store.
                    auto db = db::Database::open(url);
                    DocumentStore store(*db, type("lld"));
                    ++ready;
                    while (ready.load() < writers)
                        QThread::yieldCurrentThread();
                    for (int n = 0; n < savesEach; ++n) {
                        Document d = store.newDocument();
                        fillChecked(d);
                        // The codes are unique per worker and save, so each stored line identifies
                        // the save that made it.
                        const QString code = u"W%1-%2"_s.arg(w).arg(n);
                        d.lines << line(code, 1);
                        const DocumentStore::Result r = store.save(d, logOf(u"增加 &A"_s));
                        if (r.ok())
                            mine << r.number + u" "_s + code;
                        else
                            failed << r.message;
                    }
                } catch (const db::DbError &e) {
                    // An exception from opening or saving ends that worker and counts as a
                    // failure.
                    failed << e.message();
                }
                // Results merge under the mutex once per thread.
                std::lock_guard guard(lock);
                saved += mine;
                failures += failed;
            });
            threads.last()->start();
        }
        for (QThread *t : threads) {
            // Up to five minutes for each thread.
            QVERIFY(t->wait(300000));
            delete t;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0)));
        QCOMPARE(saved.size(), writers * savesEach);
        QStringList stored;
        for (const QVariantList &row :
             home.db().rows(u"SELECT h.jhbh, l.bm FROM wwl_lld_top h JOIN wwl_lld_main l "
                            u"ON l.jhbh = h.jhbh"_s))
            stored << row[0].toString() + u" "_s + row[1].toString();
        saved.sort();
        stored.sort();
        // The stored header and line pairs equal the ones the saves reported, so no line landed
        // under another document's header.
        QCOMPARE(stored, saved);
        QSet<QString> numbers;
        for (const QString &s : saved)
            numbers.insert(s.section(u' ', 0, 0));
        // 4 writers times 25 saves gives 100 distinct numbers.
        QCOMPARE(numbers.size(), writers * savesEach);
    }

    // The newest document and the browse list of the 30 highest numbers.
    void newestAndBrowseList_data() { test::addEngineRows(); }
    void newestAndBrowseList()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        const DocumentType &t = type("lld");
        DocumentStore store(home.db(), t);
        // With an empty table there is no newest document and the list is empty.
        QVERIFY(!store.newest());
        QVERIFY(store.browseList().isEmpty());
        db::Transaction tr(home.db());
        // Numbers 1 to 33 are inserted out of order, so any ordering has to come from the queries.
        for (int i : {5,  31, 2,  17, 33, 1, 20, 8,  12, 25, 30, 3,  9,  14, 22, 27, 6,
                      11, 19, 24, 29, 32, 4, 7,  10, 13, 15, 16, 18, 21, 23, 26, 28})
            home.db().exec(u"INSERT INTO wwl_lld_top (jhbh) VALUES (?)"_s,
                           {QString(u"LL0711"_s + QString::number(i).rightJustified(4, u'0'))});
        tr.commit();
        // The highest number, ending 0033.
        QCOMPARE(store.newest()->number(), u"LL07110033"_s);
        const QList<documents::Row> list = store.browseList();
        QCOMPARE(list.size(), DocumentStore::browseLimit);
        QCOMPARE(list.first().text(u"jhbh"_s), u"LL07110033"_s);
        // Counting down from 0033, the list ends at 0004 and leaves the three lowest out.
        QCOMPARE(list.last().text(u"jhbh"_s), u"LL07110004"_s);
    }
};

QTEST_MAIN(tst_DocumentStore)
#include "tst_documentstore.moc"
