#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace zivo::documents {

// Who a document is made out to; each kind brings its own group of header columns.
enum class PartyKind {
    None,             // stocktaking sheets
    Supplier,         // wwl_gys_main: GysName / gy_bh, currency with rate bbru, tax, payment, delivery
    Customer,         // wwl_gys_main: gy_name / gy_bh, cshang_dh, currency with rate bbchu, tax, ...
    Department,       // wwl_bm: bm_name / bm_bh
    Processor,        // wwl_gys_main: gy_name / gy_bh, cshang_dh
    StocktakingSheet, // wwl_pdzy_top: pddh, pdr, ygid, dzyy
};

// One kind of warehouse document. Every window, find dialog, report and the stock formula reads its
// constants from here, so a new type is a new row of DocumentTypes::all().
struct DocumentType {
    QString key;          // "jhd"
    QString caption;      // "采购进货单"
    QString functionCode; // "4003": menu, rights, report layouts and BaoBiaoConfig.Ini section
    QString headerTable;  // "wwl_jhd_top"
    QString lineTable;    // "wwl_jhd_main"
    QString prefix;       // "JH": numbers are prefix + yymm + four-digit sequence
    QString keyColumn = QStringLiteral("jhbh");
    PartyKind party = PartyKind::None;
    int stockEffect = 0; // +1 adds its quantities to stock, -1 takes them off, 0 never counts

    bool isInflow() const { return stockEffect > 0; }
    bool isOutflow() const { return stockEffect < 0; }
};

class DocumentTypes
{
public:
    // Every type, in the order of the type table (the thirteen stock-moving types, the defective
    // goods document and the stocktaking sheet).
    static const std::vector<DocumentType> &all();

    // nullptr when there is no such type. Keys compare without regard to case.
    static const DocumentType *find(QStringView key);
    static const DocumentType *findByCode(QStringView functionCode);

    // The types whose lines the stock formula adds (jhd, xsthd, tld, jcd, dzd, ruku, hairu) and
    // subtracts (lld, thd, xsd, djd, chuku, jiechu), in the order of all().
    static QList<const DocumentType *> inflow();
    static QList<const DocumentType *> outflow();
};

} // namespace zivo::documents
