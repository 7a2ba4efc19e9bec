#pragma once

// The parts of the demo fill shared by its files: the generator's state and the one class that
// writes it all. Master data (DemoMasterData.cpp) is written first, then the documents of every
// day (DemoDocuments.cpp).

#include "DemoData.h"
#include "DemoWords.h"
#include "DemoWriter.h"
#include "core/common/Clock.h"
#include "core/documents/DocumentBatch.h"
#include "core/documents/DocumentTypes.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace zivo::app::demo {

using documents::Document;
using documents::DocumentType;
using documents::DocumentTypes;
using documents::PartyKind;

constexpr int maxGoods = 50000; // the goods code holds five digits per year
constexpr std::mt19937::result_type randomSeed = 20090601;

inline QStringList words(const char16_t *list)
{
    return QString::fromUtf16(list).split(u'|');
}

inline double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Cheap parts are priced to four decimals, as purchasing quotes them.
inline double roundPrice(double v)
{
    return v < 1.0 ? std::round(v * 10000.0) / 10000.0 : round2(v);
}

// How many documents of each type scale 1 writes over the two years, how long they are, and what
// goods they move (a mask of Kind). Quantities are fractions of the goods' usual lot.

struct TypePlan {
    const char16_t *key;
    int documents; // over the two years, at scale 1
    int maxLines;
    int goods;
    double qtyLo, qtyHi;
    enum Price { Receipt, Average, Outgoing } price;
};

class Random
{
public:
    Random() : m_gen(randomSeed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_gen); }
    bool chance(double p) { return real(0, 1) < p; }
    QString pick(const QStringList &list) { return list.at(between(0, int(list.size()) - 1)); }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }

private:
    std::mt19937 m_gen;
};

// Items in the order they came into being; available(day) counts those that exist on that day.
struct Pool {
    std::vector<int> items;
    std::vector<qint64> days;
    void add(int item, qint64 day)
    {
        items.push_back(item);
        days.push_back(day);
    }
    int available(qint64 day) const
    {
        return int(std::upper_bound(days.begin(), days.end(), day) - days.begin());
    }
};

struct Goods {
    QString code, name, sizeText; // sizeText: 规格, the gg column
    int category, warehouse, kind, lot;
    double inPrice, outPrice, price, startnu;
    qint64 day;
};

struct Partner {
    QString code, name;
    int currency, tax, payment, delivery;
    qint64 day;
};

struct Person {
    QString name;
    int id;
};

// A stocktaking difference waiting for its adjustment document.
struct Adjustment {
    qint64 day;
    bool up;
    QString sheet;
    Person counter;
    QList<QPair<int, double>> lines; // goods, quantity
};

struct TypeState {
    const DocumentType *type = nullptr;
    const TypePlan *plan = nullptr;
    // The documents waiting to be stored, as a window would save them; written every few thousand
    // lines.
    std::unique_ptr<documents::DocumentBatch> batch;
    qint64 headers = 0, lines = 0; // stored
    Pool pool;
    Pool byWarehouse[warehouseCount];
    std::vector<qint64> dates;
    size_t next = 0;
};

class Filler
{
public:
    Filler(db::Database &db, int scale, const DemoData::Progress &progress, int goodsLimit = 0)
        : m_db(db), m_scale(scale), m_goodsLimit(goodsLimit), m_progress(progress), m_today(Clock::today()),
          m_start(m_today.addYears(-2))
    {}

    DemoSummary run();

private:
    void report(int percent, const QString &step);
    void refuseFilledDatabase();
    QString stampOn(const QDate &date) { return date.toString(u"yyyy-MM-dd") + u' ' + randomTime(); }
    QString randomTime();
    QString personName() { return m_rng.pick(m_surnames) + m_rng.pick(m_givenNames); }
    // Hong Kong numbers have eight digits; mainland numbers an area code and eight digits.
    QString telephone(int city);
    void codeTables();
    void employees();

    // The day a master row was created: most before the first document, some along the way.
    qint64 creationDay();
    void partners();
    void goods();

    // ---- documents --------------------------------------------------------------------------

    QStringList headerColumns(const DocumentType &t) const;
    TypeState &state(const QString &key);
    void documents();
    // A new document of the type, its header and lines given as values in the order of their
    // columns; the number and the line numbers are the batch's to draw.
    static Document newDocument(const DocumentType &t, const QStringList &columns,
                                const QVariantList &header);
    static void addLine(Document &d, const QStringList &columns, const QVariantList &values);
    // Hands the document to its type's batch, and stores the batch once it holds enough lines.
    void store(TypeState &s, Document document);
    // Stores what the type's batch holds; the numbers, in the order the documents were added.
    QStringList write(TypeState &s);

    // Flags as a warehouse keeps them: a few documents void, older ones audited, recent ones often not yet.
    QPair<QString, QString> flags(const QDate &date);
    const Person &employee() { return m_employees.at(m_rng.between(0, int(m_employees.size()) - 1)); }

    const Partner *partner(const Pool &pool, qint64 day);
    void document(TypeState &s, const QDate &date);

    // ---- stocktaking ------------------------------------------------------------------------

    // The last working day of each quarter; two warehouses are counted each time.
    static bool isStocktakingDay(const QDate &date);
    void stocktaking(const QDate &date);
    void adjustment(const Adjustment &a);

    db::Database &m_db;
    const int m_scale;
    const int m_goodsLimit; // 0: as many goods as the scale gives
    const DemoData::Progress &m_progress;
    const QDate m_today, m_start;
    Random m_rng;
    Writer *m_w = nullptr;

    const QStringList m_surnames = words(surnames);
    const QStringList m_givenNames = words(givenNames);
    const QStringList m_roads = words(roads);
    const QStringList m_deliveryNames = words(deliveries);
    const std::vector<QStringList> m_categoryNames = categoryWords(&CategoryRow::names);
    const std::vector<QStringList> m_categorySizeA = categoryWords(&CategoryRow::sizeWordsA);
    const std::vector<QStringList> m_categorySizeB = categoryWords(&CategoryRow::sizeWordsB);
    static std::vector<QStringList> categoryWords(const char16_t *CategoryRow::*field);

    QList<Person> m_departments;
    QList<Person> m_employees;
    std::vector<Partner> m_partners;
    Pool m_suppliers, m_customers, m_processors;
    std::vector<Goods> m_goods;
    std::vector<double> m_stock;  // on hand, as the stock formula would compute it
    std::vector<double> m_loaned; // lent out and not yet returned
    std::set<int> m_onLoan;       // the goods with something lent out, in a fixed order
    std::vector<std::unique_ptr<TypeState>> m_types;
    QStringList m_lineColumns;       // of goods documents, in the order document() gives them
    QStringList m_adjustmentColumns; // of adjustment lines
    std::vector<Adjustment> m_adjustments;
};

} // namespace zivo::app::demo
