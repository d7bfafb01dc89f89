#pragma once
// The identity check of the game API: the "User-uuid", "User-hash" and
// "User-id" headers of a request against the accounts. For internal use by the
// server's sources.

#include "tools/local-server/Routes.h"

#include <optional>
#include <string>

namespace LocalServer {

struct IdentityCheck {
    // 0 when the caller may go on; else the error code to answer with.
    int code = 0;
    int status = 200;
    std::string message;
    std::optional<Account> account;
    std::string uuid;
};

// Checks in this order: both headers present (106002 otherwise), the hash is
// the uuid's (100409), the uuid was not moved away by a take-over (110010);
// then with an unknown uuid: a user id answers 100402, none is allowed only
// where `access` lets a device without an account in (100402 elsewhere); with a
// known uuid: an unknown user id answers 100404, another account's 100409.
// The hash is compared in constant time. Call under the state's lock.
IdentityCheck CheckIdentity(ServerState& state, const httplib::Request& request, Access access);

} // namespace LocalServer
