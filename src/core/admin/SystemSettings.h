#pragma once

#include <QStringView>

namespace zivo::db {
class Database;
}

namespace zivo::admin {

// The decimals shown for quantities, unit prices and amounts (w_system: S_SHL, S_JJ, S_JE).
struct Decimals {
    int quantity = 0;
    int price = 0;
    int amount = 0;

    bool operator==(const Decimals &) const = default;
};

// The system settings the settings window reads and saves. They take effect at the next login,
// when the display formats are made from them; open windows keep the formats they started with.
class SystemSettings
{
public:
    static constexpr QStringView functionCode = u"1002";
    static constexpr int maxDecimals = 4;

    explicit SystemSettings(db::Database &db) : m_db(db) {}

    // The first settings row; an empty or missing value reads as 0, and a value outside 0 to 4 as
    // the nearest of them. Throws db::DbError.
    Decimals read() const;
    // Stores the decimals, each brought into 0 to 4, in every settings row (there is one; a
    // database that lost it gets it back). Throws db::DbError.
    void save(const Decimals &decimals);

    // A decimal count brought into 0 to 4.
    static int clamp(int decimals);

private:
    db::Database &m_db;
};

} // namespace zivo::admin
