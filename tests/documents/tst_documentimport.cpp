/*
 * Tests for TableFile, which turns CSV bytes or the first sheet of an xlsx workbook into column
 * names, rows and source line numbers. They also cover DocumentImport, which groups rows by their
 * doc value into documents of one type and stores each through the type's checks. Columns prefixed
 * with line. fill document lines; the other columns fill the header and must agree across a
 * document's rows. A run yields one Outcome per document, carrying whether it was stored, its
 * number, line count, the source line of a refusal and the message. The last test starts two
 * copies of the program's import command against one database at the same time.
 */
#include "core/common/LoginContext.h"
#include "core/common/RememberedValues.h"
#include "core/common/TableFile.h"
#include "core/documents/DocumentImport.h"
#include "database/Database.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::documents;

namespace {

// The log entry every import run receives along with its table.
const DocumentStore::LogEntry importLog{u"Twdj_jhd"_s, u"2026-12-01 08:00:00"_s, u"增加 &A"_s};

// Master rows the tables below name by code.
void seedMasters(db::Database &db)
{
    // The second warehouse name holds a doubled quote, which SQL reads as one apostrophe;
    // importOtherTypes looks this warehouse up by name from a CSV cell.
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (9001, '成品仓'), (9002, 'O''Brien仓')"_s);
    db.exec(u"INSERT INTO wwl_yuangong (ygid, name) VALUES (9101, '李四')"_s);
    db.exec(u"INSERT INTO wabibiehehuilv (bbid, bbcnname, bbru, bbchu) VALUES (9201, '美元', 7.1, 7.2)"_s);
    db.exec(u"INSERT INTO waShuiBie (sbid, sbmc, sblv) VALUES (9301, '增值税', 13)"_s);
    db.exec(u"INSERT INTO wahuokuanfk (fkid, fkbz) VALUES (9401, '月结30天')"_s);
    db.exec(u"INSERT INTO wasonghuo (shid, shbz) VALUES (9501, '送货上门')"_s);
    // S1 carries payment, delivery and tax terms and S2 carries none, so importStores sees terms
    // copied from S1 and importOtherTypes stores a party without them.
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc, fkid, fkbz, shid, shbz, sbid, sbmc, sblv) VALUES "
            "('S1', '利达纸品', 9401, '月结30天', 9501, '送货上门', 9301, '增值税', 13), "
            "('S2', '佳宝印刷', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
    db.exec(u"INSERT INTO wwl_bm (bmid, bm) VALUES (9601, '装配部')"_s);
    // G1 has an Hdw of 1000, which importStores reads back as the line's Jshlh; C1 sits in a
    // different warehouse, which a purchase receipt refuses and a loan accepts.
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, gg, dw, Hdw, ck) VALUES "
            "('G1', '螺丝', 'M3', 'K', 1000, '成品仓'), ('G2', '胶袋', '20x30', 'PCS', 1, '成品仓'), "
            "('C1', '手套', 'L', '双', 1, '易耗品仓')"_s);
}

// Aborts the whole run on a parse error, so a malformed fixture can never pass for an import
// refusal.
TableFile csv(const QString &text)
{
    QString error;
    const std::optional<TableFile> table = TableFile::fromCsv(text.toUtf8(), &error);
    if (!table)
        qFatal("csv: %s", qPrintable(error));
    return *table;
}

// The table name is concatenated into the SQL, so only literal names from these tests go in.
qint64 count(db::Database &db, const QString &table)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong();
}

} // namespace

class tst_DocumentImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::logInAs(u"QZ508"_s, u"sysop"_s, u"2026-12-01"_s); }

    void csvTable()
    {
        // A BOM, CRLF line ends, a quoted comma, a doubled quote, a line break inside quotes, a blank
        // line and spaces around an unquoted value.
        const QByteArray bytes = "\xEF\xBB\xBF"
                                 "doc,bz,line.bm\r\n"
                                 "A, \"x, y\" ,G1\r\n"
                                 "\r\n"
                                 "B,\"say \"\"hi\"\"\nnext\", G2 \r\n"
                                 "C,,G1";
        QString error;
        const std::optional<TableFile> t = TableFile::fromCsv(bytes, &error);
        QVERIFY2(t, qPrintable(error));
        QCOMPARE(t->names, (QStringList{u"doc"_s, u"bz"_s, u"line.bm"_s}));
        // The blank CRLF line yields no row, so three rows remain from four data lines.
        QCOMPARE(t->rows.size(), 3);
        // Spaces outside the quotes are dropped while the comma inside them stays part of the
        // value.
        QCOMPARE(t->rows[0], (QStringList{u"A"_s, u"x, y"_s, u"G1"_s}));
        QCOMPARE(t->rows[1], (QStringList{u"B"_s, u"say \"hi\"\nnext"_s, u"G2"_s}));
        // An empty unquoted value reads as a null QString, and the spaces around G2 in the row
        // above were trimmed.
        QCOMPARE(t->rows[2], (QStringList{u"C"_s, QString(), u"G1"_s}));
        QCOMPARE(t->lineNumbers, (QList<int>{2, 4, 6}));
    }

    void csvRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Bytes that are not valid UTF-8 are refused rather than read in another encoding, and the
        // message names UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("doc,bz\nA,\xB2\xE2\xCA\xD4\n") << u"UTF-8"_s;
        QTest::newRow("open quote") << QByteArray("doc,bz\nA,\"never closed\n") << u"第 2 行"_s;
        QTest::newRow("more values than names") << QByteArray("doc,bz\nA,b,c\n") << u"第 2 行"_s;
        // Only blank lines means there is not even a header.
        QTest::newRow("nothing") << QByteArray("\n\n") << u"没有数据"_s;
    }
    void csvRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!TableFile::fromCsv(bytes, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // A workbook as a spreadsheet program writes it: shared strings, numbers, a date cell, an empty
    // row; the first worksheet is read, whatever follows it.
    void workbook()
    {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(u"in.xlsx"_s).toLocal8Bit();
        // libxlsxwriter writes the fixture; the date cell is stored as a number with a date
        // format, so the reader must render it as a yyyy-mm-dd string rather than a raw serial.
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "单据");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");
        worksheet_write_string(sheet, 0, 0, "doc", nullptr);
        worksheet_write_string(sheet, 0, 1, "rq", nullptr);
        worksheet_write_string(sheet, 0, 2, "line.shl", nullptr);
        worksheet_write_string(sheet, 0, 3, "bz", nullptr);
        worksheet_write_string(sheet, 1, 0, "A", nullptr);
        lxw_datetime day = {2026, 12, 3, 0, 0, 0};
        // The number 12.5 in the next cell must come back as the text "12.5".
        worksheet_write_datetime(sheet, 1, 1, &day, date);
        worksheet_write_number(sheet, 1, 2, 12.5, nullptr);
        worksheet_write_string(sheet, 1, 3, "备注 \"引号\"", nullptr);
        // Zero-based row 2 is left empty, so B lands on sheet row 4 and the reader has to skip the
        // empty row.
        worksheet_write_string(sheet, 3, 0, "B", nullptr);
        worksheet_write_number(sheet, 3, 2, 3, nullptr);
        // A second sheet whose content must not appear in the result.
        lxw_worksheet *other = workbook_add_worksheet(book, "other");
        worksheet_write_string(other, 0, 0, "not this", nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        QString error;
        const std::optional<TableFile> t = TableFile::read(dir.filePath(u"in.xlsx"_s), &error);
        QVERIFY2(t, qPrintable(error));
        QCOMPARE(t->names, (QStringList{u"doc"_s, u"rq"_s, u"line.shl"_s, u"bz"_s}));
        QCOMPARE(t->rows.size(), 2);
        QCOMPARE(t->rows[0], (QStringList{u"A"_s, u"2026-12-03"_s, u"12.5"_s, u"备注 \"引号\""_s}));
        // Cells B never wrote come back as null strings, padded to the header's width.
        QCOMPARE(t->rows[1], (QStringList{u"B"_s, QString(), u"3"_s, QString()}));
        // Sheet rows are counted from 1 like CSV lines: A on 2 and B on 4, so the skipped empty
        // row still counts.
        QCOMPARE(t->lineNumbers, (QList<int>{2, 4}));

        // Not a workbook at all.
        QFile fake(dir.filePath(u"fake.xlsx"_s));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // A CSV body under an .xlsx name is refused with a message naming Excel, rather than being
        // read as CSV.
        fake.write("doc,rq\n");
        fake.close();
        QVERIFY(!TableFile::read(fake.fileName(), &error));
        QVERIFY(error.contains(u"Excel"_s));
    }

    void importStores_data() { test::addEngineRows(); }
    void importStores()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        seedMasters(db);
        // P1 spans two rows split by P2; its second row leaves the header cells blank and adds a
        // line, so the import groups by doc value, not by adjacency. P2 writes its date with
        // slashes and names no warehouse.
        const TableFile table = csv(u"doc,rq,ck,gy_bh,ygid,bbid,yqdh,bz,line.bm,line.shl,line.jj,line.bz\n"
                                    "P1,2026-12-01,成品仓,S1,9101,9201,PO-7,\"it's, fine\",G1,10,1.5,first\n"
                                    "P2,2026/12/2,,S2,9101,9201,,,G2,3,,\n"
                                    "P1,,,,,,,,G2,5,2,\"say \"\"hi\"\"\"\n"_s);
        DocumentImport import(db, *DocumentTypes::find(u"jhd"));
        const QList<DocumentImport::Outcome> outcomes = import.run(table, importLog);
        // One outcome per distinct doc value, in order of first appearance: P1, then P2.
        QCOMPARE(outcomes.size(), 2);
        QVERIFY2(outcomes[0].stored, qPrintable(outcomes[0].message));
        QCOMPARE(outcomes[0].doc, u"P1"_s);
        QCOMPARE(outcomes[0].lines, 2);
        // P2 names no warehouse: the window's check refuses it, and nothing of it is stored.
        QVERIFY(!outcomes[1].stored);
        QCOMPARE(outcomes[1].message, u"仓库名称 不能为空"_s);
        QCOMPARE(outcomes[1].line, 3);
        QCOMPARE(count(db, u"wwl_jhd_top"_s), 1);
        // Only P1's header and its two lines exist, so a refused document leaves no partial rows.
        QCOMPARE(count(db, u"wwl_jhd_main"_s), 2);

        DocumentStore store(db, *DocumentTypes::find(u"jhd"));
        const std::optional<Document> d = store.load(outcomes[0].number);
        QVERIFY(d);
        // The doc value only groups rows; the stored number is generated with the receipt prefix
        // for the login's month.
        QVERIFY(outcomes[0].number.startsWith(u"JH2612"_s));
        const Row &h = d->header;
        QCOMPARE(h.text(u"rq"_s), u"2026-12-01"_s);
        // The warehouse given by name is stored by its id, 9001 from seedMasters.
        QCOMPARE(h.text(u"ckid"_s), u"9001"_s);
        QCOMPARE(h.text(u"GysName"_s), u"利达纸品"_s);
        // Employee id 9101 resolves to the employee's name in Jbr, and currency 9201 to its name
        // and its purchase rate, 7.1 rather than 7.2.
        QCOMPARE(h.text(u"Jbr"_s), u"李四"_s);
        QCOMPARE(h.text(u"bbcnname"_s), u"美元"_s);
        QCOMPARE(h.text(u"bbru"_s), u"7.1"_s);
        // The partner's terms come as entering the party field brings them.
        QCOMPARE(h.text(u"fkbz"_s), u"月结30天"_s);
        QCOMPARE(h.text(u"shbz"_s), u"送货上门"_s);
        QCOMPARE(h.text(u"sbmc"_s), u"增值税"_s);
        QCOMPARE(h.text(u"bz"_s), u"it's, fine"_s);
        // Creator and user code come from the login set in init, not from the table.
        QCOMPARE(h.text(u"Zdr"_s), u"sysop"_s);
        QCOMPARE(h.text(u"user_name_bh"_s), u"QZ508"_s);
        QCOMPARE(d->lines.size(), 2);
        QCOMPARE(d->lines[0].text(u"mcxh"_s), u"螺丝"_s);
        // Jshlh is copied from the goods' Hdw of 1000, while shl is the table's 10.
        QCOMPARE(d->lines[0].text(u"Jshlh"_s), u"1000"_s);
        QCOMPARE(d->lines[0].text(u"shl"_s), u"10"_s);
        QCOMPARE(d->lines[1].text(u"bz"_s), u"say \"hi\""_s);
        QCOMPARE(d->lines[1].text(u"DNo"_s), u"2"_s);
        // An import is not a use of the window: the window's remembered defaults stay as they were.
        QCOMPARE(RememberedValues::read(u"4003"_s), RememberedValues{});
    }

    void importRefuses_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString head = u"doc,rq,ck,gy_bh,ygid,bbid,line.bm,line.shl\n"_s;
        const QString good = u"A,2026-12-01,成品仓,S1,9101,9201,G1,1\n"_s;
        struct Case {
            const char *name;
            QString type, text;
            int line;
            QString message;
        };
        // Each case holds a single doc value. "header disagrees" gives a second date on A's second
        // row, and "sales need a currency" runs the same text as an xsd document.
        const QList<Case> cases{
            {"unknown goods", u"jhd"_s, head + good + u"A,,,,,,NOPE,2\n"_s, 3, u"货品编码 NOPE 不存在"_s},
            {"unknown partner", u"jhd"_s, head + u"A,2026-12-01,成品仓,S9,9101,9201,G1,1\n"_s, 2,
             u"供应厂商 S9 不存在"_s},
            {"unknown warehouse", u"jhd"_s, head + u"A,2026-12-01,原料仓,S1,9101,9201,G1,1\n"_s, 2,
             u"仓库名称 原料仓 不存在"_s},
            {"unknown employee", u"jhd"_s, head + u"A,2026-12-01,成品仓,S1,77,9201,G1,1\n"_s, 2,
             u"经办人 77 不存在"_s},
            {"no currency", u"jhd"_s, head + u"A,2026-12-01,成品仓,S1,9101,,G1,1\n"_s, 2, u"币别 不能为空"_s},
            {"sales need a currency", u"xsd"_s, head + u"A,2026-12-01,成品仓,S1,9101,,G1,1\n"_s, 2,
             u"币别 不能为空"_s},
            {"bad date", u"jhd"_s, head + u"A,2026-02-30,成品仓,S1,9101,9201,G1,1\n"_s, 2,
             u"进货日期 不是有效的日期：2026-02-30"_s},
            {"bad quantity", u"jhd"_s, head + good + u"A,,,,,,G2,abc\n"_s, 3, u"数量"_s},
            {"no quantity", u"jhd"_s, head + good + u"A,,,,,,G2,\n"_s, 3, u"数量 不能为空"_s},
            {"consumable", u"jhd"_s, head + good + u"A,,,,,,C1,1\n"_s, 3, u"易耗品仓"_s},
            {"header disagrees", u"jhd"_s, head + good + u"A,2026-12-02,,,,,G2,1\n"_s, 3,
             u"进货日期 与第 2 行不一致"_s},
            {"no doc", u"jhd"_s, head + u",2026-12-01,成品仓,S1,9101,9201,G1,1\n"_s, 2, u"doc 不能为空"_s},
        };
        for (const QString &engine : test::testEngines())
            for (const Case &c : cases)
                QTest::addRow("%s %s", qPrintable(engine), c.name)
                    << engine << c.type << c.text << c.line << c.message;
    }
    void importRefuses()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        test::TestHome home(engine);
        db::Database &db = home.db();
        seedMasters(db);
        const DocumentType &t = *DocumentTypes::find(type);
        // One outcome per case, and a document refused on its second row must not keep its valid
        // first line either, as the zero counts below check.
        const QList<DocumentImport::Outcome> outcomes = DocumentImport(db, t).run(csv(text), importLog);
        QCOMPARE(outcomes.size(), 1);
        QVERIFY(!outcomes[0].stored);
        QVERIFY2(outcomes[0].message.contains(message), qPrintable(outcomes[0].message));
        QCOMPARE(outcomes[0].line, line);
        // Tables are taken from the type, so the xsd case checks the xsd tables.
        QCOMPARE(count(db, t.headerTable), 0);
        QCOMPARE(count(db, t.lineTable), 0);
    }

    // Loans take goods of every warehouse; a sales return needs no currency; a department names
    // its party by its identity.
    void importOtherTypes_data() { test::addEngineRows(); }
    void importOtherTypes()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        seedMasters(db);
        // The loan names its warehouse and its department by id and uses C1, which a purchase
        // receipt refuses; bm_name is filled from wwl_bm.
        const QList<DocumentImport::Outcome> loan =
            DocumentImport(db, *DocumentTypes::find(u"jiechu"))
                .run(csv(u"doc,ckid,bm_bh,ygid,line.bm,line.shl\nL,9001,9601,9101,C1,2\n"_s), importLog);
        QVERIFY2(loan.size() == 1 && loan[0].stored, qPrintable(loan.value(0).message));
        QCOMPARE(db.scalar(u"SELECT bm_name FROM wwl_jiechu_top"_s).toString(), u"装配部"_s);
        // The return names the quoted warehouse by name and the termless partner S2, and has no
        // currency column at all.
        const QList<DocumentImport::Outcome> back =
            DocumentImport(db, *DocumentTypes::find(u"xsthd"))
                .run(csv(u"doc,ck,gy_bh,ygid,line.bm,line.shl\nR,O'Brien仓,S2,9101,G1,1\n"_s), importLog);
        QVERIFY2(back.size() == 1 && back[0].stored, qPrintable(back.value(0).message));
        QCOMPARE(db.scalar(u"SELECT ckid FROM wwl_xsthd_top"_s).toLongLong(), 9002);
        QCOMPARE(db.scalar(u"SELECT gy_name FROM wwl_xsthd_top"_s).toString(), u"佳宝印刷"_s);
    }

    void columnsRefused()
    {
        // No rows are imported here; only column checks run against an lld import.
        test::TestHome home;
        DocumentImport import(home.db(), *DocumentTypes::find(u"lld"));
        // An empty text means the columns are accepted; otherwise the text names the offending
        // column: a partner code on this type, the zt column, a line's DNo, or a missing doc.
        QVERIFY(import.columnRefusal({u"doc"_s, u"bm_bh"_s, u"line.bm"_s}).isEmpty());
        QVERIFY(import.columnRefusal({u"doc"_s, u"gy_bh"_s, u"line.bm"_s}).contains(u"gy_bh"_s));
        QVERIFY(import.columnRefusal({u"doc"_s, u"zt"_s, u"line.bm"_s}).contains(u"zt"_s));
        QVERIFY(import.columnRefusal({u"doc"_s, u"line.DNo"_s, u"line.bm"_s}).contains(u"line.DNo"_s));
        QVERIFY(import.columnRefusal({u"bm_bh"_s, u"line.bm"_s}).contains(u"doc"_s));
        // The dzd type cannot be imported at all.
        QVERIFY(!DocumentImport::importable(*DocumentTypes::find(u"dzd")));
    }

    // Two programs importing documents of one type into one database at the same moment: every
    // document is stored once, under a number of its own.
    void concurrentImports_data() { test::addEngineRows(); }
    void concurrentImports()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        seedMasters(home.db());
        constexpr int documents = 25;
        QString text = u"doc,rq,ck,gy_bh,ygid,bbid,line.bm,line.shl\n"_s;
        for (int i = 0; i < documents; ++i)
            text += u"D%1,2026-12-01,成品仓,S1,9101,9201,G1,%1\nD%1,,,,,,G2,1\n"_s.arg(i);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"docs.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();

        QList<QProcess *> processes;
        for (int p = 0; p < 2; ++p) {
            auto *process = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Offscreen lets the processes run without a display; both point at the same home and
            // database URL.
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            process->setProcessEnvironment(env);
            process->start(QString::fromUtf8(ZIVO_EXECUTABLE),
                           {u"--home"_s, home.home().root(), u"--database"_s,
                            home.home().databaseUrl().toString(), u"import"_s, u"jhd"_s, file.fileName()});
            processes << process;
        }
        for (QProcess *process : processes) {
            // Up to two minutes for each process.
            QVERIFY(process->waitForFinished(120000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            // Each process reports a save once per document, so both store all 25.
            QCOMPARE(process->readAllStandardOutput().count("已保存"), documents);
        }
        db::Database &db = home.db();
        // Both runs store the same doc values, so 50 headers under 50 distinct numbers show that
        // no number was handed out twice.
        QCOMPARE(count(db, u"wwl_jhd_top"_s), 2 * documents);
        QCOMPARE(db.scalar(u"SELECT COUNT(DISTINCT jhbh) FROM wwl_jhd_top"_s).toInt(), 2 * documents);
        // Every document holds its own two lines.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM (SELECT jhbh FROM wwl_jhd_main GROUP BY jhbh "
                           "HAVING COUNT(*) = 2) t"_s)
                     .toInt(),
                 2 * documents);
        // The processes have finished; they are deleted here rather than left to their parent.
        qDeleteAll(processes);
    }
};

QTEST_MAIN(tst_DocumentImport)
#include "tst_documentimport.moc"
