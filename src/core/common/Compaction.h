#pragma once

namespace zivo::db {
class Database;
}

namespace zivo {

// Compaction and repair of the database ("&H 数据库压缩与修复"): the engine rewrites the database
// compactly in place (VACUUM), so the data is only ever replaced by a complete compacted copy.
class Compaction
{
public:
    // Shown in a plain message box after a successful compaction; a failure shows nothing.
    static constexpr auto successText = u"数据库压缩与修复成功!";

    // True when the database was compacted; false on any error, such as a transaction or an open
    // result still in progress on the connection. Never throws.
    static bool compact(db::Database &db);
};

} // namespace zivo
