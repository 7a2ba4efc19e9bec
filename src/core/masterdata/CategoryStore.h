#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

struct GoodsLog;

// A goods category (中分类): it belongs to one warehouse, which it names; category names are unique
// over all warehouses. Goods refer to their warehouse and category by name.
struct Category {
    int id = 0; // leibid
    QString name;
    QString warehouse;
    bool operator==(const Category &) const = default;
};

// The tree of the catalogue: the root text, then each warehouse with its categories.
struct CatalogueTree {
    struct Warehouse {
        QString name;
        QStringList categories; // the newest first
    };
    QString rootText;
    QList<Warehouse> warehouses;
};

// Refused: the user's rights of the categories refuse the add, edit or delete.
enum class CategoryCheck { Ok, Empty, NameTaken, Missing, Refused };

// Warehouses and goods categories (wwl_ck, wwl_leibie) as the catalogue, its add and edit windows and
// the categories window Twaddzizu1 use them. An add, edit or delete first asks the user's rights row
// of the categories, as their window does: with the flag (ADP, EDP, DLP) exactly "N" it returns
// Refused and writes nothing.
class CategoryStore
{
public:
    // The root's text when Wwl_huocang holds none.
    static constexpr char16_t defaultRootText[] = u"货品资料";
    // The function of the categories window, whose rights row decides add, edit and delete.
    static constexpr char16_t functionCode[] = u"2001";

    explicit CategoryStore(db::Database &db);

    // Warehouse names in the order they were made.
    QStringList warehouses();
    // The categories of a warehouse in the order they were made; none for an empty warehouse.
    QStringList categoriesOf(const QString &warehouse);
    // Every category, by warehouse and name.
    QList<Category> list();
    // Root text (first name1 of Wwl_huocang), each warehouse in table order, under each its
    // categories newest first. Throws DbError.
    CatalogueTree tree();

    // "中分类名称 和所属仓库 不能为空", "中分类名称 已经存在。" and, for Refused, the rights refusal of
    // the code tables; empty for Ok and Missing.
    static QString message(CategoryCheck check);

    // A new category with the next identity. Its name must be free over all warehouses.
    CategoryCheck add(const QString &name, const QString &warehouse, const GoodsLog &log, int *id = nullptr);
    // Renames a category or moves it to another warehouse; a name another category has is refused.
    // The goods that refer to the old name keep it.
    CategoryCheck update(int id, const QString &name, const QString &warehouse, const GoodsLog &log);
    // Deletes the category and every goods row of its warehouse and name, in one transaction: when
    // anything fails neither is deleted. Missing when there is no such category; *goodsDeleted is the
    // number of goods rows deleted. Throws DbError.
    CategoryCheck remove(int id, const GoodsLog &log, int *goodsDeleted = nullptr);

private:
    enum class Operation { Add, Edit, Delete };
    bool granted(Operation operation) const;

    db::Database &m_db;
};

} // namespace zivo::masterdata
