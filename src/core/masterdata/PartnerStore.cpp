/*
 * Reads and writes the partner table wwl_gys_main, whose rows are 客户/厂商. It builds the grid
 * queries of the list and the picker, starts a new partner, loads one by code, tests names, kinds
 * and the number field, and decides who may change a row. Partner holds values keyed by column
 * name, and storedValue turns them into what INSERT and UPDATE bind. Each add, update and remove
 * first asks the user's rights, then runs its tests, then writes the row and an operation log row
 * in one transaction that it commits last. Database errors come back as a Failed or Invalid Result
 * rather than as exceptions, except in the rights check of add.
 */
#include "PartnerStore.h"

#include "core/common/Clock.h"
#include "core/common/DecimalInput.h"
#include "core/common/LoginContext.h"
#include "core/common/Lookups.h"
#include "core/common/Numbering.h"
#include "core/common/OperationLog.h"
#include "core/common/Rights.h"
#include "core/gridtools/FilterCondition.h"
#include "database/Database.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

using gridtools::ColumnKind;
using gridtools::GridColumn;

namespace {

// Every query in this file reads or writes this one table.
const QString kTable = u"wwl_gys_main"_s;

// A new partner's code, drawn again when another computer stored the same code first.
constexpr int codeAttempts = 5;

// Columns whose value is a number; an empty text is stored as null.
bool isIntegerColumn(const QString &column)
{
    return column == u"fkid" || column == u"shid" || column == u"sbid";
}

// Turns a value into what is bound for its column. datet becomes a QDate, or null when it is
// neither a QDate nor "yyyy-MM-dd" text. fkid, shid and sbid become integers, so " 12 " gives 12
// and "1.5" gives null. sblv goes through DecimalInput. Any other empty text becomes null, so
// clearing a field clears the column.
QVariant storedValue(const QString &column, const QVariant &value)
{
    if (column == u"datet") {
        const QDate date = value.typeId() == QMetaType::QDate
                               ? value.toDate()
                               : QDate::fromString(db::valueText(value), u"yyyy-MM-dd");
        return date.isValid() ? QVariant(date) : QVariant();
    }
    const QString text = db::valueText(value);
    if (isIntegerColumn(column)) {
        bool ok = false;
        // Text that is not a whole number is stored as null without complaint.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    if (column == u"sblv") // refused values never get here (numberRefusal)
        return DecimalInput::readValue(value).stored();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The message of the first number that does not read, naming it as the windows do.
QString numberRefusal(const Partner &partner)
{
    // sblv is the only number tested. The result is empty when it reads, otherwise the refusal is
    // worded with PartnerStore::taxRateCaption.
    return DecimalInput::refusal(DecimalInput::readValue(partner.value(u"sblv"_s)),
                                 PartnerStore::taxRateCaption.toString());
}

// The code, name and contact that the confirmation and refusal messages show.
QString describe(const Partner &partner)
{
    return partner.code() + u", 名称为 "_s + partner.name() + u", 联系人为 "_s + partner.contact();
}

// The message and code default to empty, as most outcomes carry only one of them or neither.
PartnerStore::Result result(PartnerStore::Result::Status status, const QString &message = {},
                            const QString &code = {})
{
    return {status, message, code};
}

} // namespace

// ---- Partner

QString Partner::text(const QString &column) const
{
    return db::valueText(m_values.value(column));
}
QString Partner::code() const
{
    return text(u"bm"_s);
}
QString Partner::name() const
{
    return text(u"mc"_s);
}
QString Partner::kind() const
{
    return text(u"lb"_s);
}
QString Partner::contact() const
{
    return text(u"lx"_s);
}
QString Partner::creatorCode() const
{
    return text(u"user_name_bh"_s);
}

// ---- PartnerStore

QStringList PartnerStore::kinds()
{
    return {kindSupplier.toString(), kindCustomer.toString(), kindBoth.toString()};
}

// add binds values in this order and find reads result columns by index in this order, so the list
// is the single source of both.
const QStringList &PartnerStore::columns()
{
    static const QStringList names{
        u"bm"_s,   u"mc"_s,   u"lb"_s,   u"lx"_s,    u"dh1"_s,   u"dh2"_s,          u"fax1"_s,
        u"fax2"_s, u"yd"_s,   u"adde"_s, u"quhao"_s, u"URL"_s,   u"Email"_s,        u"fkid"_s,
        u"fkbz"_s, u"shid"_s, u"shbz"_s, u"sbid"_s,  u"sbmc"_s,  u"sblv"_s,         u"Fren"_s,
        u"bz1"_s,  u"D1"_s,   u"D2"_s,   u"bz"_s,    u"datet"_s, u"user_name_bh"_s, u"user_name"_s,
    };
    return names;
}

// Removes the code, the creation date and both creator columns, so update never rewrites who made
// the row or when. The lambda runs once and the result is kept.
const QStringList &PartnerStore::editableColumns()
{
    static const QStringList names = [] {
        QStringList all = columns();
        for (const QString &fixed : {u"bm"_s, u"datet"_s, u"user_name_bh"_s, u"user_name"_s})
            all.removeAll(fixed);
        return all;
    }();
    return names;
}

// The list grid's columns and captions. containsCondition also uses them to accept a search field.
const QList<GridColumn> &PartnerStore::listColumns()
{
    static const QList<GridColumn> list{
        {u"bm"_s, u"编号"_s},          {u"mc"_s, u"名称"_s},
        {u"lb"_s, u"类别"_s},          {u"lx"_s, u"联系人"_s},
        {u"dh1"_s, u"电话1"_s},        {u"fax1"_s, u"传真1"_s},
        {u"yd"_s, u"移动电话"_s},      {u"adde"_s, u"地址"_s},
        {u"quhao"_s, u"邮政区号"_s},   {u"URL"_s, u"网址"_s},
        {u"Email"_s, u"E-Mail"_s},     {u"dh2"_s, u"电话2"_s},
        {u"fax2"_s, u"传真2"_s},       {u"datet"_s, u"创建时间"_s, ColumnKind::Date},
        {u"user_name"_s, u"创建人"_s}, {u"user_name_bh"_s, u"代码"_s},
        {u"bz"_s, u"备 注"_s},
    };
    return list;
}

const QList<GridColumn> &PartnerStore::pickerColumns()
{
    static const QList<GridColumn> list{
        {u"bm"_s, u"编号"_s},   {u"mc"_s, u"名称"_s},
        {u"lb"_s, u"类别"_s},   {u"datet"_s, u"创建时间"_s, ColumnKind::Date},
        {u"dh1"_s, u"电话1"_s},
    };
    return list;
}

// Only a reference is kept, so the Database must outlive the store.
PartnerStore::PartnerStore(db::Database &db) : m_db(db) {}

namespace {

// "column contains text", read as a search: on the column as the grid shows it, so that a date is
// searched in its "yyyy-mm-dd" form on both engines. Nothing for an empty text. A text too long to
// search for, or a field that is not a column, is refused.
gridtools::SqlCondition containsCondition(const QList<GridColumn> &columns, const QString &field,
                                          const QString &text, db::Engine engine)
{
    using gridtools::FilterCondition;
    // A refused text is reported before the field is tested and before an empty text is let
    // through.
    if (const QString refusal = FilterCondition::textRefusal(text); !refusal.isEmpty())
        throw db::DbError(refusal);
    // Only fields of the grid's own columns reach the SQL; any other name throws.
    if (gridtools::columnIndex(columns, field) < 0)
        throw db::DbError(u"客户/厂商：没有这个查询字段 "_s + field);
    // An empty search text adds no condition, so every row is shown.
    if (text.isEmpty())
        return {};
    return FilterCondition::searchSql(columns, field, FilterCondition::Contains, text, engine).value();
}

} // namespace

gridtools::GridQuery PartnerStore::listQuery(const QString &field, const QString &text) const
{
    // Without a field the list shows every row, ordered by code.
    gridtools::GridQuery query{kTable, {}, {}, u"bm"_s, listColumns()};
    if (!field.isEmpty()) {
        const gridtools::SqlCondition condition =
            containsCondition(query.columns, field, text, m_db.engine());
        query.where = condition.sql;
        query.values = condition.values;
    }
    return query;
}

gridtools::GridQuery PartnerStore::pickerQuery(const PartnerFilter &filter) const
{
    gridtools::GridQuery query{kTable, {}, {}, u"bm DESC"_s, pickerColumns()};
    switch (filter.show) {
    case PartnerFilter::Show::All:
        break;
    case PartnerFilter::Show::Kind:
        query.where = u"lb = ?"_s;
        query.values = {filter.kind};
        break;
    case PartnerFilter::Show::Dates:
        // Both ends are inclusive; filter.from and filter.to are bound as given.
        query.where = u"datet >= ? AND datet <= ?"_s;
        query.values = {filter.from, filter.to};
        break;
    case PartnerFilter::Show::Search: {
        const gridtools::SqlCondition condition =
            containsCondition(query.columns, filter.field, filter.text, m_db.engine());
        query.where = condition.sql;
        query.values = condition.values;
        break;
    }
    }
    return query;
}

Partner PartnerStore::newPartner() const
{
    const LoginContext &login = LoginContext::current();
    // The creation date is the login date when it parses as "yyyy-MM-dd", and today otherwise.
    QDate created = QDate::fromString(login.loginDate, u"yyyy-MM-dd");
    if (!created.isValid())
        created = Clock::today();
    Partner partner;
    // The code shows autoCode until add stores the drawn code in its place.
    partner.set(u"bm"_s, autoCode.toString());
    partner.set(u"datet"_s, created);
    partner.set(u"user_name_bh"_s, login.userCode);
    partner.set(u"user_name"_s, login.userName);
    return partner;
}

std::optional<Partner> PartnerStore::find(const QString &code) const
{
    QSqlQuery q = m_db.query(
        u"SELECT "_s + columns().join(u", "_s) + u" FROM "_s + kTable + u" WHERE bm = ?"_s, {code});
    if (!q.next())
        return std::nullopt;
    Partner partner;
    for (int i = 0; i < columns().size(); ++i)
        partner.set(columns().at(i), q.value(i));
    return partner;
}

bool PartnerStore::nameTaken(const QString &name, const QString &exceptCode) const
{
    // With exceptCode the partner's own row is skipped, so an edit that keeps its name is not its
    // own duplicate. The name is matched exactly, so callers pass it trimmed.
    if (exceptCode.isEmpty())
        return m_db.query(u"SELECT bm FROM "_s + kTable + u" WHERE mc = ?"_s, {name}).next();
    return m_db.query(u"SELECT bm FROM "_s + kTable + u" WHERE mc = ? AND bm <> ?"_s, {name, exceptCode})
        .next();
}

// Tests in order and returns the first failure's message: the name, the kind, the name's
// uniqueness, then sblv. If both name and kind are empty, only nameMissing is shown. An empty
// result means the add may go on.
QString PartnerStore::addRefusal(const Partner &partner) const
{
    if (partner.name().trimmed().isEmpty())
        return nameMissing.toString();
    if (partner.kind().trimmed().isEmpty())
        return kindMissingOnAdd.toString();
    if (nameTaken(partner.name().trimmed()))
        return nameTakenMessage.toString();
    return numberRefusal(partner);
}

// Uniqueness is tested only when the trimmed name differs from rememberedName, and the partner's
// own code is excluded. An empty kind gets the edit window's message, not the add window's.
QString PartnerStore::editRefusal(const Partner &partner, const QString &rememberedName) const
{
    const QString name = partner.name().trimmed();
    if (name.isEmpty())
        return nameMissing.toString();
    if (partner.kind().trimmed().isEmpty())
        return kindMissingOnEdit.toString();
    if (name != rememberedName && nameTaken(name, partner.code()))
        return nameTakenMessage.toString();
    return numberRefusal(partner);
}

// The administrator may always change. A login with an empty user code may change nothing. Anyone
// else may change only when lookups finds their code in the row's user_name_bh.
bool PartnerStore::mayChange(const QString &code) const
{
    if (Rights::isAdministrator())
        return true;
    if (LoginContext::current().userCode.isEmpty())
        return false;
    return lookups::madeByCurrentUserCode(m_db, kTable, u"user_name_bh"_s, u"bm"_s, code);
}

QString PartnerStore::confirmation(Operation operation, const Partner &partner)
{
    // Every operation other than Edit gets the delete wording.
    const QString verb = operation == Operation::Edit ? u"确认要修改"_s : u"确认要删除"_s;
    return verb + describe(partner) + u", 这条信息吗？"_s;
}

QString PartnerStore::changeRefusal(Operation operation, const Partner &partner)
{
    const QString start =
        operation == Operation::Edit ? u"您没权力修改:编号为 "_s : u"您没权力删除:编号为 "_s;
    return start + describe(partner) + u", 这条信息。"_s;
}

// Edit maps to the edit flag and anything else to the remove flag; the add right is asked by
// addGranted.
bool PartnerStore::operationGranted(Operation operation) const
{
    const Rights::Operations ops = Rights::operations(m_db, functionCode.toString());
    return Rights::grantedY(operation == Operation::Edit ? ops.edit : ops.remove);
}

bool PartnerStore::addGranted() const
{
    return Rights::grantedY(Rights::operations(m_db, functionCode.toString()).add);
}

PartnerStore::Result PartnerStore::add(Partner &partner, const LogEntry &log)
{
    using S = Result::Status;
    // The right is asked outside the try, so a database error here leaves add as a DbError, not a
    // Failed result.
    if (!addGranted())
        return result(S::Refused, QString::fromUtf16(Rights::operationRefusal));
    // The name is trimmed in the caller's partner, so the stored row, the later name checks and
    // the caller all see the same name.
    partner.set(u"mc"_s, partner.name().trimmed());
    QString lastError;
    for (int attempt = 0; attempt < codeAttempts; ++attempt) {
        QString code;
        try {
            // The tests run again on each attempt, so a name that another computer stored between
            // attempts is reported as taken.
            const QString refusal = addRefusal(partner);
            if (!refusal.isEmpty())
                return result(S::Invalid, refusal);
            db::Transaction t(m_db);
            // The code is drawn inside the transaction. An empty code ends the add at once as
            // Failed.
            code = Numbering::nextPartnerCode(m_db);
            if (code.isEmpty())
                return result(S::Failed, u"无法生成客户/厂商编号。"_s);
            QVariantList values;
            QStringList marks;
            for (const QString &column : columns()) {
                // Only bm is replaced by the drawn code; the creation date and the creator come
                // from the partner as given.
                values << storedValue(column, column == u"bm" ? QVariant(code) : partner.value(column));
                marks << u"?"_s;
            }
            m_db.exec(u"INSERT INTO "_s + kTable + u" ("_s + columns().join(u", "_s) + u") VALUES ("_s +
                          marks.join(u", "_s) + u")"_s,
                      values);
            // The log row shares the transaction, so it exists only when the insert is committed.
            OperationLog::write(m_db, log.windowName, log.shownAt, log.action, code);
            t.commit();
            // The caller's partner now carries the code that was stored.
            partner.set(u"bm"_s, code);
            return result(S::Saved, {}, code);
        } catch (const db::DbError &e) {
            lastError = e.message();
        }
        // The transaction is gone. A name or code stored meanwhile by another computer explains the
        // failure: the name is the user's to change, the code is simply drawn again.
        try {
            if (nameTaken(partner.name()))
                return result(S::Invalid, nameTakenMessage.toString());
            // A retry happens only when the drawn code is now in the table. For example, if the
            // insert of code X failed and find(X) returns a row, another code is drawn. With no
            // code or no such row the failure has another cause, and the loop stops.
            if (code.isEmpty() || !find(code))
                break;
        } catch (const db::DbError &e) {
            lastError = e.message();
            break;
        }
    }
    // After five collisions, or after a failure that is not a collision, the last database message
    // is returned.
    return result(S::Failed, lastError);
}

PartnerStore::Result PartnerStore::update(const Partner &partner, const QString &rememberedName,
                                          const LogEntry &log)
{
    using S = Result::Status;
    // bm is not among the editable columns, so the code can be used as the key but never changed
    // by an edit.
    const QString code = partner.code();
    try {
        // The order is the right, then the row's existence, then the creator rule, then the field
        // tests. A refusal names the stored row, not the edited values.
        if (!operationGranted(Operation::Edit))
            return result(S::Refused, QString::fromUtf16(Rights::operationRefusal));
        const std::optional<Partner> stored = find(code);
        if (!stored)
            return result(S::Failed, u"编号为 "_s + code + u" 的客户/厂商已不存在，没有保存。"_s);
        if (!mayChange(code))
            return result(S::Refused, changeRefusal(Operation::Edit, *stored));
        const QString refusal = editRefusal(partner, rememberedName);
        if (!refusal.isEmpty())
            return result(S::Invalid, refusal);

        db::Transaction t(m_db);
        QStringList assignments;
        QVariantList values;
        for (const QString &column : editableColumns()) {
            assignments << column + u" = ?"_s;
            // The name is written trimmed, matching what editRefusal tested.
            values << storedValue(column, column == u"mc" ? QVariant(partner.name().trimmed())
                                                          : partner.value(column));
        }
        // The code is bound last for the WHERE clause.
        values << code;
        const int changed = m_db.exec(
            u"UPDATE "_s + kTable + u" SET "_s + assignments.join(u", "_s) + u" WHERE bm = ?"_s, values);
        // Any count other than one, such as a row another computer deleted meanwhile, returns
        // before the commit and leaves no log row.
        if (changed != 1)
            return result(S::Failed, u"编号为 "_s + code + u" 的客户/厂商已不存在，没有保存。"_s);
        OperationLog::write(m_db, log.windowName, log.shownAt, log.action, code);
        t.commit();
        return result(S::Saved, {}, code);
    } catch (const db::DbError &e) {
        try {
            // After a failed save, a rename that now clashes with another row explains the
            // failure. An error during this check is ignored, and the first message is returned.
            if (partner.name().trimmed() != rememberedName && nameTaken(partner.name().trimmed(), code))
                return result(S::Invalid, nameTakenMessage.toString());
        } catch (const db::DbError &) {
        }
        return result(S::Failed, e.message());
    }
}

PartnerStore::Result PartnerStore::remove(const QString &code, const LogEntry &log)
{
    using S = Result::Status;
    try {
        if (!operationGranted(Operation::Delete))
            return result(S::Refused, QString::fromUtf16(Rights::operationRefusal));
        const std::optional<Partner> stored = find(code);
        if (!stored)
            return result(S::Failed, u"编号为 "_s + code + u" 的客户/厂商已不存在。"_s);
        if (!mayChange(code))
            return result(S::Refused, changeRefusal(Operation::Delete, *stored));
        db::Transaction t(m_db);
        // Logged once the row is gone, in the same transaction: a delete that removed nothing
        // (another computer was quicker) or failed leaves no log row.
        if (m_db.exec(u"DELETE FROM "_s + kTable + u" WHERE bm = ?"_s, {code}) == 0)
            return result(S::Failed, u"编号为 "_s + code + u" 的客户/厂商已不存在。"_s);
        OperationLog::write(m_db, log.windowName, log.shownAt, log.action, code);
        t.commit();
        // A successful delete also reports Saved, together with the deleted code.
        return result(S::Saved, {}, code);
    } catch (const db::DbError &e) {
        return result(S::Failed, e.message());
    }
}

} // namespace zivo::masterdata
