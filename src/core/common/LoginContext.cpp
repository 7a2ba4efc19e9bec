/*
 * Holds the login context in one file-local object, read by current() and replaced by set(), and
 * looks up this computer's address and name.
 */
#include "LoginContext.h"

#include <QHostAddress>
#include <QHostInfo>

namespace zivo {

namespace {
LoginContext g_context;
}

const LoginContext &LoginContext::current()
{
    return g_context;
}

void LoginContext::set(const LoginContext &context)
{
    g_context = context;
}

QString workstationAddress()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    // The first IPv4 entry wins; IPv6 entries are skipped.
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return {};
}

QString workstationName()
{
    return QHostInfo::localHostName().left(15);
}

} // namespace zivo
