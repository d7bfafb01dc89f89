/*
 * Decides whether a request may reach its handler, and for which account. CheckIdentity goes from
 * the headers to the account lookups and stops at the first failure, which Refuse turns into a
 * code, a status and a message. On success the code stays 0 and the uuid is set; the account stays
 * empty for a device let in without one.
 */
#include "tools/local-server/Identity.h"

#include "tools/local-server/ServerState.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>

namespace LocalServer {

namespace {

constexpr int kUuidNotFound = 100402;
constexpr int kUserNotFound = 100404;
constexpr int kUserIdMismatch = 100409;
constexpr int kParamIllegal = 106002;
constexpr int kUserTakeOver = 110010;

// CRYPTO_memcmp reads the same number of bytes from both texts, so the sizes have to be equal
// before it is called.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

IdentityCheck Refuse(int code, std::string message, int status = 200) {
    IdentityCheck check;
    check.code = code;
    check.status = status;
    check.message = std::move(message);
    return check;
}

// The whole text has to be a positive 64-bit decimal number: "42" gives 42, while "42x", "+42",
// "0" and an overflowing number give nullopt.
std::optional<std::int64_t> UserId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
    return id;
}

} // namespace

IdentityCheck CheckIdentity(ServerState& state, const httplib::Request& request, Access access) {
    if (!request.has_header("User-uuid") || !request.has_header("User-hash")) {
        return Refuse(kParamIllegal, "The request lacks its identity headers.", 400);
    }
    const std::string uuid = request.get_header_value("User-uuid");
    const std::string hash = request.get_header_value("User-hash");
    // The client sends an empty "User-id" before it has an account; an empty
    // header and a missing one are the same.
    const std::string userIdText = request.get_header_value("User-id");
    if (uuid.empty() || uuid.size() > 128) return Refuse(kParamIllegal, "The device uuid is malformed.", 400);
    if (!SameText(hash, state.UidHash(uuid))) return Refuse(kUserIdMismatch, "The identity does not match.");
    // Asked before the lookup, so the take-over code wins over the not-found codes below.
    if (state.accounts.IsMovedAway(uuid)) {
        return Refuse(kUserTakeOver, "This account was taken over by another device.");
    }

    const auto account = state.accounts.FindByUuid(uuid);
    if (!account) {
        // A user id claims an existing account, so an unknown uuid that sends one is refused even
        // where new devices are let in.
        if (!userIdText.empty()) return Refuse(kUuidNotFound, "The device is not known.");
        if (access != Access::AccountOrNew && access != Access::AccountOrNone) {
            return Refuse(kUuidNotFound, "The device has no account yet.");
        }
        IdentityCheck check;
        check.uuid = uuid;
        return check;
    }
    if (!userIdText.empty()) {
        // A malformed id and an unknown one get the same answer.
        const auto userId = UserId(userIdText);
        if (!userId || !state.accounts.FindById(*userId)) return Refuse(kUserNotFound, "The user is not known.");
        if (*userId != account->userId) return Refuse(kUserIdMismatch, "The identity does not match.");
    }
    IdentityCheck check;
    check.account = account;
    check.uuid = uuid;
    return check;
}

} // namespace LocalServer
