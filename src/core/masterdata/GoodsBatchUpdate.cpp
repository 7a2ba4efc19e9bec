/*
 * Sets one value on every marked goods row. setPlace() sets warehouse, category and ABC class
 * together, and setColumn() sets one of updatableColumns(). Each call first clears the last call's
 * count and refuses non-administrators. It then checks its input and writes all rows in one
 * transaction. note() turns the result into the text shown, while rowsChanged() and refusal()
 * carry the details.
 */
#include "GoodsBatchUpdate.h"

#include "GoodsColumns.h"
#include "core/common/DecimalInput.h"
#include "core/common/Rights.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;
using zivo::gridtools::GridColumn;

namespace zivo::masterdata {

QString GoodsBatchUpdate::note(BatchResult result)
{
    switch (result) {
    case BatchResult::Updated:
        return u"温馨提示：数据更新成功,请刷新数据即可显示."_s;
    case BatchResult::Empty:
        return u"温馨提示：以上内容不能为空,无发更新数据."_s;
    case BatchResult::NotAllowed:
        return u"温馨提示：该栏位不能批量更新,无发更新数据."_s;
    case BatchResult::NotANumber:
        return u"温馨提示：该栏位只能填写数字,无发更新数据."_s;
    case BatchResult::FeatureCodeTaken:
        return u"货品特性代码已重复,请重新输入,谢谢！"_s;
    case BatchResult::NotAdministrator:
        return QString::fromUtf16(Rights::operationRefusal);
    }
    // Reached only for a value outside the enumeration, which gives an empty note.
    return {};
}

QList<GridColumn> GoodsBatchUpdate::updatableColumns()
{
    QList<GridColumn> columns;
    for (const GridColumn &column : GoodsColumns::catalogue())
        if (column.field != u"bm"_s && !GoodsColumns::isReadOnly(column.field))
            columns << column;
    return columns;
}

GoodsBatchUpdate::GoodsBatchUpdate(db::Database &db, const QStringList &codes) : m_db(db), m_codes(codes) {}

BatchResult GoodsBatchUpdate::setPlace(const QString &warehouse, const QString &category,
                                       const QString &abcClass)
{
    // Reset first so that a refused call reports no rows changed.
    m_changed = 0;
    if (!Rights::isAdministrator())
        return BatchResult::NotAdministrator;
    if (warehouse.trimmed().isEmpty() || category.trimmed().isEmpty() || abcClass.trimmed().isEmpty() ||
        m_codes.isEmpty())
        return BatchResult::Empty;
    db::Transaction transaction(m_db);
    int changed = 0;
    for (const QString &code : std::as_const(m_codes))
        changed += m_db.exec(u"UPDATE wwl_main SET ck = ?, leibie = ?, lb = ? WHERE bm = ?"_s,
                             {warehouse.trimmed(), category.trimmed(), abcClass.trimmed(), code});
    transaction.commit();
    m_changed = changed;
    return BatchResult::Updated;
}

BatchResult GoodsBatchUpdate::setColumn(const QString &field, const QString &value)
{
    m_changed = 0;
    m_refusal.clear();
    if (!Rights::isAdministrator())
        return BatchResult::NotAdministrator;
    const QList<GridColumn> columns = updatableColumns();
    // The field is looked up only among the updatable columns, so any other name, the goods code
    // included, ends as NotAllowed.
    const int index = gridtools::columnIndex(columns, field);
    if (index < 0)
        return BatchResult::NotAllowed;
    if (value.trimmed().isEmpty() || m_codes.isEmpty())
        return BatchResult::Empty;
    const GridColumn &column = columns.at(index);

    QVariant bound = value;
    // A numeric column binds the number DecimalInput reads, not the typed text.
    if (column.isNumeric()) {
        const DecimalInput::Reading number = DecimalInput::read(value);
        if (!number.isNumber()) {
            m_refusal = DecimalInput::refusal(number, column.title);
            return BatchResult::NotANumber;
        }
        bound = number.value;
    }
    // The column's name as the catalogue declares it, never as it was passed in.
    const QString name = column.field;
    QString set = name + u" = ?"_s;
    QVariantList setValues{bound};
    // Changing a receipt or outgoing price renews the average from the new value and the other
    // stored price: inprice set to 10 with OutPrice 20 gives Price 15. When the other price is
    // null, Price stays as it was. The value is bound a second time for the CASE.
    if (name.compare(u"inprice"_s, Qt::CaseInsensitive) == 0 ||
        name.compare(u"outprice"_s, Qt::CaseInsensitive) == 0) {
        const QString other =
            name.compare(u"inprice"_s, Qt::CaseInsensitive) == 0 ? u"OutPrice"_s : u"InPrice"_s;
        set +=
            u", Price = CASE WHEN "_s + other + u" IS NULL THEN Price ELSE (? + "_s + other + u") / 2 END"_s;
        setValues << bound;
    }

    db::Transaction transaction(m_db);
    if (name == u"bm2"_s) {
        // Setting one feature code on several rows would repeat it, so more than one marked row is
        // refused outright.
        if (m_codes.size() > 1)
            return BatchResult::FeatureCodeTaken;
        // The value is refused if any other goods row already holds it.
        if (m_db.query(u"SELECT 1 FROM wwl_main WHERE bm2 = ? AND bm <> ?"_s, {bound, m_codes.first()})
                .next())
            return BatchResult::FeatureCodeTaken;
    }
    int changed = 0;
    for (const QString &code : std::as_const(m_codes))
        changed +=
            m_db.exec(u"UPDATE wwl_main SET "_s + set + u" WHERE bm = ?"_s, setValues + QVariantList{code});
    transaction.commit();
    m_changed = changed;
    return BatchResult::Updated;
}

} // namespace zivo::masterdata
