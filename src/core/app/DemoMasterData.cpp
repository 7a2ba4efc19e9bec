// Code tables, employees, customers and suppliers, goods: everything the documents refer to.

#include "DemoFiller.h"
#include "database/Database.h"
#include "database/Seed.h"

#include <QSet>
#include <QTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zivo::app::demo {

QString Filler::randomTime()
{
    // Hours are drawn from 8 to 18 inclusive, so every stamp falls between 08:00:00 and 18:59:59.
    return QTime(m_rng.between(8, 18), m_rng.between(0, 59), m_rng.between(0, 59)).toString(u"HH:mm:ss");
}

QString Filler::telephone(int city)
{
    // A Hong Kong number is the area, a dash and eight random digits. Any other city gets a first
    // digit from 2 to 8 and seven more, also eight digits in all but never starting with 0, 1 or
    // 9.
    const QString area = QString::fromUtf16(cities[city].area);
    if (city == hongKong)
        return area + u'-' + m_rng.digits(8);
    return area + u'-' + QString::number(m_rng.between(2, 8)) + m_rng.digits(7);
}

void Filler::codeTables()
{
    // This is ninety days before m_start. creationDay() reaches back at most sixty days, so the
    // code tables predate every partner and goods row.
    const QString created = m_start.addDays(-90).toString(u"yyyy-MM-dd");
    Table &huocang = m_w->table(u"Wwl_huocang"_s, {u"name1"_s});
    // Only this one row is guarded by an emptiness check; every other table below is written
    // without looking at what is already there.
    if (m_db.scalar(u"SELECT COUNT(*) FROM Wwl_huocang"_s).toLongLong() == 0)
        m_w->insert(huocang, {u"货品资料"_s});

    Table &dw = m_w->table(u"wwl_dw"_s, {u"dwid"_s, u"DW"_s});
    // Ids start at 1000 and rise by one per row. partners() and goods() refer to these rows as
    // 1000 plus an array index (fkid, shid, sbid, leibID), so the row order here must match the
    // order of units, taxes, payments, deliveries and categoryRows.
    int id = 1000;
    for (const QString &unit : words(units))
        m_w->insert(dw, {id++, unit});

    Table &tax = m_w->table(u"waShuiBie"_s, {u"sbid"_s, u"sbmc"_s, u"sblv"_s, u"sbbz"_s});
    id = 1000;
    for (const TaxRow &t : taxes)
        m_w->insert(tax, {id++, QString::fromUtf16(t.name), t.rate, QString::fromUtf16(t.remark)});

    Table &money = m_w->table(u"wabibiehehuilv"_s, {u"bbid"_s, u"bbcnname"_s, u"bbenname"_s, u"bbfuhao"_s,
                                                    u"bbrq"_s, u"bbys"_s, u"bbru"_s, u"bbchu"_s});
    id = 1000;
    for (const CurrencyRow &c : currencies)
        m_w->insert(money, {id++, QString::fromUtf16(c.cn), QString::fromUtf16(c.en),
                            QString::fromUtf16(c.symbol), created, c.preset, c.buy, c.sell});

    Table &pay = m_w->table(u"wahuokuanfk"_s, {u"fkid"_s, u"fkname"_s, u"fkday"_s, u"fktshu"_s, u"fkbz"_s});
    id = 1000;
    for (const PaymentRow &p : payments)
        m_w->insert(pay, {id++, QString::fromUtf16(p.name), p.day, p.days, QString::fromUtf16(p.text)});

    Table &delivery = m_w->table(u"wasonghuo"_s, {u"shid"_s, u"shbz"_s});
    id = 1000;
    for (const QString &d : words(deliveries))
        m_w->insert(delivery, {id++, d});

    Table &ck = m_w->table(u"wwl_ck"_s, {u"ckid"_s, u"ck"_s});
    // Warehouse ids are 1000 + i, but categories and goods record their warehouse by name, not by
    // id.
    for (int i = 0; i < warehouseCount; ++i)
        m_w->insert(ck, {1000 + i, QString::fromUtf16(warehouseNames[i])});

    Table &leibie = m_w->table(u"wwl_leibie"_s, {u"leibid"_s, u"leibie"_s, u"ck"_s});
    id = 1000;
    for (const CategoryRow &c : categoryRows)
        m_w->insert(leibie,
                    {id++, QString::fromUtf16(c.name), QString::fromUtf16(warehouseNames[c.warehouse])});

    Table &bm = m_w->table(u"wwl_bm"_s, {u"bmid"_s, u"bm"_s});
    id = 1000;
    // m_departments keeps each name paired with the id written for it.
    for (const QString &d : words(departments)) {
        m_departments.append({d, id});
        m_w->insert(bm, {id++, d});
    }
}

void Filler::employees()
{
    Table &yg = m_w->table(u"wwl_yuangong"_s, {u"ygid"_s, u"name"_s});
    // The count grows with scale up to 50. For example, scale 1 gives 24 employees and scale 50 or
    // more gives 220.
    const int count = 20 + 4 * std::min(m_scale, 50);
    QSet<QString> taken;
    while (m_employees.size() < count) {
        const QString name = personName();
        // A repeated name is drawn again. The loop ends only once count distinct surname and
        // given-name pairs exist, so the word lists must offer at least that many.
        if (taken.contains(name))
            continue;
        taken.insert(name);
        // Ids are 1000 plus the position in m_employees, so employee() can pick any entry and its
        // id stays consistent.
        m_employees.append({name, 1000 + int(m_employees.size())});
        m_w->insert(yg, {m_employees.back().id, name});
    }
}

qint64 Filler::creationDay()
{
    // Ninety percent of rows fall one to sixty days before m_start. The rest are spread evenly
    // from m_start through m_today, which makes them appear while documents are already running.
    if (m_rng.chance(0.9))
        return m_start.addDays(-m_rng.between(1, 60)).toJulianDay();
    return m_start.addDays(m_rng.between(0, int(m_start.daysTo(m_today)))).toJulianDay();
}

void Filler::partners()
{
    // n caps at 40. Scale 1 writes 24 suppliers, 6 processors, 18 customers and 4 partners that
    // are both, 52 in all; the last plan adds each partner to both pools.
    const int n = std::min(m_scale, 40);
    struct Plan {
        int count;
        const char16_t *kind;
        const char16_t *trades;
        Pool *pool1;
        Pool *pool2;
    } plans[] = {{24 * n, u"厂商", supplierTrades, &m_suppliers, nullptr},
                 {6 * n, u"厂商", processorTrades, &m_processors, nullptr},
                 {18 * n, u"客户", customerTrades, &m_customers, nullptr},
                 {4 * n, u"客户/厂商", supplierTrades, &m_suppliers, &m_customers}};
    struct Draft {
        Partner p;
        QVariantList row;
        int plan;
    };
    std::vector<Draft> drafts;
    QSet<QString> names;
    for (int pi = 0; pi < 4; ++pi) {
        const QStringList trades = words(plans[pi].trades);
        for (int i = 0; i < plans[pi].count; ++i) {
            // Twelve percent are placed in Hong Kong; the rest are drawn from the city indexes
            // below hongKong.
            const int ci = m_rng.chance(0.12) ? hongKong : m_rng.between(0, hongKong - 1);
            const CityRow &city = cities[ci];
            const BrandRow &brand = brands[m_rng.between(0, int(std::size(brands)) - 1)];
            const QString trade = m_rng.pick(trades);
            // Only the processor plan (pi == 1) may take the other suffix, and then half the time.
            const QString suffix = pi == 1 && m_rng.chance(0.5) ? u"厂"_s : u"有限公司"_s;
            const QString name =
                QString::fromUtf16(city.city) + QString::fromUtf16(brand.name) + trade + suffix;
            // A duplicate name decrements i so that the same slot is drawn again rather than
            // skipped.
            if (names.contains(name)) {
                --i;
                continue;
            }
            names.insert(name);
            Draft d;
            d.plan = pi;
            d.p.name = name;
            d.p.day = creationDay();
            // Hong Kong partners trade in Hkd 60% of the time and otherwise Usd. Elsewhere, 8% use
            // Usd and the rest Rmb.
            d.p.currency =
                ci == hongKong ? (m_rng.chance(0.6) ? Hkd : Usd) : (m_rng.chance(0.08) ? Usd : Rmb);
            // The tax index also selects the waShuiBie row (sbid 1000 + tax). Hong Kong always
            // uses index 3; elsewhere 80% use index 0 and the rest 1 or 2.
            d.p.tax = ci == hongKong ? 3 : (m_rng.chance(0.8) ? 0 : m_rng.between(1, 2));
            d.p.payment = m_rng.between(0, int(std::size(payments)) - 1);
            d.p.delivery = m_rng.between(0, int(m_deliveryNames.size()) - 1);
            const QString phone = telephone(ci);
            const QString fax = telephone(ci);
            // The same site string feeds both the URL and the e-mail, so the two agree; half of
            // them carry a number from 1 to 99.
            const QString site = QString::fromUtf16(brand.pinyin) +
                                 (m_rng.chance(0.5) ? QString() : QString::number(m_rng.between(1, 99)));
            const QString address = QString::fromUtf16(city.province) + QString::fromUtf16(city.city) +
                                    m_rng.pick(words(city.districts)) + m_rng.pick(m_roads) +
                                    QString::number(m_rng.between(1, 388)) + u"号"_s;
            const QString contact =
                m_rng.chance(0.3)
                    ? QString(m_rng.pick(m_surnames) + (m_rng.chance(0.5) ? u"先生"_s : u"小姐"_s))
                    : personName();
            // Values follow the column list of wwl_gys_main position by position. The empty first
            // entry is the code, filled in only after sorting.
            d.row = {QString(),
                     name,
                     QString::fromUtf16(plans[pi].kind),
                     contact,
                     phone,
                     m_rng.chance(0.3) ? QVariant(telephone(ci)) : QVariant(),
                     fax,
                     QVariant(),
                     QString(u"13"_s + m_rng.digits(9)),
                     address,
                     QString::fromUtf16(city.postal),
                     m_rng.chance(0.5) ? QVariant(u"www."_s + site + u".com"_s) : QVariant(),
                     QString(u"sales@"_s + site + u".com"_s),
                     1000 + d.p.payment,
                     QString::fromUtf16(payments[d.p.payment].text),
                     1000 + d.p.delivery,
                     m_deliveryNames.at(d.p.delivery),
                     1000 + d.p.tax,
                     QString::fromUtf16(taxes[d.p.tax].name),
                     taxes[d.p.tax].rate,
                     personName(),
                     QString(u"主营"_s + trade + u"，合作多年，交期稳定。"_s),
                     QVariant(),
                     QVariant(),
                     QVariant(),
                     QDate::fromJulianDay(d.p.day).toString(u"yyyy-MM-dd"),
                     QString::fromUtf16(db::adminCode),
                     QString::fromUtf16(db::adminName)};
            drafts.push_back(std::move(d));
        }
    }
    // Codes follow the order of creation: "GG" + yymm + a sequence per month.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft &a, const Draft &b) { return a.p.day < b.p.day; });
    // The order of these columns must match the order of the values in d.row.
    Table &gys = m_w->table(u"wwl_gys_main"_s,
                            {u"bm"_s,    u"mc"_s,    u"lb"_s,           u"lx"_s,       u"dh1"_s,   u"dh2"_s,
                             u"fax1"_s,  u"fax2"_s,  u"yd"_s,           u"adde"_s,     u"quhao"_s, u"URL"_s,
                             u"Email"_s, u"fkid"_s,  u"fkbz"_s,         u"shid"_s,     u"shbz"_s,  u"sbid"_s,
                             u"sbmc"_s,  u"sblv"_s,  u"Fren"_s,         u"bz1"_s,      u"D1"_s,    u"D2"_s,
                             u"bz"_s,    u"datet"_s, u"user_name_bh"_s, u"user_name"_s});
    QString month;
    int sequence = 0;
    for (Draft &d : drafts) {
        const QString yymm = QDate::fromJulianDay(d.p.day).toString(u"yyMM");
        // Drafts are sorted by day, so each month's partners are contiguous and its sequence runs
        // 1, 2, 3 and so on. For example, the third partner of a month gets GG, then yymm, then
        // 0003.
        sequence = yymm == month ? sequence + 1 : 1;
        month = yymm;
        d.p.code = u"GG"_s + yymm + QString::number(sequence).rightJustified(4, u'0');
        d.row[0] = d.p.code;
        m_w->insert(gys, d.row);
        // Pools store indexes into m_partners. Because they are added in ascending day order, each
        // pool's days stay sorted, as the upper_bound in Pool::available requires.
        const int index = int(m_partners.size());
        m_partners.push_back(d.p);
        plans[d.plan].pool1->add(index, d.p.day);
        if (plans[d.plan].pool2)
            plans[d.plan].pool2->add(index, d.p.day);
    }
}

void Filler::goods()
{
    // The count is the smallest of 200 × scale, maxGoods and a positive goodsLimit. For example,
    // scale 1 gives 200 goods, and scale 300 is capped at 50000.
    const int count = m_goodsLimit > 0 ? std::min({200 * m_scale, maxGoods, m_goodsLimit})
                                       : std::min(200 * m_scale, maxGoods);
    int totalWeight = 0;
    for (const CategoryRow &c : categoryRows)
        totalWeight += c.weight;
    std::vector<Goods> drafts;
    drafts.reserve(count);
    int model = 1000;
    for (int i = 0; i < count; ++i) {
        // This is a weighted draw: w is reduced by each category's weight until it fits. With
        // weights 3 and 5, w = 4 becomes 1 after the first category and lands in category 1.
        int w = m_rng.between(1, totalWeight), ci = 0;
        while (w > categoryRows[ci].weight)
            w -= categoryRows[ci++].weight;
        const CategoryRow &c = categoryRows[ci];
        Goods g;
        g.category = ci;
        g.warehouse = c.warehouse;
        g.kind = c.kind;
        // An entry is a name optionally followed by '#'-separated size texts. With none given, the
        // size comes from list A (or a running model number when A is empty), plus a word from B
        // if B has any.
        const QStringList entry = m_rng.pick(m_categoryNames[ci]).split(u'#');
        g.name = entry.first();
        if (entry.size() > 1) {
            g.sizeText = entry.at(m_rng.between(1, int(entry.size()) - 1));
        } else {
            // Made parts carry the company's model number; bought ones the maker's grade.
            g.sizeText = m_categorySizeA[ci].isEmpty() ? u"ZV-"_s + QString::number(model++)
                                                       : m_rng.pick(m_categorySizeA[ci]);
            if (!m_categorySizeB[ci].isEmpty())
                g.sizeText += u' ' + m_rng.pick(m_categorySizeB[ci]);
        }
        g.lot = m_rng.between(c.lotLo, c.lotHi);
        g.inPrice = roundPrice(m_rng.real(c.priceLo, c.priceHi));
        const bool sold = c.kind == Finished || c.kind == Merchandise;
        // Only finished goods and merchandise are marked up, by 15% to 60%. Everything else sells
        // at its purchase price, and price is the midpoint of the two.
        g.outPrice = sold ? roundPrice(g.inPrice * m_rng.real(1.15, 1.6)) : g.inPrice;
        g.price = roundPrice((g.inPrice + g.outPrice) / 2);
        g.day = creationDay();
        // Only goods created before m_start get opening stock, from zero to three lots. Goods
        // created later start at zero.
        g.startnu = g.day < m_start.toJulianDay() ? g.lot * m_rng.between(0, 3) : 0;
        drafts.push_back(g);
    }
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Goods &a, const Goods &b) { return a.day < b.day; });

    Table &main = m_w->table(
        u"wwl_main"_s,
        {u"bm"_s,           u"bm2"_s,         u"mcxh"_s,         u"gg"_s,    u"hpsx"_s,     u"HPZTai"_s,
         u"HPShenHeTime"_s, u"HPShenHeRen"_s, u"DW"_s,           u"Hdw"_s,   u"CDW"_s,      u"startnu"_s,
         u"ck"_s,           u"leibie"_s,      u"leibID"_s,       u"lb"_s,    u"InPrice"_s,  u"OutPrice"_s,
         u"Price"_s,        u"DepotUp"_s,     u"DepotDown"_s,    u"tidai"_s, u"shchgsh"_s,  u"sbid"_s,
         u"sbmc"_s,         u"sblv"_s,        u"user_name_bh"_s, u"dtime"_s, u"EditTime"_s, u"bz"_s});
    const QStringList kindNames{u"原料"_s, u"物料"_s, u"半成品"_s, u"制成品"_s, u"商品"_s, u"物料"_s};
    QString year;
    int sequence = 0;
    int feature = 0;
    for (Goods &g : drafts) {
        const CategoryRow &c = categoryRows[g.category];
        const QDate created = QDate::fromJulianDay(g.day);
        const QString yy = created.toString(u"yy");
        // The sequence restarts each year and is padded to five digits. For example, the twelfth
        // goods created in a year ends in 00012.
        sequence = yy == year ? sequence + 1 : 1;
        year = yy;
        g.code = u"HP"_s + yy + QString::number(sequence).rightJustified(5, u'0');
        // The index is the bit position of c.kind. For example, a kind of 8 gives index 3 into
        // kindNames.
        const int kindIndex = int(std::log2(double(c.kind)));
        const bool bought = c.kind == Raw || c.kind == Merchandise;
        QVariant maker;
        // A maker is named only for bought goods, half the time, taken from any supplier
        // regardless of that supplier's creation day.
        if (bought && m_rng.chance(0.5) && !m_suppliers.items.empty())
            maker = m_partners[m_suppliers.items[m_rng.between(0, int(m_suppliers.items.size()) - 1)]].name;
        const double value = g.inPrice * g.lot;
        // The class depends on the value of one lot. For example, a price of 12.5 with a lot of
        // 100 gives 1250, which is class B.
        const QString abc = value > 5000 ? u"A"_s : value > 800 ? u"B"_s : u"C"_s;
        const QString stamp = stampOn(created);
        // Values follow the wwl_main columns above. The upper stock limit is eight lots; the lower
        // is half a lot but at least 1.
        m_w->insert(main, {g.code,
                           m_rng.chance(0.3)
                               ? QVariant(u"TX"_s + QString::number(++feature).rightJustified(6, u'0'))
                               : QVariant(),
                           g.name,
                           g.sizeText,
                           kindNames.at(kindIndex),
                           u"Y"_s,
                           stamp,
                           QString::fromUtf16(db::adminName),
                           QString::fromUtf16(c.dw),
                           c.hdw,
                           QString::fromUtf16(c.cdw),
                           g.startnu,
                           QString::fromUtf16(warehouseNames[c.warehouse]),
                           QString::fromUtf16(c.name),
                           1000 + g.category,
                           abc,
                           g.inPrice,
                           g.outPrice,
                           g.price,
                           g.lot * 8,
                           std::max(1, g.lot / 2),
                           QVariant(),
                           maker,
                           1000,
                           QString::fromUtf16(taxes[0].name),
                           taxes[0].rate,
                           QString::fromUtf16(db::adminCode),
                           created.toString(u"yyyy-MM-dd"),
                           stamp,
                           m_rng.chance(0.05) ? QVariant(u"常用料"_s) : QVariant()});
        m_goods.push_back(g);
    }
    // m_stock and m_loaned are indexed like the sorted m_goods. Stock starts from each goods'
    // opening quantity, and nothing starts on loan.
    m_stock.resize(m_goods.size());
    m_loaned.assign(m_goods.size(), 0.0);
    for (size_t i = 0; i < m_goods.size(); ++i)
        m_stock[i] = m_goods[i].startnu;
}

std::vector<QStringList> Filler::categoryWords(const char16_t *CategoryRow::*field)
{
    std::vector<QStringList> result;
    for (const CategoryRow &c : categoryRows)
        result.push_back(*(c.*field) ? words(c.*field) : QStringList());
    return result;
}

} // namespace zivo::app::demo
