/*
 * Moves an account between devices with a password that works for one move. `TakeOver` issues it
 * and hands the store a salt and a hash, not the password; `TakeOver/Check` and `TakeOver/Run`
 * both go through `Verify`, which yields a `Claim` with either the refusal to send or the user id.
 * Only Run then moves the account, but wrong passwords in either route count against the same
 * limit.
 */
#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>

namespace LocalServer {

namespace {

constexpr int kParamIllegal = 106002;
constexpr int kTakeOverDone = 110011;
constexpr int kTakeOverMissLimit = 110015;
constexpr int kTakeOverNotFound = 110016;
constexpr int kTakeOverSameUser = 110017;

// Wrong passwords after which an account's password takes no more tries.
constexpr int kMissLimit = 5;
// Nothing stores this count beside the hash, so changing it makes passwords issued earlier stop
// matching.
constexpr int kIterations = 20000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Must stay within the 64 characters `Verify` accepts.
constexpr std::size_t kPasswordLength = 10;
// Letters and digits that are not easily taken for one another.
constexpr std::string_view kPasswordAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // The vector starts as zeros, so an ignored failure would pass for a valid but constant salt
    // or password.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw ServerError("local server: no random bytes");
    return bytes;
}

std::string NewPassword() {
    std::string password;
    while (password.size() < kPasswordLength) {
        // The alphabet has 56 characters and 256 % 56 is 32, so bytes from 224 up are dropped and
        // each character keeps four byte values; byte 60 gives index 4, "E". A batch may yield
        // fewer than ten characters, hence the outer loop.
        for (const std::uint8_t byte : RandomBytes(16)) {
            // Drawn without bias: bytes above the last whole multiple of the alphabet are dropped.
            if (byte < 256 - 256 % kPasswordAlphabet.size() && password.size() < kPasswordLength) {
                password += kPasswordAlphabet[byte % kPasswordAlphabet.size()];
            }
        }
    }
    return password;
}

std::vector<std::uint8_t> Hash(const std::string& password, const std::vector<std::uint8_t>& salt) {
    std::vector<std::uint8_t> hash(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), kIterations, EVP_sha256(), static_cast<int>(hash.size()),
                          hash.data()) != 1) {
        throw ServerError("local server: cannot hash a password");
    }
    return hash;
}

// A refusal fills only the first field, as in `{Failure(...)}`, and so leaves `ok` false; the
// field order matters to these initialisers.
struct Claim {
    Answer refused;
    std::int64_t userId = 0;
    bool ok = false;
};

// The checks the take-over check and run share: the form, the account, one's
// own account, the try limit, a used password, and the password itself (a
// wrong one counts against the limit).
Claim Verify(Context& context) {
    ServerState& state = context.state;
    const auto userIdText = context.Field("UserId");
    const auto password = context.Field("Password");
    std::int64_t userId = 0;
    // The whole text has to be consumed: "12a" stops at the "a" and is refused. Empty text needs
    // its own test, because there the start is also the end.
    const bool numeric = userIdText && !userIdText->empty() &&
                         std::from_chars(userIdText->data(), userIdText->data() + userIdText->size(), userId).ptr ==
                             userIdText->data() + userIdText->size();
    if (!numeric || !password || password->size() > 64) {
        return {Failure(state, kParamIllegal, "The user id or the password is missing or malformed.", 400)};
    }
    const auto target = state.accounts.FindById(userId);
    const auto record = target ? state.accounts.FindTakeOver(userId) : std::nullopt;
    // An unknown account, or one with no password issued, gets the same code and text as a wrong
    // password.
    if (!target || !record) return {Failure(state, kTakeOverNotFound, "The user id or the password is wrong.")};
    if (context.account && context.account->userId == userId) {
        return {Failure(state, kTakeOverSameUser, "This is the account of this device.")};
    }
    // Tested before hashing, so once the limit is reached even the right password is refused.
    if (record->misses >= kMissLimit) {
        return {Failure(state, kTakeOverMissLimit, "Too many wrong passwords; issue a new one on the other device.")};
    }
    const auto hash = Hash(*password, record->salt);
    // The sizes are compared first because `CRYPTO_memcmp` reads the same length from both
    // buffers; its time does not depend on where they differ.
    const bool matches =
        hash.size() == record->hash.size() && CRYPTO_memcmp(hash.data(), record->hash.data(), hash.size()) == 0;
    if (!matches) {
        // The try that reaches the limit is already answered with the limit code: a returned count
        // of 5 does so, 4 still says wrong password.
        if (state.accounts.CountMiss(userId) >= kMissLimit) {
            return {
                Failure(state, kTakeOverMissLimit, "Too many wrong passwords; issue a new one on the other device.")};
        }
        return {Failure(state, kTakeOverNotFound, "The user id or the password is wrong.")};
    }
    // Tested after the password, so only a caller who knows it learns that the account has moved.
    if (record->used) return {Failure(state, kTakeOverDone, "This account has already been taken over.")};
    return {Answer{}, userId, true};
}

} // namespace

void AddTakeOverEndpoints(RouteTable& routes) {
    // Issues a new password for the caller's account (the old one stops working).
    routes.Add({"POST", "TakeOver", Access::Account, [](Context& context) {
                    const std::string password = NewPassword();
                    TakeOverRecord record;
                    record.salt = RandomBytes(kSaltBytes);
                    record.hash = Hash(password, record.salt);
                    // The store gets no copy of the plain password; the answer below is the one
                    // place it appears.
                    context.state.accounts.SetTakeOver(context.account->userId, record);
                    return Success(context, {{"Password", password}});
                }});
    routes.Add({"POST", "TakeOver/Check", Access::AccountOrNone, [](Context& context) {
                    Claim claim = Verify(context);
                    if (!claim.ok) return claim.refused;
                    return Success(context, {{"UserId", claim.userId}});
                }});
    // Moves the account to the caller's device; the device it leaves gets 110010 from now on.
    routes.Add({"POST", "TakeOver/Run", Access::AccountOrNone, [](Context& context) {
                    Claim claim = Verify(context);
                    if (!claim.ok) return claim.refused;
                    ServerState& state = context.state;
                    state.accounts.MoveAccount(claim.userId, context.uuid);
                    return Success(
                        context,
                        {{"UserId", claim.userId}, {"Uuid", context.uuid}, {"UidHash", state.UidHash(context.uuid)}});
                }});
}

} // namespace LocalServer
