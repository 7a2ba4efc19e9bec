#include "DatabaseUrl.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace zivo::db {

DatabaseUrl DatabaseUrl::sqlite(const QString &path)
{
    DatabaseUrl url;
    url.engine = Engine::Sqlite;
    url.path = path;
    return url;
}

DatabaseUrl DatabaseUrl::parse(const QString &text, QString *error)
{
    // error must not be null. It is cleared first, so an empty text afterwards means success.
    error->clear();
    if (text.startsWith(u"sqlite:"_s)) {
        // Drops the seven characters of "sqlite:", so "sqlite:/data/z.db" gives "/data/z.db".
        const QString path = text.mid(7);
        if (path.isEmpty())
            *error = u"sqlite: 后面缺少数据库文件路径"_s;
        // Returned even when the path is empty, so callers must test the error text, not the
        // result.
        return sqlite(path);
    }
    if (text.startsWith(u"postgresql://"_s) || text.startsWith(u"postgres://"_s)) {
        const QUrl url(text);
        DatabaseUrl result;
        result.engine = Engine::Postgres;
        if (!url.isValid() || url.host().isEmpty()) {
            *error = u"PostgreSQL 地址无效：%1"_s.arg(text);
            return result;
        }
        if (!url.password().isEmpty()) {
            *error = u"PostgreSQL 地址中不能写密码，请使用 .pgpass 或 PGPASSWORD"_s;
            return result;
        }
        result.user = url.userName();
        result.host = url.host();
        result.port = url.port(5432);
        // The URL path "/stock" gives the database name "stock".
        result.dbname = url.path().mid(1);
        if (result.dbname.isEmpty())
            *error = u"PostgreSQL 地址缺少数据库名：%1"_s.arg(text);
        return result;
    }
    *error = u"数据库地址应为 sqlite:路径 或 postgresql://[用户@]主机[:端口]/数据库名"_s;
    return {};
}

QString DatabaseUrl::toString() const
{
    if (engine == Engine::Sqlite)
        return u"sqlite:"_s + path;
    QString text = u"postgresql://"_s;
    if (!user.isEmpty())
        text += user + u"@"_s;
    text += host;
    if (port != 5432)
        text += u":"_s + QString::number(port);
    return text + u"/"_s + dbname;
}

} // namespace zivo::db
