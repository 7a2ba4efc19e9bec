// The documents of every type, day by day over the two years, and the quarterly stocktaking with
// its adjustments.

#include "DemoFiller.h"
#include "database/Database.h"
#include "database/SchemaDef.h"
#include "database/Seed.h"

#include <QTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zivo::app::demo {

namespace {

// The plan of every document type the demo writes, in the order they are set up.
const TypePlan typePlans[] = {
    {u"jhd", 200, 10, Raw | Material | Merchandise, 0.5, 2.5, TypePlan::Receipt},
    {u"thd", 20, 3, Raw | Material | Merchandise, 0.05, 0.3, TypePlan::Receipt},
    {u"lld", 230, 10, Raw | Material | Semi, 0.2, 1.2, TypePlan::Average},
    {u"tld", 30, 3, Raw | Material | Semi, 0.02, 0.2, TypePlan::Average},
    {u"jcd", 160, 6, Semi | Finished, 1.0, 3.0, TypePlan::Average},
    {u"jiechu", 30, 3, Raw | Material | Semi | Finished | Merchandise | Consumable, 0.02, 0.2,
     TypePlan::Average},
    {u"hairu", 25, 3, 0, 0, 0, TypePlan::Average},
    {u"cfd", 25, 3, Raw | Material | Semi | Finished, 0.01, 0.1, TypePlan::Average},
    {u"chuku", 40, 4, Raw | Semi, 0.2, 1.0, TypePlan::Average},
    {u"ruku", 40, 4, Semi | Finished, 0.2, 1.0, TypePlan::Receipt},
    {u"xsd", 220, 12, Finished | Merchandise, 0.2, 1.0, TypePlan::Outgoing},
    {u"xsthd", 20, 3, Finished | Merchandise, 0.01, 0.1, TypePlan::Outgoing},
};

} // namespace

// The order here must match the value lists built in document() and adjustment(): the eight common
// columns, then (except for stocktaking sheets) the warehouse and handler columns, then the
// party's own. A supplier document, for example, has 8 + 5 + 14 = 27 columns; an adjustment, of
// the stocktaking kind, has 8 + 4 = 12.
QStringList Filler::headerColumns(const DocumentType &t) const
{
    QStringList c{u"jhbh"_s, u"rq"_s, u"JianDanRQ"_s, u"Zdr"_s, u"user_name_bh"_s, u"bz"_s, u"zt"_s, u"zf"_s};
    if (t.party != PartyKind::StocktakingSheet)
        c << u"yqdh"_s << u"ck"_s << u"ckid"_s << u"Jbr"_s << u"ygid"_s;
    switch (t.party) {
    case PartyKind::Supplier:
        c << u"GysName"_s << u"gy_bh"_s << u"bbid"_s << u"bbcnname"_s << u"bbru"_s << u"sbid"_s << u"sbmc"_s
          << u"sblv"_s << u"fkid"_s << u"fkbz"_s << u"shid"_s << u"shbz"_s << u"HKPONO"_s << u"DinJin"_s;
        break;
    case PartyKind::Customer:
        c << u"gy_name"_s << u"gy_bh"_s << u"cshang_dh"_s << u"bbid"_s << u"bbcnname"_s << u"bbchu"_s
          << u"sbid"_s << u"sbmc"_s << u"sblv"_s << u"fkid"_s << u"fkbz"_s << u"shid"_s << u"shbz"_s
          << u"DinJin"_s;
        break;
    case PartyKind::Department:
        c << u"bm_name"_s << u"bm_bh"_s;
        break;
    case PartyKind::Processor:
        c << u"gy_name"_s << u"gy_bh"_s << u"cshang_dh"_s;
        break;
    case PartyKind::StocktakingSheet:
        c << u"pddh"_s << u"pdr"_s << u"ygid"_s << u"dzyy"_s;
        break;
    case PartyKind::None:
        break;
    }
    return c;
}

TypeState &Filler::state(const QString &key)
{
    // Linear search by type key over the states that documents() set up; it needs m_types to be
    // filled already.
    return *std::find_if(m_types.begin(), m_types.end(), [&](const auto &s) {
                return s->type->key == key;
            })->get();
}

// The documents are written by walking the days in calendar order. On each day it writes the
// adjustments due that day, then each type's documents in type-table order, then a quarter-end
// stocktaking. This lets m_stock follow the same order as the dates. The batches still partly
// filled at the end are written last.
void Filler::documents()
{
    // Lines hold their columns by lower-case names; given so, they are not lowered line by line.
    m_lineColumns = {u"jhbh"_s,  u"bm"_s, u"mcxh"_s, u"gg"_s, u"dw"_s, u"shl"_s,
                     u"jshlh"_s, u"jj"_s, u"je"_s,   u"bz"_s, u"dno"_s};
    m_adjustmentColumns = {u"jhbh"_s, u"ck"_s,  u"bm"_s, u"mcxh"_s, u"gg"_s,
                           u"dw"_s,   u"shl"_s, u"bz"_s, u"dno"_s};
    // In the order of the type table, so the summary reads like the menu.
    for (const DocumentType &t : DocumentTypes::all()) {
        auto s = std::make_unique<TypeState>();
        s->type = &t;
        s->batch = std::make_unique<documents::DocumentBatch>(m_db, t);
        for (const TypePlan &p : typePlans)
            if (t.key == QStringView(p.key))
                s->plan = &p;
        m_types.push_back(std::move(s));
    }
    // Every plan key must name a document type; otherwise the unmatched plan would simply never be
    // used, so this throws instead.
    for (const TypePlan &p : typePlans)
        if (!DocumentTypes::find(p.key))
            throw std::logic_error("demo plan without a document type: " +
                                   QString::fromUtf16(p.key).toStdString());

    // Julian day numbers let dates be drawn as plain integers.
    const qint64 first = m_start.toJulianDay(), last = m_today.toJulianDay();
    for (auto &s : m_types) {
        if (!s->plan)
            continue;
        // A good joins a type's pools only when its kind is in the plan's mask. hairu has mask 0,
        // so its pools stay empty, and document() takes its lines from the goods on loan instead.
        for (size_t g = 0; g < m_goods.size(); ++g)
            if (m_goods[g].kind & s->plan->goods) {
                s->pool.add(int(g), m_goods[g].day);
                s->byWarehouse[m_goods[g].warehouse].add(int(g), m_goods[g].day);
            }
        // Fewer documents are written on Sundays.
        const int n = s->plan->documents * m_scale;
        // n is the plan's count times the scale; jhd at scale 2, for example, draws 400 dates.
        for (int i = 0; i < n; ++i) {
            qint64 day = first + m_rng.between(0, int(last - first));
            // A day that falls on a Sunday is redrawn only once over the whole range, so Sundays
            // become rarer but still occur.
            if (QDate::fromJulianDay(day).dayOfWeek() == 7)
                day = first + m_rng.between(0, int(last - first));
            s->dates.push_back(day);
        }
        // Sorted, so the day loop can consume each type's dates with the running index s->next.
        std::sort(s->dates.begin(), s->dates.end());
    }

    QString month;
    for (qint64 day = first; day <= last; ++day) {
        const QDate date = QDate::fromJulianDay(day);
        if (date.toString(u"yyyy-MM") != month) {
            month = date.toString(u"yyyy-MM");
            // Progress runs from 10 to 99 and is reported once per month; halfway through the
            // range it reads 10 + 44 = 54. The max keeps the divisor at 1 or more when the start
            // is today.
            report(10 + int(89 * (day - first) / std::max<qint64>(1, last - first)), u"单据 "_s + month);
        }
        // An adjustment is erased once it is written, and i is not advanced then, because the next
        // element has moved into position i.
        for (size_t i = 0; i < m_adjustments.size();) {
            if (m_adjustments[i].day == day) {
                adjustment(m_adjustments[i]);
                m_adjustments.erase(m_adjustments.begin() + qsizetype(i));
            } else {
                ++i;
            }
        }
        for (auto &s : m_types)
            while (s->next < s->dates.size() && s->dates[s->next] == day) {
                ++s->next;
                document(*s, date);
            }
        if (isStocktakingDay(date))
            stocktaking(date);
    }
    for (auto &s : m_types)
        write(*s);
}

Document Filler::newDocument(const DocumentType &t, const QStringList &columns, const QVariantList &header)
{
    Document d;
    d.type = &t;
    // The key column is skipped, so the document number is not taken from the list; columns and
    // header are parallel lists.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i] != t.keyColumn)
            d.header.set(columns[i], header[i]);
    return d;
}

void Filler::addLine(Document &d, const QStringList &columns, const QVariantList &values)
{
    documents::DocumentLine line;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i] != d.type->keyColumn && columns[i] != u"dno")
            line.set(columns[i], values[i]);
    d.lines.append(line);
}

void Filler::store(TypeState &s, Document document)
{
    s.batch->add(std::move(document));
    // Once a type's batch reaches Writer::rowsPerTransaction lines, it is written out, so each
    // transaction holds about that many lines.
    if (s.batch->lines() >= Writer::rowsPerTransaction)
        write(s);
}

QStringList Filler::write(TypeState &s)
{
    // The counts are read before the write and added to the type's totals. The returned numbers
    // are those the batch gave its documents.
    const int documents = s.batch->documents();
    const qint64 lines = s.batch->lines();
    const QStringList numbers = s.batch->write(documents::DocumentBatch::Statistics::Later);
    s.headers += documents;
    s.lines += lines;
    return numbers;
}

// Returns (zt, zf). 2% of documents are voided and unaudited. Of the rest, documents older than 15
// days are audited with chance 0.97, and later ones with 0.4; a document from 10 days ago gets "Y"
// 40% of the time.
QPair<QString, QString> Filler::flags(const QDate &date)
{
    if (m_rng.chance(0.02))
        return {u"N"_s, u"Y"_s};
    const bool recent = date.daysTo(m_today) <= 15;
    return {m_rng.chance(recent ? 0.4 : 0.97) ? u"Y"_s : u"N"_s, u"N"_s};
}

const Partner *Filler::partner(const Pool &pool, qint64 day)
{
    // Draws among the first pool.available(day) items of the pool; returns nullptr when none are
    // available yet.
    const int n = pool.available(day);
    return n == 0 ? nullptr : &m_partners[pool.items[m_rng.between(0, n - 1)]];
}

void Filler::document(TypeState &s, const QDate &date)
{
    const DocumentType &t = *s.type;
    const TypePlan &plan = *s.plan;
    const qint64 day = date.toJulianDay();
    const bool loanReturn = t.key == u"hairu"_s;

    // The lines: goods of one warehouse, as a document is written per warehouse.
    QList<QPair<int, double>> lines;
    // The document may end up with fewer lines than wanted, because draws are limited and
    // duplicates are skipped.
    const int wanted = m_rng.between(1, plan.maxLines);
    auto contains = [&](int g) {
        return std::any_of(lines.begin(), lines.end(), [g](const auto &l) { return l.first == g; });
    };
    // A loan return gives back everything outstanding, or, with chance 0.4 when more than 1 is
    // out, half of it rounded up. Other types draw the good's lot times a random factor, rounded
    // and at least 1. Outflows are then capped at the whole units in stock; lot 50 at factor 0.3
    // gives 15, but stock 7.5 caps it at 7, and 0 means unusable.
    auto quantity = [&](int g) -> double {
        if (loanReturn)
            return m_loaned[g] > 1 && m_rng.chance(0.4) ? std::ceil(m_loaned[g] / 2) : m_loaned[g];
        double q = std::max(1.0, std::round(m_goods[g].lot * m_rng.real(plan.qtyLo, plan.qtyHi)));
        if (t.isOutflow())
            q = std::min(q, std::floor(m_stock[g]));
        return q;
    };
    // A loan return stays within the warehouse of one randomly drawn good on loan. Each of that
    // warehouse's loaned goods joins with chance 0.7 up to the wanted count. If none joins, the
    // first such good is taken.
    if (loanReturn) {
        const std::vector<int> out(m_onLoan.begin(), m_onLoan.end());
        if (out.empty())
            return;
        const int warehouse = m_goods[out[m_rng.between(0, int(out.size()) - 1)]].warehouse;
        for (int g : out)
            if (m_goods[g].warehouse == warehouse && lines.size() < wanted && m_rng.chance(0.7))
                lines.append({g, quantity(g)});
        if (lines.isEmpty())
            for (int g : out)
                if (m_goods[g].warehouse == warehouse) {
                    lines.append({g, quantity(g)});
                    break;
                }
    } else {
        const int n = s.pool.available(day);
        if (n == 0)
            return;
        int warehouse = -1;
        // Up to 20 draws look for a good with a usable quantity; its warehouse decides the whole
        // document. If all 20 fail, that date writes no document.
        for (int attempt = 0; attempt < 20 && warehouse < 0; ++attempt) {
            const int g = s.pool.items[m_rng.between(0, n - 1)];
            if (quantity(g) >= 1)
                warehouse = m_goods[g].warehouse;
        }
        if (warehouse < 0)
            return;
        const Pool &pool = s.byWarehouse[warehouse];
        // m is at least 1, since the good just found is in both pools from the same day on.
        const int m = pool.available(day);
        for (int attempt = 0; attempt < wanted * 4 && lines.size() < wanted; ++attempt) {
            const int g = pool.items[m_rng.between(0, m - 1)];
            if (contains(g))
                continue;
            const double q = quantity(g);
            if (q >= 1)
                lines.append({g, q});
        }
    }
    if (lines.isEmpty())
        return;
    // Supplier, customer and processor documents need a partner available on the day; without one,
    // no document is written.
    const Partner *p = nullptr;
    if (t.party == PartyKind::Supplier || t.party == PartyKind::Customer || t.party == PartyKind::Processor) {
        p = partner(t.party == PartyKind::Supplier   ? m_suppliers
                    : t.party == PartyKind::Customer ? m_customers
                                                     : m_processors,
                    day);
        if (!p)
            return;
    }

    const auto [zt, zf] = flags(date);
    const int warehouse = m_goods[lines.first().first].warehouse;
    const Person &handler = employee();
    // Values in headerColumns order. Index 0 is the number (left to the batch), and index 5 is bz,
    // filled later. The warehouse id is 1000 plus its index.
    QVariantList h{QVariant(),
                   date.toString(u"yyyy-MM-dd"),
                   stampOn(date),
                   QString::fromUtf16(db::adminName),
                   QString::fromUtf16(db::adminCode),
                   QVariant(),
                   zt,
                   zf,
                   m_rng.chance(0.35) ? QVariant(QString::number(m_rng.between(1000000, 9999999)))
                                      : QVariant(),
                   QString::fromUtf16(warehouseNames[warehouse]),
                   1000 + warehouse,
                   handler.name,
                   handler.id};
    const char16_t *remarks = departmentRemarks;
    double rate = 1;
    switch (t.party) {
    case PartyKind::Supplier:
    case PartyKind::Customer: {
        const bool customer = t.party == PartyKind::Customer;
        const CurrencyRow &c = currencies[p->currency];
        // Prices in the partner's currency are the RMB prices divided by this rate: the sell rate
        // for customers and the buy rate for suppliers.
        rate = customer ? c.sell : c.buy;
        remarks = customer ? customerRemarks : supplierRemarks;
        h << p->name << p->code;
        if (customer)
            h << (m_rng.chance(0.6) ? QVariant(u"PO-"_s + m_rng.digits(6)) : QVariant());
        h << 1000 + p->currency << QString::fromUtf16(c.cn) << rate << 1000 + p->tax
          << QString::fromUtf16(taxes[p->tax].name) << taxes[p->tax].rate << 1000 + p->payment
          << QString::fromUtf16(payments[p->payment].text) << 1000 + p->delivery
          << m_deliveryNames.at(p->delivery);
        if (!customer)
            h << (m_rng.chance(0.25) ? QVariant(u"PO"_s + date.toString(u"yyMM") + m_rng.digits(3))
                                     : QVariant());
        const bool deposit = (t.key == u"jhd"_s || t.key == u"xsd"_s) && m_rng.chance(0.08);
        h << (deposit ? QVariant(double(m_rng.between(5, 200) * 100)) : QVariant());
        break;
    }
    case PartyKind::Department: {
        // Loan and loan-return documents may name any department; the others name only one of the
        // first productionDepartments.
        const bool production = t.key != u"jiechu"_s && t.key != u"hairu"_s;
        const Person &d = m_departments.at(
            m_rng.between(0, production ? productionDepartments - 1 : int(m_departments.size()) - 1));
        h << d.name << d.id;
        break;
    }
    case PartyKind::Processor: {
        remarks = processorRemarks;
        h << p->name << p->code << (m_rng.chance(0.4) ? QVariant(u"WX"_s + m_rng.digits(6)) : QVariant());
        break;
    }
    case PartyKind::StocktakingSheet:
    case PartyKind::None:
        break;
    }
    // h[5] is the bz column: 12% of documents get a remark drawn from the party's word list.
    if (m_rng.chance(0.12))
        h[5] = m_rng.pick(words(remarks));
    Document d = newDocument(t, headerColumns(t), h);
    const QStringList lineColumns =
        t.productionOrder ? m_lineColumns + QStringList{u"shchdanhao"_s} : m_lineColumns;

    const bool counts = zf != u"Y"_s;
    for (const auto &[g, q] : lines) {
        const Goods &goods = m_goods[g];
        const CategoryRow &c = categoryRows[goods.category];
        // The unit price comes from the plan's price kind. Trading types vary it by up to 5%
        // either way. je is quantity times the converted price rounded to cents: 3 × 1.25 gives
        // 3.75.
        double rmb = plan.price == TypePlan::Receipt    ? goods.inPrice
                     : plan.price == TypePlan::Outgoing ? goods.outPrice
                                                        : goods.price;
        if (t.key == u"jhd"_s || t.key == u"thd"_s || t.key == u"xsd"_s || t.key == u"xsthd"_s)
            rmb *= m_rng.real(0.95, 1.05);
        const double jj = roundPrice(rmb / rate);
        QVariantList l{QVariant(),
                       goods.code,
                       goods.name,
                       goods.sizeText,
                       QString::fromUtf16(c.dw),
                       q,
                       c.hdw,
                       jj,
                       round2(q * jj),
                       m_rng.chance(0.04) ? QVariant(m_rng.pick(words(lineRemarks))) : QVariant(),
                       QVariant()};
        if (t.productionOrder)
            l << (m_rng.chance(t.key == u"jcd"_s ? 0.6 : 0.3)
                      ? QVariant(u"SC"_s + date.toString(u"yyMM") + m_rng.digits(3))
                      : QVariant());
        addLine(d, lineColumns, l);
        // A voided document keeps its lines but does not change the tracked stock or loans.
        if (!counts)
            continue;
        // stockEffect gives the sign. Loans add to the outstanding quantity, returns take from it
        // down to 0, and a good with nothing left leaves m_onLoan.
        m_stock[g] += t.stockEffect * q;
        if (t.key == u"jiechu"_s) {
            m_loaned[g] += q;
            m_onLoan.insert(g);
        } else if (loanReturn) {
            m_loaned[g] = std::max(0.0, m_loaned[g] - q);
            if (m_loaned[g] <= 0)
                m_onLoan.erase(g);
        }
    }
    store(s, std::move(d));
}

// Stocktaking happens on the last day of March, June, September and December; when that day is a
// Sunday, it moves to the Saturday before.
bool Filler::isStocktakingDay(const QDate &date)
{
    if (date.month() % 3 != 0)
        return false;
    QDate last(date.year(), date.month(), date.daysInMonth());
    if (last.dayOfWeek() == 7)
        last = last.addDays(-1);
    return date == last;
}

void Filler::stocktaking(const QDate &date)
{
    TypeState &sheetType = state(u"pdzy"_s);
    // quarter grows by one each quarter (month / 3 gives 1 to 4), so each count moves on by two
    // warehouses.
    const int quarter = date.year() * 4 + date.month() / 3;
    for (int k = 0; k < 2; ++k) {
        // Consumables are handed out as used and never counted.
        const int warehouse = (quarter * 2 + k) % consumablesWarehouse;
        const QString ck = QString::fromUtf16(warehouseNames[warehouse]);
        const qint64 day = date.toJulianDay();
        std::vector<int> counted;
        for (size_t g = 0; g < m_goods.size(); ++g)
            if (m_goods[g].warehouse == warehouse && m_goods[g].day <= day)
                counted.push_back(int(g));
        if (counted.empty())
            continue;

        const Person &counter = employee();
        // Only sheets more than 10 days before today count as audited, and only those lead to
        // adjustments.
        const bool audited = date.daysTo(m_today) > 10;
        Document sheet;
        sheet.type = sheetType.type;
        const QStringList columns{u"rq"_s, u"JSDate"_s,    u"pdr"_s, u"ygid"_s, u"zdr"_s, u"user_name_bh"_s,
                                  u"bz"_s, u"JianDanRQ"_s, u"zt"_s,  u"zf"_s,   u"dzd"_s, u"djd"_s};
        const QVariantList header{
            date.toString(u"yyyy-MM-dd"),
            date.toString(u"yyyy-MM-dd"),
            counter.name,
            counter.id,
            QString::fromUtf16(db::adminName),
            QString::fromUtf16(db::adminCode),
            u"%1年第%2季度%3盘点"_s.arg(date.year()).arg((date.month() + 2) / 3).arg(ck),
            stampOn(date),
            audited ? u"Y"_s : u"N"_s,
            u"N"_s,
            u" "_s,
            u" "_s};
        for (qsizetype i = 0; i < columns.size(); ++i)
            sheet.header.set(columns[i], header[i]);
        // up collects surpluses and down collects shortages, each against the same counter and,
        // once written, the same sheet number.
        Adjustment up{0, true, {}, counter, {}}, down{0, false, {}, counter, {}};
        for (int g : counted) {
            const Goods &goods = m_goods[g];
            const double book = std::max(0.0, m_stock[g]);
            double found = book;
            // 12% of goods are found off by 1 to lot / 20 units (at least 1). When the book
            // quantity is below that difference, the difference is always a surplus, so found
            // never goes negative: book 3 with difference 4 gives 7.
            if (m_rng.chance(0.12)) {
                const double diff = m_rng.between(1, std::max(1, goods.lot / 20));
                found = m_rng.chance(0.5) || book < diff ? book + diff : book - diff;
            }
            if (found > book)
                up.lines.append({g, found - book});
            else if (found < book)
                down.lines.append({g, book - found});
            documents::DocumentLine line;
            line.set(u"ck"_s, ck);
            line.set(u"bm"_s, goods.code);
            line.set(u"mcxh"_s, goods.name);
            line.set(u"gg"_s, goods.sizeText);
            line.set(u"dw"_s, QString::fromUtf16(categoryRows[goods.category].dw));
            line.set(u"kushl"_s, book);
            line.set(u"pdshl"_s, found);
            line.set(u"pdr"_s, counter.name);
            sheet.lines.append(line);
        }
        // The sheet is stored at once: its adjustments, stored days later, name it and record
        // themselves on it when audited.
        sheetType.batch->add(std::move(sheet));
        // The sheet type has no plan, so this batch holds only this sheet, and the first returned
        // number is its own.
        up.sheet = down.sheet = write(sheetType).constFirst();
        // Adjustments follow an audited sheet within a few days.
        if (!audited)
            continue;
        for (Adjustment *a : {&up, &down}) {
            if (a->lines.isEmpty())
                continue;
            // An adjustment falls 1 to 4 days after the count, but never later than today.
            a->day = std::min(day + m_rng.between(1, 4), m_today.toJulianDay());
            m_adjustments.push_back(*a);
        }
    }
}

void Filler::adjustment(const Adjustment &a)
{
    TypeState &s = state(a.up ? u"dzd"_s : u"djd"_s);
    const QDate date = QDate::fromJulianDay(a.day);
    // What went out since the count cannot be written off a second time.
    QList<QPair<int, double>> lines;
    for (const auto &[g, q] : a.lines) {
        // Surpluses are written as counted. A shortage is capped at the whole units now in stock:
        // 5 short with 3.6 in stock writes off 3.
        const double left = a.up ? q : std::min(q, std::floor(std::max(0.0, m_stock[g])));
        if (left > 0)
            lines.append({g, left});
    }
    if (lines.isEmpty())
        return;
    // Auditing an adjustment records it on its sheet; the batch does that for an audited one.
    const bool audited = date.daysTo(m_today) > 5 || m_rng.chance(0.5);
    Document d = newDocument(*s.type, headerColumns(*s.type),
                             {QVariant(), date.toString(u"yyyy-MM-dd"), stampOn(date),
                              QString::fromUtf16(db::adminName), QString::fromUtf16(db::adminCode),
                              QVariant(), audited ? u"Y"_s : u"N"_s, u"N"_s, a.sheet, a.counter.name,
                              a.counter.id, a.up ? u"盘盈"_s : u"盘亏"_s});
    for (const auto &[g, q] : lines) {
        const Goods &goods = m_goods[g];
        addLine(d, m_adjustmentColumns,
                {QVariant(), QString::fromUtf16(warehouseNames[goods.warehouse]), goods.code, goods.name,
                 goods.sizeText, QString::fromUtf16(categoryRows[goods.category].dw), q, QVariant(),
                 QVariant()});
        // Adjustments are never voided, so every line moves the tracked stock at once.
        m_stock[g] += s.type->stockEffect * q;
    }
    store(s, std::move(d));
}

} // namespace zivo::app::demo
