#include "core/documents/DocumentTypes.h"
#include "database/DocumentKinds.h"
#include "database/FunctionList.h"
#include "database/SchemaDef.h"
#include "ui/app/MainMenu.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::DocumentType;
using documents::DocumentTypes;

namespace {

// Every warehouse document type as the user meets it: the window and its caption, the function
// code, the find dialog and the number prefix. The menu and the function list name a type by its
// window caption, except where menuName says otherwise: these are the only types whose menu entry
// reads differently from the window it opens.
struct Expected {
    const char *key;
    const char *windowClass;
    const char16_t *caption;
    const char16_t *menuName; // nullptr: the caption
    const char *code;
    const char *findDialog;
    const char *prefix;
};

const Expected expectedTypes[] = {
    {"jhd", "Twdj_jhd", u"采购进货单", nullptr, "4003", "Twfind1", "JH"},
    {"thd", "Twdj_thd", u"采购退货单", nullptr, "4004", "Twfind2", "TH"},
    {"lld", "Twdj_lld", u"部门领料单", nullptr, "3000", "Twfind3", "LL"},
    {"tld", "Twdj_tld", u"部门退料单", nullptr, "3001", "Twfind4", "TL"},
    {"jcd", "Twdj_jcd", u"产品交仓单", nullptr, "3002", "Twfind9", "JC"},
    {"jiechu", "Twdj_jiechu", u"货品借出单", nullptr, "3003", "Twfind5", "JJ"},
    {"hairu", "Twdj_hairu", u"货品还入单", nullptr, "3004", "Twfind6", "HH"},
    {"cfd", "Twdj_cfd", u"次品(废品)单(不计入库存量)", u"次品(废品)单", "3005", "Twfind10", "CF"},
    {"dzd", "Twdj_dzd", u"调增单", nullptr, "3007", "Twfind12", "DZ"},
    {"djd", "Twdj_djd", u"调减单", nullptr, "3008", "Twfind13", "DJ"},
    {"chuku", "Twdj_chuku", u"出库单", u"委外出库单", "3009", "Twfind14", "CH"},
    {"ruku", "Twdj_ruku", u"入库单", u"委外入库单", "3010", "Twfind15", "RK"},
    {"xsd", "Twdj_xsd", u"货品销售单", nullptr, "5003", "Twfind7", "XS"},
    {"xsthd", "Twdj_xsthd", u"销售退回单", nullptr, "5004", "Twfind8", "XT"},
    {"pdzy", "Tw_pdzy", u"货品资料盘点单录入", u"盘点作业", "3006", "Tw_fd_pd", "PD"},
};

constexpr int warehouseGroup = 3; // "仓库管理" of the function list

QSet<QString> declaredColumns(const char *table)
{
    QSet<QString> names;
    if (const db::TableDef *def = db::findTable(QString::fromLatin1(table)))
        for (const db::ColumnDef &column : def->columns)
            names.insert(QString::fromLatin1(column.name).toLower());
    return names;
}

} // namespace

class tst_TypeTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list above names every type of the type table and of the schema's document tables.
    void everyTypeListed()
    {
        QStringList listed, types, kinds;
        for (const Expected &e : expectedTypes)
            listed << QString::fromLatin1(e.key);
        for (const DocumentType &t : DocumentTypes::all())
            types << t.key;
        for (const db::DocumentKind &kind : db::documentKinds())
            kinds << QString::fromLatin1(kind.key);
        QCOMPARE(types, listed);
        QCOMPARE(kinds, listed);
    }

    // One type, one row through every place that names it: the type table, the schema's tables, the
    // main menu and the function list agree on code, window, tables and name.
    void tiedRowByRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("findDialog");
        QTest::addColumn<QString>("prefix");
        for (const Expected &e : expectedTypes)
            QTest::newRow(e.key) << QString::fromLatin1(e.key) << QString::fromLatin1(e.windowClass)
                                 << QString::fromUtf16(e.caption)
                                 << QString::fromUtf16(e.menuName ? e.menuName : e.caption)
                                 << QString::fromLatin1(e.code) << QString::fromLatin1(e.findDialog)
                                 << QString::fromLatin1(e.prefix);
    }
    void tiedRowByRow()
    {
        QFETCH(QString, key);
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        QFETCH(QString, menuName);
        QFETCH(QString, code);
        QFETCH(QString, findDialog);
        QFETCH(QString, prefix);

        // The type table.
        const DocumentType *t = DocumentTypes::find(key);
        QVERIFY(t);
        QCOMPARE(t->windowClass, windowClass);
        QCOMPARE(t->caption, caption);
        QCOMPARE(t->functionCode, code);
        QCOMPARE(t->find.className, findDialog);
        QCOMPARE(t->prefix, prefix);
        QCOMPARE(t->headerDataset(), u"QDJ"_s + code + u"T"_s);
        QCOMPARE(t->lineDataset(), u"QDJ"_s + code + u"M"_s);

        // The schema: its row of the document kinds, and the two tables built from it.
        const db::DocumentKind *kind = db::findDocumentKind(key);
        QVERIFY(kind);
        QCOMPARE(QString::fromLatin1(kind->functionCode), code);
        QCOMPARE(QString::fromUtf8(kind->menuName), menuName);
        QCOMPARE(QString::fromLatin1(kind->keyColumn), t->keyColumn);
        QCOMPARE(kind->party, t->party);
        QCOMPARE(kind->productionOrder, t->productionOrder);
        QCOMPARE(t->headerTable, u"wwl_"_s + key + u"_top"_s);
        QCOMPARE(t->lineTable, u"wwl_"_s + key + u"_main"_s);
        const QByteArray header = t->headerTable.toLatin1(), lines = t->lineTable.toLatin1();
        QVERIFY(declaredColumns(header).contains(t->keyColumn.toLower()));
        QVERIFY(declaredColumns(lines).contains(t->keyColumn.toLower()));
        QCOMPARE(declaredColumns(lines).contains(u"shchdanhao"_s), t->productionOrder);
        if (!t->isSheet()) {
            const db::TableDef *def = db::findTable(t->lineTable);
            const auto business = std::find_if(def->columns.begin(), def->columns.end(), [](const auto &c) {
                return qstricmp(c.name, "jhd_name") == 0;
            });
            QVERIFY(business != def->columns.end());
            QCOMPARE(QString::fromUtf8(business->defaultText), menuName);
        }

        // The main menu: one visible entry opens the window, under the type's code and its name.
        QList<const ui::MenuEntry *> opening, coded;
        for (const ui::MenuEntry &entry : ui::mainMenuEntries()) {
            if (entry.target == windowClass)
                opening << &entry;
            if (entry.codeText() == code)
                coded << &entry;
        }
        QCOMPARE(opening.size(), 1);
        QCOMPARE(coded, opening);
        QCOMPARE(opening.first()->kind, ui::MenuKind::Child);
        QCOMPARE(opening.first()->title(), menuName);
        QVERIFY(!opening.first()->hidden());
        QVERIFY(!opening.first()->disabled());

        // The function list of a new installation: the code once, in the warehouse group, named
        // as the menu names it.
        QList<const db::FunctionEntry *> functions;
        for (const db::FunctionEntry &f : db::functionEntries())
            if (f.code == code)
                functions << &f;
        QCOMPARE(functions.size(), 1);
        QCOMPARE(functions.first()->name, menuName);
        QCOMPARE(functions.first()->groupId, warehouseGroup);
        QVERIFY(!functions.first()->hidden);
    }

    // The rights tree finds a function by its name, so no two functions may share one.
    void functionNamesUnique()
    {
        QSet<QString> names, codes;
        for (const db::FunctionEntry &f : db::functionEntries()) {
            QVERIFY2(!names.contains(f.name), qPrintable(f.name));
            QVERIFY2(!codes.contains(f.code), qPrintable(f.code));
            names.insert(f.name);
            codes.insert(f.code);
        }
    }
};

QTEST_GUILESS_MAIN(tst_TypeTable)
#include "tst_typetable.moc"
