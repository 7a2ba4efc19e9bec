#pragma once

#include <QString>

namespace zivo {

// Passwords are kept as Argon2id hashes. Surrounding blanks and letter case do not count, as they
// never have in this program: the text is trimmed and case-folded before hashing and checking.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &storedHash);

} // namespace zivo
