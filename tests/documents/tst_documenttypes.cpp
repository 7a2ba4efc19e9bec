/*
 * Checks the document type table against the database schema and tests the document logic that
 * runs without a window: each engine's flag defaults, the ordered save checks of DocumentStore,
 * the status text and colour given by the two flags, the calculated line values, and which types
 * take consumables. typesMatchTheSchema gathers every column a type names and requires each one in
 * the header or line table that db::findTable declares, so a column renamed in only one of the two
 * places fails here. Each data-driven slot has a _data twin that adds named rows, and the slot
 * fetches them by column name. Only flagDefaults opens a database, a fresh TestHome for each
 * engine and type; the other checks build documents, rows and flags in memory.
 */
#include "core/documents/Document.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/DocumentTypes.h"
#include "database/DocumentKinds.h"
#include "database/SchemaDef.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::Document;
using documents::DocumentStatus;
using documents::DocumentStore;
using documents::DocumentType;
using documents::DocumentTypes;
using test::rowName;

namespace {

// Gives the column names of one schema table in lower case, so the checks ignore case. An unknown
// table gives an empty set, and every caller treats an empty set as a failure.
QSet<QString> declaredColumns(const QString &table)
{
    QSet<QString> names;
    // findTable returns null for a table the schema does not declare, and the set is then returned
    // empty.
    if (const db::TableDef *def = db::findTable(table))
        for (const db::ColumnDef &column : def->columns)
            names.insert(QString::fromLatin1(column.name).toLower());
    return names;
}

// Calculated values of the line grid, not stored.
const QSet<QString> calculatedColumns{u"dnojs"_s, u"jejs"_s, u"jshljs"_s};

} // namespace

// QTest runs each private slot as one test, in declaration order, and runs a slot once per row
// when it has a _data twin.
class tst_DocumentTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The schema's document tables and the type table are one description: the same types, key
    // columns and parties, and every column a type names exists in its tables.
    void typesMatchTheSchema()
    {
        // Both sides are collected as sets, so order and duplicates do not count; the comparison
        // only needs each key on both sides.
        QSet<QString> kinds, types;
        for (const db::DocumentKind &kind : db::documentKinds())
            kinds.insert(QString::fromLatin1(kind.key));
        for (const DocumentType &t : DocumentTypes::all())
            types.insert(t.key);
        QCOMPARE(types, kinds);

        // Each type must have a schema kind with the same key, the same key column and the same
        // party.
        for (const DocumentType &t : DocumentTypes::all()) {
            const db::DocumentKind *kind = db::findDocumentKind(t.key);
            QVERIFY(kind);
            QCOMPARE(t.keyColumn, QString::fromLatin1(kind->keyColumn));
            QCOMPARE(t.party, kind->party);
            // Both sets must be non-empty, which also proves that the type's table names match
            // tables the schema declares.
            const QSet<QString> header = declaredColumns(t.headerTable);
            const QSet<QString> lines = declaredColumns(t.lineTable);
            QVERIFY2(!header.isEmpty(), qPrintable(t.headerTable));
            QVERIFY2(!lines.isEmpty(), qPrintable(t.lineTable));
            // The key column ties the lines to their header, so it must exist in the line table as
            // well as the header.
            QVERIFY(lines.contains(t.keyColumn.toLower()));

            // Builds every header column the type refers to: the key, rq, the creator, the zt and
            // zf flags, the party and rate columns, header fields with their id columns,
            // save-check columns, remembered names, the party record link, and the find columns
            // and select list.
            QStringList named{t.keyColumn, u"rq"_s, t.creatorColumn(), u"zt"_s, u"zf"_s};
            // Types without a party name column add neither party column.
            if (!t.partyNameColumn.isEmpty())
                named << t.partyNameColumn << t.partyIdColumn;
            if (!t.rateColumn.isEmpty())
                named << t.rateColumn;
            for (const documents::HeaderField &f : t.headerFields)
                named << f.column << f.idColumn;
            for (const documents::SaveCheck &c : t.saveChecks)
                named << c.columns;
            named << t.remembered.comName << t.remembered.comName2 << t.remembered.comName3;
            named << t.partyRecord.headerColumn;
            for (const documents::FindColumn &c : t.find.columns)
                named << c.field;
            // selectList is split on commas without trimming, so its entries must be written
            // without spaces to match a column name.
            named << t.find.selectList.split(u',');
            // Empty names are skipped, so optional settings left blank and empty pieces from the
            // split do not fail.
            for (const QString &column : named)
                if (!column.isEmpty())
                    QVERIFY2(header.contains(column.toLower()), qPrintable(t.key + u": "_s + column));

            // Each line column must exist in the line table unless it is one of the calculated
            // grid values dnojs, jejs or jshljs.
            for (const documents::LineColumn &c : t.lineColumns)
                if (!calculatedColumns.contains(c.column.toLower()))
                    QVERIFY2(lines.contains(c.column.toLower()), qPrintable(t.key + u" line: "_s + c.column));
            // A party record, when set, must name a key column that its own table declares.
            if (!t.partyRecord.table.isEmpty())
                QVERIFY(declaredColumns(t.partyRecord.table).contains(t.partyRecord.keyColumn.toLower()));
            // sheetLinkColumn is not lower-cased before this lookup, while the set holds
            // lower-case names, so the setting must already be in lower case to pass.
            if (!t.sheetLinkColumn.isEmpty())
                QVERIFY(declaredColumns(u"wwl_pdzy_top"_s).contains(t.sheetLinkColumn));
        }
    }

    // A new header row gets "N" for both flags from the database on every document table.
    void flagDefaults_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("type");
        // One row per engine and type, named by rowName from both, so a failure shows which engine
        // and which type broke.
        for (const QString &e : test::testEngines())
            for (const DocumentType &t : DocumentTypes::all())
                QTest::newRow(rowName(e, t.key.toLatin1().constData())) << e << t.key;
    }
    // Inserts only the key column, so zt and zf get whatever the table's defaults give. The
    // database is new for each row, so exactly one row must come back.
    void flagDefaults()
    {
        QFETCH(QString, engine);
        QFETCH(QString, type);
        test::TestHome home(engine);
        // The key comes from DocumentTypes::all() in the data function, and find is dereferenced
        // without a check.
        const DocumentType &t = *DocumentTypes::find(type);
        home.db().exec(u"INSERT INTO "_s + t.headerTable + u" ("_s + t.keyColumn + u") VALUES ('X1')"_s);
        const QList<QVariantList> rows = home.db().rows(u"SELECT zt, zf FROM "_s + t.headerTable);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), u"N"_s);
        QCOMPARE(rows[0][1].toString(), u"N"_s);
    }

    // The save checks of each type in their order, with the columns each one needs. Filling the
    // checks one by one moves the message to the next; emptying any single column of a check
    // brings its message back.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("type");
        // The data function builds each entry as a message and a list of columns; the test splits
        // it on the first bar, then splits the columns on commas.
        QTest::addColumn<QStringList>("checks"); // "message|column,column"
        // The number message starts with a space. tightNumber differs only by the missing space
        // before 不能为空, and each type expects exactly one of the two forms.
        const QString number = u" 单据编号 不能为空|jhbh"_s;
        const QString tightNumber = u" 单据编号不能为空|jhbh"_s;
        const QString warehouse = u"仓库名称 不能为空|ck,ckid"_s;
        const QString employee = u"经办人 不能为空|Jbr,ygid"_s;
        const QString currency = u"币别 不能为空|bbid,bbcnname"_s;
        const QString creator = u"制单人 不能为空|Zdr,user_name_bh"_s;
        const QString supplier = u"供应厂商 不能为空|GysName,gy_bh"_s;
        const QString customer = u"客户名称 不能为空|gy_name,gy_bh"_s;
        const QString processor = u"厂商名称 不能为空|gy_name,gy_bh"_s;
        // Every department check uses the columns bm_name and bm_bh; only the label in front of
        // the message changes.
        const auto dept = [](const QString &label) { return label + u" 不能为空|bm_name,bm_bh"_s; };
        // The checks that dzd and djd run after their number check; creator closes both lists.
        const QStringList adjustment{u"盘点单号 不能为空|pddh"_s, u"盘点人 不能为空|pdr"_s,
                                     u"调整原因 不能为空|dzyy"_s, creator};
        QTest::newRow("jhd") << u"jhd"_s
                             << QStringList{number, warehouse, supplier, employee, currency, creator};
        QTest::newRow("thd") << u"thd"_s
                             << QStringList{number, warehouse, supplier, employee, currency, creator};
        QTest::newRow("lld") << u"lld"_s
                             << QStringList{number, warehouse, dept(u"领料部门"_s), employee, creator};
        QTest::newRow("tld") << u"tld"_s
                             << QStringList{number, warehouse, dept(u"退料部门"_s), employee, creator};
        QTest::newRow("jcd") << u"jcd"_s
                             << QStringList{number, warehouse, dept(u"交仓部门"_s), employee, creator};
        QTest::newRow("jiechu") << u"jiechu"_s
                                << QStringList{number, warehouse, dept(u"部门"_s), employee, creator};
        QTest::newRow("hairu") << u"hairu"_s
                               << QStringList{number, warehouse, dept(u"部门"_s), employee, creator};
        QTest::newRow("cfd") << u"cfd"_s
                             << QStringList{tightNumber, warehouse, dept(u"部门"_s), employee, creator};
        QTest::newRow("chuku") << u"chuku"_s << QStringList{number, warehouse, processor, employee, creator};
        QTest::newRow("ruku") << u"ruku"_s << QStringList{number, warehouse, processor, employee, creator};
        QTest::newRow("xsd") << u"xsd"_s
                             << QStringList{number, warehouse, customer, currency, employee, creator};
        QTest::newRow("xsthd") << u"xsthd"_s << QStringList{number, warehouse, customer, employee, creator};
        QTest::newRow("dzd") << u"dzd"_s << QStringList{tightNumber} + adjustment;
        QTest::newRow("djd") << u"djd"_s << QStringList{number} + adjustment;
        // pdzy has its own columns: the number is pddh, pdr goes with ygid, and the creator column
        // is the lower-case zdr.
        QTest::newRow("pdzy") << u"pdzy"_s
                              << QStringList{u" 单据编号不能为空|pddh"_s, u"盘点人 不能为空|pdr,ygid"_s,
                                             u"制单人 不能为空|zdr,user_name_bh"_s};
    }
    void saveChecks()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, checks);
        // An empty in-memory document of the type; saveCheck looks only at its header and lines.
        Document d;
        d.type = DocumentTypes::find(type);
        QVERIFY(d.type);
        // Before a check's columns are filled, saveCheck must report that check, because every
        // earlier check is already satisfied. This proves the order of the checks.
        for (const QString &check : checks) {
            QCOMPARE(DocumentStore::saveCheck(d), check.section(u'|', 0, 0));
            // section(u'|', 1) keeps everything after the first bar, and split gives one entry per
            // column.
            for (const QString &column : check.section(u'|', 1).split(u','))
                d.header.set(column, u"1"_s);
        }
        // With every listed column set to "1", no message is left, so the type has no checks
        // beyond the listed ones.
        QCOMPARE(DocumentStore::saveCheck(d), QString());
        for (const QString &check : checks) {
            for (const QString &column : check.section(u'|', 1).split(u',')) {
                // A value of two spaces must count as empty. The message must belong to that check
                // even though every other check stays satisfied, which shows that each column on
                // its own is required.
                d.header.set(column, u"  "_s);
                QCOMPARE(DocumentStore::saveCheck(d), check.section(u'|', 0, 0));
                d.header.set(column, u"1"_s);
            }
        }
        // Quantities and prices are not checked beyond being numbers; a document may have no lines.
        const QString quantity = d.type->isSheet() ? u"pdshl"_s : u"shl"_s;
        // Sheet types keep the quantity in pdshl and the other types in shl.
        documents::DocumentLine l;
        // "12a" is not a number, so saveCheck must return some message; the test does not fix its
        // text.
        l.set(quantity, u"12a"_s);
        d.lines << l;
        QVERIFY(!DocumentStore::saveCheck(d).isEmpty());
        // An empty quantity passes, so only text that is not a number is refused.
        d.lines.first().set(quantity, QString());
        QCOMPARE(DocumentStore::saveCheck(d), QString());
    }

    // The status shown for a document's flags, and its colour.
    void status_data()
    {
        QTest::addColumn<QVariant>("zt");
        QTest::addColumn<QVariant>("zf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // Each row gives zt, then zf. A zf of Y gives the void text in red, whatever zt holds.
        QTest::newRow("void wins over audited")
            << QVariant(u"Y"_s) << QVariant(u"Y"_s) << u"已作废"_s << QColor(Qt::red);
        QTest::newRow("void, not audited")
            << QVariant(u"N"_s) << QVariant(u"Y"_s) << u"已作废"_s << QColor(Qt::red);
        // zt N with zf N is the not-audited case, shown in magenta.
        QTest::newRow("not audited") << QVariant(u"N"_s) << QVariant(u"N"_s) << u"未审核"_s
                                     << QColor(Qt::magenta);
        // The audited status has no colour: the expected QColor() is the invalid default colour.
        QTest::newRow("audited") << QVariant(u"Y"_s) << QVariant(u"N"_s) << u"已审核"_s << QColor();
        // A zt that is neither N nor empty reads as audited, even when zf was never loaded.
        QTest::newRow("any other audit mark") << QVariant(u"X"_s) << QVariant() << u"已审核"_s << QColor();
        // An empty zt gives no text even with zf N, so the text comes from zt alone.
        QTest::newRow("empty audit flag") << QVariant(u""_s) << QVariant(u"N"_s) << QString() << QColor();
        QTest::newRow("nothing loaded") << QVariant() << QVariant() << QString() << QColor();
    }
    void status()
    {
        QFETCH(QVariant, zt);
        QFETCH(QVariant, zf);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const DocumentStatus s = DocumentStatus::fromFlags(zt, zf);
        QCOMPARE(s.text(), text);
        QCOMPARE(s.colour(), colour);
    }

    // Amount, base-unit quantity and line number as the grid computes them.
    void calculatedValues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("position");
        QTest::addColumn<QVariant>("jejs");
        QTest::addColumn<QVariant>("jshljs");
        QTest::addColumn<int>("dnoJs");
        // dnoJs is the position plus one: position 0 gives 1, and position 3 gives 4.
        QTest::newRow("receipt, first line") << u"jhd"_s << 0 << QVariant(10.0) << QVariant(30.0) << 1;
        QTest::newRow("sale, fourth line") << u"xsd"_s << 3 << QVariant(10.0) << QVariant(30.0) << 4;
        // For dzd only the line number is computed. The amount and base quantity stay null
        // QVariants.
        QTest::newRow("adjustment: number only") << u"dzd"_s << 1 << QVariant() << QVariant() << 2;
    }
    void calculatedValues()
    {
        QFETCH(QString, type);
        QFETCH(int, position);
        QFETCH(QVariant, jejs);
        QFETCH(QVariant, jshljs);
        QFETCH(int, dnoJs);
        // With shl 2.5, jj given as the text "4" and Jshlh 12, the amount is 2.5 × 4 = 10 and the
        // base quantity is 2.5 × 12 = 30. Numbers and numeric text are both accepted.
        documents::Row line;
        line.set(u"shl"_s, 2.5);
        line.set(u"jj"_s, u"4"_s);
        line.set(u"Jshlh"_s, 12);
        const documents::CalculatedLine c = documents::calculate(*DocumentTypes::find(type), line, position);
        QCOMPARE(c.jejs, jejs);
        QCOMPARE(c.jshljs, jshljs);
        QCOMPARE(c.dnoJs, dnoJs);
    }

    // Goods of the consumables warehouse go only onto loans.
    void consumables()
    {
        // Keys are collected in the order DocumentTypes::all() gives them, so the comparison also
        // requires jiechu before hairu.
        QStringList accepting;
        for (const DocumentType &t : DocumentTypes::all())
            if (t.acceptsConsumables)
                accepting << t.key;
        QCOMPARE(accepting, (QStringList{u"jiechu"_s, u"hairu"_s}));
    }
};

// Creates the application object and runs every slot. The moc include supplies the Q_OBJECT code
// for a class defined in a .cpp file.
QTEST_MAIN(tst_DocumentTypes)
#include "tst_documenttypes.moc"
