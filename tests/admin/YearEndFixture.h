#pragma once

// A small catalogue and documents of every type around one cut-off day, with the stock worked out
// here from the fixture itself, and a snapshot of what a carry-over may change.

#include "core/documents/DocumentTypes.h"
#include "core/reports/ReportDefinitions.h"
#include "database/Database.h"

#include <QDate>
#include <QMap>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace zivo::test::yearend {

inline const QDate cutOff{2024, 12, 31};
// Days the stock query is read at: the cut-off and days after it.
inline const QList<QDate> readDays{cutOff, {2025, 1, 12}, {2025, 3, 1}};

struct Item {
    QString code;
    QVariant startnu; // null: none in the catalogue
};
struct Doc {
    QString type;
    QString number;
    QDate date;
    QString zf;
    QList<std::pair<QString, double>> lines; // item, quantity
};

inline const QList<Item> items{
    {u"A"_s, 10.0}, {u"B"_s, 2.5}, {u"C"_s, 0.0}, {u"N"_s, QVariant()}, {u"Z"_s, QVariant()}};

// One document of each stock-moving type up to the cut-off (two on the day itself), a voided one,
// documents after it, and the two kinds that never move stock.
inline const QList<Doc> docs{
    {u"jhd"_s, u"J1"_s, {2024, 6, 1}, u"N"_s, {{u"A"_s, 20}, {u"B"_s, 3}, {u"N"_s, 7}}},
    {u"jhd"_s, u"J0"_s, {2024, 5, 1}, u"Y"_s, {{u"A"_s, 100}}},
    {u"thd"_s, u"T1"_s, {2024, 7, 1}, u"N"_s, {{u"A"_s, 2}}},
    {u"xsd"_s, u"X1"_s, cutOff, u"N"_s, {{u"A"_s, 5}, {u"N"_s, 2}, {u"A"_s, 0.5}}},
    {u"xsthd"_s, u"XT1"_s, {2024, 8, 1}, u"N"_s, {{u"B"_s, 1}}},
    {u"lld"_s, u"L1"_s, {2024, 9, 1}, u"N"_s, {{u"C"_s, 4}}},
    {u"tld"_s, u"TL1"_s, {2024, 9, 2}, u"N"_s, {{u"C"_s, 1}}},
    {u"jcd"_s, u"JC1"_s, {2024, 10, 1}, u"N"_s, {{u"A"_s, 6}}},
    {u"dzd"_s, u"DZ1"_s, {2024, 11, 1}, u"N"_s, {{u"B"_s, 2}}},
    {u"djd"_s, u"DJ1"_s, {2024, 11, 2}, u"N"_s, {{u"B"_s, 1}}},
    {u"chuku"_s, u"CH1"_s, {2024, 11, 3}, u"N"_s, {{u"A"_s, 1}}},
    {u"ruku"_s, u"RK1"_s, {2024, 11, 4}, u"N"_s, {{u"A"_s, 1.25}}},
    {u"jiechu"_s, u"JJ1"_s, {2024, 11, 5}, u"N"_s, {{u"C"_s, 2}}},
    {u"hairu"_s, u"HH1"_s, cutOff, u"N"_s, {{u"C"_s, 2}}},
    {u"jhd"_s, u"J2"_s, {2025, 1, 1}, u"N"_s, {{u"A"_s, 50}, {u"N"_s, 1}}},
    {u"xsd"_s, u"X2"_s, {2025, 2, 1}, u"N"_s, {{u"B"_s, 1}}},
    {u"hairu"_s, u"HH2"_s, {2025, 1, 15}, u"N"_s, {{u"C"_s, 3}}},
    {u"cfd"_s, u"CF1"_s, {2024, 6, 1}, u"N"_s, {{u"A"_s, 3}}},
    {u"pdzy"_s, u"P1"_s, {2024, 6, 1}, u"N"_s, {{u"A"_s, 9}}},
};

inline const documents::DocumentType &typeOf(const QString &key)
{
    const documents::DocumentType *type = documents::DocumentTypes::find(key);
    if (!type)
        qFatal("no type %s", qPrintable(key));
    return *type;
}

inline void fill(db::Database &db)
{
    db::Transaction t(db);
    for (const Item &item : items)
        db.exec(u"INSERT INTO wwl_main (bm, mcxh, startnu) VALUES (?, ?, ?)"_s,
                {item.code, item.code, item.startnu});
    for (const Doc &doc : docs) {
        const documents::DocumentType &type = typeOf(doc.type);
        db.exec(u"INSERT INTO "_s + type.headerTable + u" ("_s + type.keyColumn +
                    u", rq, zf) VALUES (?, ?, ?)"_s,
                {doc.number, doc.date, doc.zf});
        // A stocktaking sheet's lines hold the counted quantity.
        const QString quantityColumn = type.isSheet() ? u"pdshl"_s : u"shl"_s;
        for (const auto &[item, quantity] : doc.lines)
            db.exec(u"INSERT INTO "_s + type.lineTable + u" ("_s + type.keyColumn + u", bm, "_s +
                        quantityColumn + u") VALUES (?, ?, ?)"_s,
                    {doc.number, item, quantity});
    }
    t.commit();
}

// The stock of an item at a day worked out from the fixture, a missing opening quantity as 0.
inline double expectedStock(const QString &code, const QDate &day)
{
    double stock = 0;
    for (const Item &item : items)
        if (item.code == code)
            stock = item.startnu.toDouble();
    for (const Doc &doc : docs) {
        const int effect = typeOf(doc.type).stockEffect;
        if (effect == 0 || doc.zf == u"Y"_s || doc.date > day)
            continue;
        for (const auto &[item, quantity] : doc.lines)
            if (item == code)
                stock += effect * quantity;
    }
    return stock;
}

// The stock query's figures (7800) at a day, by item; null where it shows an empty stock.
inline QMap<QString, QVariant> stockQuery(db::Database &db, const QDate &day)
{
    const reports::ReportDefinition *report = reports::ReportDefinitions::findByCode(u"7800");
    reports::ReportValues values = report->defaults(day);
    values.cutOff = day;
    const auto columns = report->columnsFor(values.choice);
    int code = -1, stock = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field == u"bm"_s)
            code = i;
        if (columns.at(i).field == u"kushl"_s)
            stock = i;
    }
    QMap<QString, QVariant> result;
    for (const QVariantList &row : reports::ReportRun::rows(db, *report, values))
        result.insert(row.value(code).toString(), row.value(stock));
    return result;
}

// Everything a carry-over changes: the stock query at each read day (as text, so that both
// engines' number types compare), the opening quantities and the rows of every document table.
struct Snapshot {
    QMap<QString, QString> figures;
    bool operator==(const Snapshot &) const = default;
};

inline Snapshot snapshot(db::Database &db)
{
    Snapshot s;
    for (const QDate &day : readDays) {
        const auto stock = stockQuery(db, day);
        for (auto it = stock.begin(); it != stock.end(); ++it)
            s.figures.insert(u"7800 "_s + day.toString(Qt::ISODate) + u" "_s + it.key(),
                             it.value().isNull() ? u"null"_s
                                                 : QString::number(it.value().toDouble(), 'f', 6));
    }
    for (const QVariantList &row : db.rows(u"SELECT bm, startnu FROM wwl_main"_s))
        s.figures.insert(u"startnu "_s + row.at(0).toString(),
                         row.at(1).isNull() ? u"null"_s : QString::number(row.at(1).toDouble(), 'f', 6));
    for (const documents::DocumentType &type : documents::DocumentTypes::all())
        for (const QString &table : {type.headerTable, type.lineTable})
            s.figures.insert(table, db.scalar(u"SELECT COUNT(*) FROM "_s + table).toString());
    return s;
}

inline QString describe(const Snapshot &before, const Snapshot &after)
{
    QStringList differences;
    for (auto it = before.figures.begin(); it != before.figures.end(); ++it)
        if (after.figures.value(it.key()) != it.value())
            differences << it.key() + u": "_s + it.value() + u" -> "_s + after.figures.value(it.key());
    return differences.join(u"; "_s);
}

} // namespace zivo::test::yearend
