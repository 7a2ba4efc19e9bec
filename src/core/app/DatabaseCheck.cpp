/*
 * Checks a database in two stages: the schema's own check first, then counts of the rows the
 * program relies on. A database error in either stage becomes one more problem text rather than an
 * exception, so the caller always gets a list back.
 */
#include "DatabaseCheck.h"

#include "database/Schema.h"
#include "database/Seed.h"

using namespace Qt::StringLiterals;

namespace zivo::app {

QStringList checkDatabase(db::Database &db)
{
    QStringList problems;
    try {
        problems = db::Schema::check(db);
        // The row counts run only on a schema that passed, because they query tables the schema
        // check may have found missing.
        if (!problems.isEmpty())
            return problems;
        const QString admin = QString::fromUtf16(db::adminCode);
        if (db.scalar(u"SELECT COUNT(*) FROM wwl_user WHERE bm = ?"_s, {admin}).toInt() == 0)
            problems.append(
                u"缺少管理员账号 %1：数据库的初次建立没有完成，运行 zivo init 可以补全"_s.arg(admin));
        if (db.scalar(u"SELECT COUNT(*) FROM wwl_comp"_s).toInt() == 0)
            problems.append(u"缺少公司资料（wwl_comp 没有记录）"_s);
        if (db.scalar(u"SELECT COUNT(*) FROM w_system"_s).toInt() == 0)
            problems.append(u"缺少系统设置（w_system 没有记录）"_s);
        if (db.scalar(u"SELECT COUNT(*) FROM wwl_dj"_s).toInt() == 0)
            problems.append(u"功能列表 wwl_dj 是空的"_s);
    } catch (const db::DbError &e) {
        problems.append(u"检查时数据库出错：%1"_s.arg(e.message()));
    }
    return problems;
}

} // namespace zivo::app
