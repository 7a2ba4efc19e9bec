/*
 * Hashes and checks passwords in libsodium's Argon2id string format, after trimming and
 * case-folding the text so that both functions work on the same bytes.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace zivo {

namespace {

QByteArray normalised(const QString &password)
{
    return password.trimmed().toCaseFolded().toUtf8();
}

void initSodium()
{
    // The static runs sodium_init once per process; a failed start throws on this call and on
    // every later one.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &password)
{
    initSodium();
    const QByteArray clear = normalised(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &password, const QString &storedHash)
{
    initSodium();
    const QByteArray hash = storedHash.toLatin1();
    // An empty or overlong stored text cannot be a hash string of this format, so it fails here
    // without calling libsodium.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray clear = normalised(password);
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(),
                                    static_cast<unsigned long long>(clear.size())) == 0;
}

} // namespace zivo
