#pragma once

#include "core/gridtools/GridQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

// One customer or supplier, a row of wwl_gys_main, by column name as the schema declares it ("bm",
// "mc", "URL", "user_name_bh", ...). Columns that were never set read as empty.
class Partner
{
public:
    QVariant value(const QString &column) const { return m_values.value(column); }
    // The value as the windows show it: dates "yyyy-mm-dd", numbers without trailing zeros, null as
    // empty.
    QString text(const QString &column) const;
    void set(const QString &column, const QVariant &value) { m_values.insert(column, value); }

    QString code() const;        // bm
    QString name() const;        // mc
    QString kind() const;        // lb
    QString contact() const;     // lx
    QString creatorCode() const; // user_name_bh

private:
    QVariantMap m_values;
};

// What the partner picker lists.
struct PartnerFilter {
    enum class Show { All, Kind, Dates, Search };
    Show show = Show::All;
    QString kind;   // Show::Kind: "厂商", "客户" or "客户/厂商", compared whole
    QDate from, to; // Show::Dates: datet from the first to the second date, both included
    QString field;  // Show::Search: a column of the picker's grid
    QString text;   //   that contains this text
};

// The customers and suppliers (wwl_gys_main): the list and picker queries, the checks of the add
// and edit windows, the creator rule and the saves. Every statement of the partner windows is here.
class PartnerStore
{
public:
    // The function of the list window; its rights row decides add, edit and delete.
    static constexpr QStringView functionCode = u"2002";
    static constexpr QStringView table = u"wwl_gys_main";

    static constexpr QStringView kindSupplier = u"厂商";
    static constexpr QStringView kindCustomer = u"客户";
    static constexpr QStringView kindBoth = u"客户/厂商";
    static QStringList kinds();

    // The code a new partner shows until it is saved.
    static constexpr QStringView autoCode = u"自动编号";

    // Messages of the add and edit windows, in the order they are checked.
    static constexpr QStringView nameMissing = u"请填写 供应商名称";
    static constexpr QStringView kindMissingOnAdd = u"请填写 供应商类别";
    static constexpr QStringView kindMissingOnEdit = u"请填写供应商类别,谢谢";
    static constexpr QStringView nameTakenMessage = u"供应商名称 已经存在，请重新输入。";
    // The tax rate (sblv) as the windows name it; a rate that is no plain number is refused under it.
    static constexpr QStringView taxRateCaption = u"税率(%)";

    enum class Operation { Edit, Delete };

    // Every stored column, in table order; the columns an edit changes (all but the code, the
    // creation date and the creator).
    static const QStringList &columns();
    static const QStringList &editableColumns();
    // Columns of the list window's grid and of the picker's grid, with their titles.
    static const QList<gridtools::GridColumn> &listColumns();
    static const QList<gridtools::GridColumn> &pickerColumns();

    explicit PartnerStore(db::Database &db);

    db::Database &database() const { return m_db; }

    // All partners, or those whose column (one of listColumns()) contains the text: the text is
    // searched for literally, "%", "_" and quotes included, without regard to letter case. An empty
    // text lists all. Throws DbError for a field that is not a column of the list.
    gridtools::GridQuery listQuery(const QString &field = {}, const QString &text = {}) const;
    // The picker's rows, newest code first. Throws DbError for a search field that is not a column
    // of the picker.
    gridtools::GridQuery pickerQuery(const PartnerFilter &filter) const;

    // A partner about to be added: code "自动编号", created on the login date by the current user.
    Partner newPartner() const;
    // The stored partner of that code; nothing when there is none. Throws DbError.
    std::optional<Partner> find(const QString &code) const;
    // Whether a partner other than exceptCode already has the name. Throws DbError.
    bool nameTaken(const QString &name, const QString &exceptCode = {}) const;

    // The first message the add (edit) window's save stops at, empty when the partner may be
    // stored. The edit test compares the name with the one the row had when the edit began. After
    // the window's own tests, the tax rate must read as a number (DecimalInput) or be empty.
    // Throws DbError.
    QString addRefusal(const Partner &partner) const;
    QString editRefusal(const Partner &partner, const QString &rememberedName) const;

    // The creator rule: the administrator, or the user who added the partner (its user_name_bh is
    // the current user's code). False on a database error.
    bool mayChange(const QString &code) const;
    // "确认要修改GG…, 名称为 …, 联系人为 …, 这条信息吗？" and the refusal of someone else's partner.
    static QString confirmation(Operation operation, const Partner &partner);
    static QString changeRefusal(Operation operation, const Partner &partner);

    // Where a save is logged: the window's name, when it was shown, the button's caption.
    struct LogEntry {
        QString windowName;
        QString shownAt;
        QString action;
    };

    struct Result {
        enum class Status {
            Saved,   // stored and logged
            Invalid, // a check of the window failed; message says which (information)
            Refused, // the rights or the creator rule refuse it; message says why (error)
            Failed,  // the database failed; message holds its error, nothing was stored
        };
        Status status = Status::Failed;
        QString message;
        QString code; // the code the partner was stored under
        bool ok() const { return status == Status::Saved; }
    };

    // Stores a new partner under the next code ("GG" + yymm of the login date + four digits),
    // after the add window's checks and the add right (ADP exactly "Y"). The code is drawn inside
    // the saving transaction; should another computer take it meanwhile, the next one is drawn.
    // On success the partner holds its code.
    Result add(Partner &partner, const LogEntry &log);
    // Stores the editable columns of a partner after the edit window's checks, the edit right (EDP
    // exactly "Y") and the creator rule.
    Result update(const Partner &partner, const QString &rememberedName, const LogEntry &log);
    // Deletes a partner and logs it, with the delete right (DLP exactly "Y") and the creator rule.
    // Documents that name the partner are not looked at. A partner gone meanwhile is Failed, unlogged.
    Result remove(const QString &code, const LogEntry &log);

private:
    bool operationGranted(Operation operation) const;
    bool addGranted() const;

    db::Database &m_db;
};

} // namespace zivo::masterdata
