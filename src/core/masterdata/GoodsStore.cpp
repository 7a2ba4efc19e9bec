/*
 * Loads, checks, adds, edits and deletes rows of wwl_main through one field table. That table maps
 * each column to a Goods member, with its kind and who may write it. load() turns stored values
 * into texts with shown(), and add() and update() turn texts back with stored(). Each write first
 * checks the function code's right for that operation, then the fields and numbers. It then writes
 * the row and its log line in one transaction.
 */
#include "GoodsStore.h"

#include "GoodsApproval.h"
#include "core/common/Clock.h"
#include "core/common/DecimalInput.h"
#include "core/common/LoginContext.h"
#include "core/common/Lookups.h"
#include "core/common/Numbering.h"
#include "core/common/OperationLog.h"
#include "core/common/Rights.h"
#include "database/Database.h"

#include <QDate>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {

enum class Kind { Text, Number, Integer, Date };
// Bits tested with & on Field::scope; a field with neither bit is written by add() and by every
// edit.
enum Scope {
    Everyone = 0,
    AdminEdits = 1, // changed in the edit window only by the administrator
    AddOnly = 2,    // written when the row is added, never by the edit window
};

struct Field {
    const char16_t *column;
    // Pointer to the Goods text that the column is read into and written from.
    QString Goods::*member;
    Kind kind = Kind::Text;
    int scope = Everyone;
    const char16_t *caption = nullptr; // numbers: the label of the add and edit windows
};

// This order is the column order of the SELECT, INSERT and UPDATE, and load() reads values back by
// this position.
const Field fields[] = {
    {u"bm", &Goods::bm, Kind::Text, AdminEdits},
    {u"bm2", &Goods::bm2},
    {u"mcxh", &Goods::mcxh},
    {u"gg", &Goods::gg},
    {u"hpsx", &Goods::hpsx},
    {u"DW", &Goods::dw},
    {u"Hdw", &Goods::hdw, Kind::Number, Everyone, u"换算关系"},
    {u"CDW", &Goods::cdw},
    {u"startnu", &Goods::startnu, Kind::Number, AdminEdits, u"期初数量"},
    {u"ck", &Goods::ck},
    {u"leibie", &Goods::leibie},
    {u"leibID", &Goods::leibID, Kind::Integer},
    {u"lb", &Goods::lb},
    {u"InPrice", &Goods::inPrice, Kind::Number, Everyone, u"入库单价"},
    {u"OutPrice", &Goods::outPrice, Kind::Number, Everyone, u"出库单价"},
    {u"Price", &Goods::price, Kind::Number, Everyone, u"平均价"},
    {u"DepotUp", &Goods::depotUp, Kind::Number, Everyone, u"库存上限"},
    {u"DepotDown", &Goods::depotDown, Kind::Number, Everyone, u"库存下限"},
    {u"tidai", &Goods::tidai},
    {u"shchgsh", &Goods::shchgsh},
    {u"sbid", &Goods::sbid, Kind::Integer},
    {u"sbmc", &Goods::sbmc},
    {u"sblv", &Goods::sblv, Kind::Number, Everyone, u"税率(%)"},
    {u"user_name_bh", &Goods::userCode, Kind::Text, AdminEdits},
    {u"dtime", &Goods::dtime, Kind::Date, AdminEdits},
    {u"EditTime", &Goods::editTime},
    {u"bz", &Goods::bz},
    {u"HPZTai", &Goods::approval, Kind::Text, AddOnly},
};

const QString table = u"wwl_main"_s;

// Whether the edit window writes the field (as update() decides it).
bool editWrites(const Field &field, bool admin)
{
    // False for AddOnly fields, and for AdminEdits fields when the user is not an administrator,
    // so startnu is checked and written on an edit only by an administrator.
    return !(field.scope & AddOnly) && !((field.scope & AdminEdits) && !admin);
}

// The message of the first number a save would write that does not read (DecimalInput).
QString badNumber(const Goods &goods, bool adding, bool admin)
{
    for (const Field &field : fields) {
        // Adding checks every number field; an edit checks only the ones it will write.
        if (field.kind != Kind::Number || (!adding && !editWrites(field, admin)))
            continue;
        const QString refusal = DecimalInput::check(goods.*field.member, QString::fromUtf16(field.caption));
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

// The value a field is stored as: empty text as null, a number as DecimalInput reads it (a save
// refuses one that does not read before it stores anything), and a date that does not read as null.
QVariant stored(const Field &field, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    switch (field.kind) {
    case Kind::Text:
        // Text keeps its untrimmed value once it is not blank.
        return text;
    case Kind::Number:
        return DecimalInput::read(t).stored();
    case Kind::Integer: {
        // Text that is not a whole number is stored as null.
        const int number = QLocale::c().toInt(t, &ok);
        return ok ? QVariant(number) : QVariant();
    }
    case Kind::Date: {
        // Only the first ten characters are read, so a date followed by a time still stores its
        // day.
        const QDate date = QDate::fromString(t.left(10), u"yyyy-MM-dd");
        return date.isValid() ? QVariant(date) : QVariant();
    }
    }
    return QVariant();
}

QString shown(const Field &field, const QVariant &value)
{
    // A number is shown through db::valueText of its double; a value that does not convert falls
    // through to the plain text.
    if (field.kind == Kind::Number && !value.isNull()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return db::valueText(number);
    }
    if (field.kind == Kind::Date && !value.isNull())
        return db::valueText(value).left(10);
    return db::valueText(value);
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool codeTaken(db::Database &db, const QString &code)
{
    // The look-up answers "T" when the code exists, and any other answer counts as free.
    return lookups::goodsCodeTaken(db, code) == u"T"_s;
}

bool featureCodeTaken(db::Database &db, const QString &featureCode)
{
    return lookups::goodsFeatureCodeTaken(db, featureCode) == u"T"_s;
}

void writeLog(db::Database &db, const GoodsLog &log, const QString &code)
{
    OperationLog::write(db, log.windowName, log.shownAt, log.action, code);
}

} // namespace

QStringList GoodsStore::kinds()
{
    return {u"原料"_s, u"物料"_s, u"半成品"_s, u"制成品"_s, u"商品"_s};
}

QStringList GoodsStore::classes()
{
    return {u"A"_s, u"B"_s, u"C"_s};
}

GoodsStore::GoodsStore(db::Database &db) : m_db(db) {}

Goods GoodsStore::fresh()
{
    Goods goods;
    goods.bm = QString::fromUtf16(autoCode);
    // A new row starts with zero prices and zero opening quantity and as approved; add() sets
    // leibID and the approval again.
    goods.inPrice = goods.outPrice = goods.price = goods.startnu = u"0"_s;
    goods.leibID = u"0"_s;
    goods.approval = u"Y"_s;
    const QString loginDate = LoginContext::current().loginDate;
    // Uses the login date when there is one, else today.
    goods.dtime = loginDate.isEmpty() ? Clock::todayText() : loginDate;
    goods.userCode = LoginContext::current().userCode;
    return goods;
}

QString GoodsStore::averagePrice(const QString &inPrice, const QString &outPrice, const QString &price)
{
    const DecimalInput::Reading in = DecimalInput::read(inPrice);
    const DecimalInput::Reading out = DecimalInput::read(outPrice);
    // If either price does not read, the given price is returned: "10" and "20" give
    // DecimalInput::text(15), while "10" and "" give price.
    if (!in.isNumber() || !out.isNumber())
        return price;
    return DecimalInput::text((in.value + out.value) / 2);
}

QString GoodsStore::message(GoodsCheck check)
{
    switch (check) {
    case GoodsCheck::NameEmpty:
        return u"请填写货品名称,谢谢"_s;
    case GoodsCheck::SizeEmpty:
        return u"请填写货品规格,谢谢"_s;
    case GoodsCheck::WarehouseEmpty:
        return u"请选择货品存放仓,谢谢"_s;
    case GoodsCheck::CategoryEmpty:
        return u"请选择货品类别,谢谢"_s;
    case GoodsCheck::ClassEmpty:
        return u"请选择A/B/C类,谢谢"_s;
    case GoodsCheck::PurchaseUnitEmpty:
        return u"请填写采购单位,谢谢"_s;
    case GoodsCheck::ConversionEmpty:
        return u"请填写换算关系,谢谢"_s;
    case GoodsCheck::BaseUnitEmpty:
        return u"请填写基本单位,谢谢"_s;
    case GoodsCheck::OpeningEmpty:
        return u"期初库存量不能为空，至少要为0，谢谢"_s;
    case GoodsCheck::CodeTaken:
        return u"货品编码已重复,请重新输入,谢谢！"_s;
    case GoodsCheck::FeatureCodeTaken:
        return u"货品特性代码已重复,请重新输入,谢谢！"_s;
    case GoodsCheck::NoCode:
        return u"请填写货品编码,谢谢"_s;
    case GoodsCheck::Refused:
        return QString::fromUtf16(Rights::operationRefusal);
    // These results give an empty text; for BadNumber, numberRefusal() gives the text.
    case GoodsCheck::Ok:
    case GoodsCheck::BadNumber:
    case GoodsCheck::NotCreator:
    case GoodsCheck::Missing:
        break;
    }
    return {};
}

QString GoodsStore::numberRefusal(const Goods &goods, bool adding)
{
    return badNumber(goods, adding, Rights::isAdministrator());
}

QString GoodsStore::refusal(const QString &operation, const QString &code, const QString &name,
                            const QString &sizeText)
{
    return u"没权力"_s + operation + u":编号为 "_s + code + u", 名称为 "_s + name + u", 规格为 "_s +
           sizeText + u", 这条信息"_s;
}

QString GoodsStore::editQuestion(const QString &code, const QString &name, const QString &sizeText)
{
    return u"确认要修改"_s + code + u", 名称为 "_s + name + u", 规格为 "_s + sizeText + u", 这条信息吗？"_s;
}

QString GoodsStore::deleteQuestion(const QString &code, const QString &name, const QString &sizeText)
{
    return u"确认要删除"_s + code + u", 名称为 "_s + name + u", 规格为 "_s + sizeText +
           u", 这条信息吗？一旦删除将无法恢复。"_s;
}

std::optional<Goods> GoodsStore::load(const QString &code)
{
    QStringList columns;
    for (const Field &field : fields)
        columns << QString::fromUtf16(field.column);
    QSqlQuery q =
        m_db.query(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table + u" WHERE bm = ?"_s, {code});
    if (!q.next())
        return std::nullopt;
    Goods goods;
    int i = 0;
    for (const Field &field : fields)
        goods.*field.member = shown(field, q.value(i++));
    return goods;
}

bool GoodsStore::mayChange(const QString &code)
{
    if (Rights::isAdministrator())
        return true;
    // Other users may change only rows whose user_name_bh is their own user code.
    return lookups::madeByCurrentUserCode(m_db, table, u"user_name_bh"_s, u"bm"_s, code);
}

bool GoodsStore::granted(Operation operation) const
{
    // Rights of the goods function code; grantedY decides each of the three.
    const Rights::Operations ops = Rights::operations(m_db, QString::fromUtf16(functionCode));
    switch (operation) {
    case Operation::Add:
        return Rights::grantedY(ops.add);
    case Operation::Edit:
        return Rights::grantedY(ops.edit);
    case Operation::Delete:
        return Rights::grantedY(ops.remove);
    }
    return false;
}

GoodsCheck GoodsStore::checkFields(const Goods &goods, GoodsRules rules)
{
    // Catalogue rules also need warehouse, category and ABC class, while the other rules need the
    // opening quantity instead. The checks run in this order and the first blank field is the one
    // returned.
    const bool catalogue = rules == GoodsRules::Catalogue;
    if (blank(goods.mcxh))
        return GoodsCheck::NameEmpty;
    if (blank(goods.gg))
        return GoodsCheck::SizeEmpty;
    if (catalogue && blank(goods.ck))
        return GoodsCheck::WarehouseEmpty;
    if (catalogue && blank(goods.leibie))
        return GoodsCheck::CategoryEmpty;
    if (catalogue && blank(goods.lb))
        return GoodsCheck::ClassEmpty;
    if (blank(goods.dw))
        return GoodsCheck::PurchaseUnitEmpty;
    if (blank(goods.hdw))
        return GoodsCheck::ConversionEmpty;
    if (blank(goods.cdw))
        return GoodsCheck::BaseUnitEmpty;
    if (!catalogue && blank(goods.startnu))
        return GoodsCheck::OpeningEmpty;
    return GoodsCheck::Ok;
}

GoodsCheck GoodsStore::add(const Goods &given, GoodsRules rules, const GoodsLog &log, QString *code)
{
    if (!granted(Operation::Add))
        return GoodsCheck::Refused;
    const GoodsCheck check = checkFields(given, rules);
    if (check != GoodsCheck::Ok)
        return check;
    // Passing admin as false makes no difference here, because adding checks every number field.
    if (!badNumber(given, true, false).isEmpty())
        return GoodsCheck::BadNumber;

    Goods goods = given;
    // Every added row gets leibID 1. It is unapproved only under the approval rules while approval
    // is switched on. No edit time is stored.
    goods.leibID = u"1"_s;
    goods.approval = rules == GoodsRules::Approval && GoodsApproval::switchedOn() ? u"N"_s : u"Y"_s;
    goods.editTime.clear();

    QStringList columns;
    QStringList marks;
    for (const Field &field : fields) {
        columns << QString::fromUtf16(field.column);
        marks << u"?"_s;
    }
    const QString insert = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                           marks.join(u", "_s) + u")"_s;

    // A code drawn here can be taken by another computer before the row is written; the key then
    // refuses the row and the next free code is drawn.
    for (int attempt = 0;; ++attempt) {
        QString drawn;
        try {
            db::Transaction transaction(m_db);
            // A typed code that is already used refuses the row, but the stored code is always the
            // one Numbering draws.
            if (!blank(given.bm) && codeTaken(m_db, given.bm.trimmed()))
                return GoodsCheck::CodeTaken;
            if (!blank(goods.bm2) && featureCodeTaken(m_db, goods.bm2.trimmed()))
                return GoodsCheck::FeatureCodeTaken;
            drawn = Numbering::nextGoodsCode(m_db);
            if (drawn.isEmpty())
                return GoodsCheck::NoCode;
            goods.bm = drawn;
            // The feature code is stored trimmed, the same text that was checked above.
            goods.bm2 = goods.bm2.trimmed();
            QVariantList values;
            for (const Field &field : fields)
                values << stored(field, goods.*field.member);
            m_db.exec(insert, values);
            // Logged before the commit, so the log line and the row are kept or dropped together.
            writeLog(m_db, log, drawn);
            transaction.commit();
            if (code)
                *code = drawn;
            return GoodsCheck::Ok;
        } catch (const db::DbError &) {
            // Retried only when the error came after a code was drawn and that code now exists;
            // attempts 0 to 2 retry, so there are four tries in all before the error is thrown on.
            if (attempt < 3 && !drawn.isEmpty() && codeTaken(m_db, drawn))
                continue;
            throw;
        }
    }
}

GoodsCheck GoodsStore::update(const Goods &given, const QString &originalCode, GoodsRules rules,
                              const GoodsLog &log)
{
    if (!granted(Operation::Edit))
        return GoodsCheck::Refused;
    const GoodsCheck check = checkFields(given, rules);
    if (check != GoodsCheck::Ok)
        return check;
    const bool admin = Rights::isAdministrator();
    if (!badNumber(given, false, admin).isEmpty())
        return GoodsCheck::BadNumber;

    Goods goods = given;
    // Only an administrator's edit can change the code; other users keep the original, and bm is
    // also AdminEdits.
    goods.bm = admin ? given.bm.trimmed() : originalCode;
    goods.bm2 = given.bm2.trimmed();
    if (!blank(goods.leibie))
        goods.leibID = u"1"_s;
    // Every save stamps the edit time with now.
    goods.editTime = Clock::nowText();

    db::Transaction transaction(m_db);
    // If no row exists under originalCode, the edit ends here before any other check.
    QSqlQuery row = m_db.query(u"SELECT bm2 FROM "_s + table + u" WHERE bm = ?"_s, {originalCode});
    if (!row.next())
        return GoodsCheck::Missing;
    // The feature code stored before this edit.
    const QString before = db::valueText(row.value(0));
    // finish() frees the result before the next statements run.
    row.finish();
    if (!mayChange(originalCode))
        return GoodsCheck::NotCreator;
    // The feature code is checked only when it changed, so a row's own code never counts as taken.
    if (!goods.bm2.isEmpty() && goods.bm2 != before && featureCodeTaken(m_db, goods.bm2))
        return GoodsCheck::FeatureCodeTaken;
    if (goods.bm.isEmpty())
        return GoodsCheck::NoCode;
    // Likewise, only a changed code is checked against all goods.
    if (goods.bm != originalCode && codeTaken(m_db, goods.bm))
        return GoodsCheck::CodeTaken;

    QStringList sets;
    QVariantList values;
    for (const Field &field : fields) {
        // Follows the same rule as editWrites(): AddOnly columns (HPZTai) are never set here, and
        // AdminEdits columns only by an administrator.
        if ((field.scope & AddOnly) || ((field.scope & AdminEdits) && !admin))
            continue;
        sets << QString::fromUtf16(field.column) + u" = ?"_s;
        values << stored(field, goods.*field.member);
    }
    // The WHERE binds the original code, so an administrator's new code is written into bm of that
    // same row.
    values << originalCode;
    if (m_db.exec(u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE bm = ?"_s, values) == 0)
        return GoodsCheck::Missing;
    writeLog(m_db, log, goods.bm);
    transaction.commit();
    return GoodsCheck::Ok;
}

GoodsCheck GoodsStore::remove(const QString &code, const GoodsLog &log)
{
    if (!granted(Operation::Delete))
        return GoodsCheck::Refused;
    db::Transaction transaction(m_db);
    if (!mayChange(code))
        return lookups::goodsCodeTaken(m_db, code) == u"T"_s ? GoodsCheck::NotCreator : GoodsCheck::Missing;
    if (m_db.exec(u"DELETE FROM "_s + table + u" WHERE bm = ?"_s, {code}) == 0)
        return GoodsCheck::Missing;
    // Logged once the row is gone, in the same transaction: the log holds only what happened.
    writeLog(m_db, log, code);
    transaction.commit();
    return GoodsCheck::Ok;
}

} // namespace zivo::masterdata
