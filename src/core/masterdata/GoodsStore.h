#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

// One goods row as the add and edit windows show it: every value as text, numbers as typed, an
// empty text stored as null.
struct Goods {
    QString bm, bm2, mcxh, gg, hpsx;
    QString dw, hdw, cdw; // purchase unit, base units per purchase unit, base unit
    QString startnu;      // opening quantity
    QString ck, leibie, leibID, lb;
    QString inPrice, outPrice, price, depotUp, depotDown;
    QString tidai, shchgsh; // substitute goods code, manufacturer
    QString sbid, sbmc, sblv;
    QString userCode; // user_name_bh, the creator
    QString dtime;    // created, "yyyy-mm-dd"
    QString editTime; // last changed, "yyyy-mm-dd hh:mm:ss"
    QString bz;
    QString approval; // HPZTai

    bool operator==(const Goods &) const = default;
};

// The outcome of the tests a save runs, in the order the windows run them.
enum class GoodsCheck {
    Ok,
    NameEmpty,
    SizeEmpty,
    WarehouseEmpty,
    CategoryEmpty,
    ClassEmpty,
    PurchaseUnitEmpty,
    ConversionEmpty,
    BaseUnitEmpty,
    OpeningEmpty,
    BadNumber, // a quantity or price that is not a plain decimal; numberRefusal() says which
    CodeTaken,
    FeatureCodeTaken,
    NoCode,
    NotCreator, // someone else's goods, and the user is not the administrator
    Missing,    // the row is no longer there
    Refused,    // the user's rights of the catalogue refuse the add, edit or delete
};

// Which tests a save runs: the catalogue's add and edit windows, or those of the catalogue with
// approval, which ask no warehouse, category or class but an opening quantity.
enum class GoodsRules { Catalogue, Approval };

// Where an add, edit or delete is logged from: the window's name, when it was shown, the button.
struct GoodsLog {
    QString windowName;
    QString shownAt;
    QString action;
};

// The goods catalogue, wwl_main: reading, adding, changing and deleting goods with the tests, the
// numbering, the creator rule and the operation log of the catalogue windows. Every save is one
// transaction: its tests that read the table, the row and the log row together.
class GoodsStore
{
public:
    // "自动编号", shown in place of the code of goods not yet saved.
    static constexpr char16_t autoCode[] = u"自动编号";
    // The kinds and the classes the windows offer.
    static QStringList kinds();   // 原料, 物料, 半成品, 制成品, 商品
    static QStringList classes(); // A, B, C

    explicit GoodsStore(db::Database &db);

    // A new row as the add window starts it: prices and opening quantity 0, leibID 0, approved,
    // created on the login date by the current user, the code shown as "自动编号".
    static Goods fresh();
    // The average price after a change of the receipt or outgoing price: their mean when both are filled
    // in, else the price as it was.
    static QString averagePrice(const QString &inPrice, const QString &outPrice, const QString &price);
    // The function whose rights row decides add, edit and delete (ADP, EDP, DLP exactly "Y").
    static constexpr char16_t functionCode[] = u"2000";

    // The message a failed test shows (title "提示", information icon; Refused: the rights refusal,
    // error icon); empty for Ok, BadNumber, NotCreator and Missing, which the windows word themselves.
    static QString message(GoodsCheck check);
    // The message of the first quantity or price a save would write that DecimalInput refuses,
    // naming the field as the windows label it ("入库单价 必须是数字。"); empty when every one reads
    // or is empty. adding: the add window's save, which writes all of them; otherwise the edit
    // window's, where only the administrator writes the opening quantity.
    static QString numberRefusal(const Goods &goods, bool adding);
    // "没权力修改:编号为 …, 名称为 …, 规格为 …, 这条信息", and the question before it is done.
    // sizeText is the goods' 规格 (the gg column): its size, model or grade as the catalogue shows it.
    static QString refusal(const QString &operation, const QString &code, const QString &name,
                           const QString &sizeText);
    static QString editQuestion(const QString &code, const QString &name, const QString &sizeText);
    static QString deleteQuestion(const QString &code, const QString &name, const QString &sizeText);

    // The row of that code; nullopt when there is none. Throws DbError.
    std::optional<Goods> load(const QString &code);

    // Only the goods' creator (user_name_bh equal to the current user code) and the administrator may
    // change or delete them. False on a database error.
    bool mayChange(const QString &code);

    // The tests of the add window that need no database (the empty fields), in order.
    static GoodsCheck checkFields(const Goods &goods, GoodsRules rules);

    // Each save and delete first asks the user's rights row of the catalogue, as the catalogue's
    // buttons do: without its flag exactly "Y" it returns Refused and writes nothing. Adds and edits
    // refuse a quantity or price that does not read (BadNumber) after the empty fields, before
    // anything is stored.

    // Adds the goods: the add right, the tests, then the next goods code of the year, leibID 1 and
    // the approval state (approved in the catalogue; in the catalogue with approval unapproved while
    // approval is switched on), the row and the log, in one transaction. Should another computer take
    // the code meanwhile, the next free one is drawn. *code is the code given. Throws DbError when the
    // database fails.
    GoodsCheck add(const Goods &goods, GoodsRules rules, const GoodsLog &log, QString *code = nullptr);

    // Stores the edited goods over the row of originalCode: the edit right, the tests, the creator
    // rule, the feature code's uniqueness when it changed, leibID 1 when a category is set, EditTime
    // now, the row and the log, in one transaction. Code, opening quantity, creator and creation date
    // change only for the administrator. Throws DbError when the database fails.
    GoodsCheck update(const Goods &goods, const QString &originalCode, GoodsRules rules, const GoodsLog &log);

    // Deletes the goods after the delete right and the creator rule and logs it, in one
    // transaction. Documents that refer to the goods keep their lines. Throws DbError when the
    // database fails.
    GoodsCheck remove(const QString &code, const GoodsLog &log);

private:
    enum class Operation { Add, Edit, Delete };
    bool granted(Operation operation) const;

    db::Database &m_db;
};

} // namespace zivo::masterdata
