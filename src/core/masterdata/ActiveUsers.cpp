/*
 * Opens a client data set through the server's DP_user provider, with the users whose Flat is "N",
 * listing code, name and department ordered by code.
 */
#include "ActiveUsers.h"

#include "core/outside/ClientDataSet.h"

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

std::unique_ptr<outside::ClientDataSet> openActiveUsers(outside::AppServer &server)
{
    auto users = std::make_unique<outside::ClientDataSet>(server, u"DP_user"_s);
    users->setCommandText(u"SELECT bm, name, bumen FROM wwl_user WHERE Flat = ? ORDER BY bm"_s, {u"N"_s});
    users->open();
    return users;
}

} // namespace zivo::masterdata
