#pragma once

#include "core/documents/DocumentTypes.h"
#include "database/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>

// The documents the report tests list, of any one type:
//   A  2024-05-10, party P1, two lines: HP001 (2 at 3) and HPGONE (a goods item no longer in the
//      catalogue)
//   B  2024-05-12, party P1, voided, HP002
//   C  2024-05-15, party P1, its header's zf null, HP001
//   D  2024-05-31 (the last day asked for), party P2, HP002
//   E  2024-06-01 (after it), party P1, HP001
//   F  2024-04-30 (before the first day), party P1, HP001
// P1's code holds a quote. Headers with a currency carry the rate 2.
namespace zivo::test::reports {

using namespace Qt::StringLiterals;

inline const QDate periodFrom{2024, 5, 1};
inline const QDate periodTo{2024, 5, 31};
inline const QString partnerCode1 = u"GG'01"_s;
inline const QString partnerName1 = u"宏达'五金"_s;
inline const QString partnerCode2 = u"GG02"_s;
inline const int department1 = 1001;
inline const QString departmentName1 = u"装配部"_s;
inline const int department2 = 1002;
inline constexpr double rate = 2;

struct Line {
    QString goods;
    double quantity = 1;
    double price = 3;
};

inline void addGoods(db::Database &db)
{
    db.exec(u"INSERT INTO wwl_main (bm, bm2, mcxh) VALUES (?, ?, ?), (?, ?, ?)"_s,
            {u"HP001"_s, u"F001"_s, u"螺丝"_s, u"HP002"_s, u"F002"_s, u"螺母"_s});
}

// One document of the type: header and lines with the columns its tables have.
inline void addDocument(db::Database &db, const QString &typeKey, const QString &number, const QDate &rq,
                        const QVariant &zf, int party, const QList<Line> &lines)
{
    const documents::DocumentType *type = documents::DocumentTypes::find(typeKey);
    if (!type)
        throw std::logic_error("no such type");
    QStringList columns{type->keyColumn, u"rq"_s, u"zf"_s, u"zt"_s, type->creatorColumn()};
    QVariantList values{number, rq, zf, u"N"_s, u"张三"_s};
    if (!type->partyIdColumn.isEmpty()) {
        columns << type->partyIdColumn << type->partyNameColumn;
        if (type->party == documents::PartyKind::Department)
            values << (party == 1 ? department1 : department2)
                   << (party == 1 ? departmentName1 : u"仓务部"_s);
        else
            values << (party == 1 ? partnerCode1 : partnerCode2) << (party == 1 ? partnerName1 : u"其他"_s);
    }
    if (!type->rateColumn.isEmpty()) {
        columns << type->rateColumn;
        values << rate;
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    db.exec(u"INSERT INTO "_s + type->headerTable + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                marks.join(u", "_s) + u")"_s,
            values);

    const QStringList lineColumns = db.columnNames(type->lineTable);
    int no = 0;
    for (const Line &line : lines) {
        ++no;
        if (type->isSheet()) {
            db.exec(u"INSERT INTO "_s + type->lineTable +
                        u" (pddh, ck, bm, mcxh, kushl, pdshl, DNo) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {number, u"主仓"_s, line.goods, line.goods, line.quantity + 1, line.quantity, no});
        } else if (lineColumns.contains(u"jj"_s)) {
            db.exec(u"INSERT INTO "_s + type->lineTable +
                        u" (jhbh, bm, mcxh, shl, jj, DNo) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {number, line.goods, line.goods, line.quantity, line.price, no});
        } else {
            db.exec(u"INSERT INTO "_s + type->lineTable +
                        u" (jhbh, ck, bm, mcxh, shl, DNo) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {number, u"主仓"_s, line.goods, line.goods, line.quantity, no});
        }
    }
}

// The six documents above, numbered prefix + letter.
inline void fill(db::Database &db, const QString &typeKey, const QString &prefix)
{
    db::Transaction t(db);
    addGoods(db);
    addDocument(db, typeKey, prefix + u"A"_s, {2024, 5, 10}, u"N"_s, 1, {{u"HP001"_s, 2, 3}, {u"HPGONE"_s}});
    addDocument(db, typeKey, prefix + u"B"_s, {2024, 5, 12}, u"Y"_s, 1, {{u"HP002"_s}});
    addDocument(db, typeKey, prefix + u"C"_s, {2024, 5, 15}, QVariant(), 1, {{u"HP001"_s}});
    addDocument(db, typeKey, prefix + u"D"_s, periodTo, u"N"_s, 2, {{u"HP002"_s}});
    addDocument(db, typeKey, prefix + u"E"_s, {2024, 6, 1}, u"N"_s, 1, {{u"HP001"_s}});
    addDocument(db, typeKey, prefix + u"F"_s, {2024, 4, 30}, u"N"_s, 1, {{u"HP001"_s}});
    t.commit();
}

// Every type's six documents over one catalogue (numbered by the type's key in capitals, then the
// letter), goods with a warehouse, category, opening quantity, price and stock limits, two
// warehouses, the two partners and the two departments by name: a database on which every report
// shows something.
inline void fillAll(db::Database &db)
{
    db::Transaction t(db);
    addGoods(db);
    db.exec(u"UPDATE wwl_main SET ck = ?, leibie = ?, startnu = ?, price = ?, depotup = ?, depotdown = ? "
            u"WHERE bm = ?"_s,
            {u"主仓"_s, u"五金"_s, 10, 1.5, 20, 5, u"HP001"_s});
    db.exec(u"UPDATE wwl_main SET hpsx = ?, dw = ? WHERE bm = ?"_s, {u"制成品"_s, u"个"_s, u"HP001"_s});
    db.exec(u"UPDATE wwl_main SET ck = ?, leibie = ?, startnu = ?, price = ?, depotup = ?, depotdown = ? "
            u"WHERE bm = ?"_s,
            {u"原料'仓"_s, u"塑胶"_s, QVariant(), 2, 0, 3, u"HP002"_s});
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?), (?, ?)"_s, {901, u"主仓"_s, 902, u"原料'仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?), (?, ?, ?)"_s,
            {901, u"五金"_s, u"主仓"_s, 902, u"塑胶"_s, u"原料'仓"_s});
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc) VALUES (?, ?), (?, ?)"_s,
            {partnerCode1, partnerName1, partnerCode2, u"其他"_s});
    db.exec(u"INSERT INTO wwl_bm (bmid, bm) VALUES (?, ?), (?, ?)"_s,
            {department1, departmentName1, department2, u"仓务部"_s});
    for (const documents::DocumentType &type : documents::DocumentTypes::all()) {
        const QString prefix = type.key.toUpper();
        addDocument(db, type.key, prefix + u"A"_s, {2024, 5, 10}, u"N"_s, 1,
                    {{u"HP001"_s, 2, 3}, {u"HPGONE"_s}});
        addDocument(db, type.key, prefix + u"B"_s, {2024, 5, 12}, u"Y"_s, 1, {{u"HP002"_s}});
        addDocument(db, type.key, prefix + u"C"_s, {2024, 5, 15}, QVariant(), 1, {{u"HP001"_s}});
        addDocument(db, type.key, prefix + u"D"_s, periodTo, u"N"_s, 2, {{u"HP002"_s, 4, 2.5}});
        addDocument(db, type.key, prefix + u"E"_s, {2024, 6, 1}, u"N"_s, 1, {{u"HP001"_s}});
        addDocument(db, type.key, prefix + u"F"_s, {2024, 4, 30}, u"N"_s, 1, {{u"HP001"_s, 3, 4}});
    }
    t.commit();
}

} // namespace zivo::test::reports
