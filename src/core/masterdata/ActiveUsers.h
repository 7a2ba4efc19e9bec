#pragma once

#include <memory>

namespace zivo::outside {
class AppServer;
class ClientDataSet;
} // namespace zivo::outside

namespace zivo::masterdata {

// The users whose account is not disabled (wwl_user.Flat "N"), as the operator picker lists them:
// the fields bm (user code), name and bumen (department), ordered by code. Read through the
// application server's user provider. Throws DbError.
std::unique_ptr<outside::ClientDataSet> openActiveUsers(outside::AppServer &server);

} // namespace zivo::masterdata
