#pragma once
// The wire form of a request to the game server: the identity headers every
// request carries, the nonce, and the GET and POST requests built from an
// address, the fields and the headers.
//
// Every value travels as text. A GET's fields become its query string and a
// POST's fields its application/x-www-form-urlencoded body, in their order, every
// name and value percent-encoded, so that a field value (a name the player typed,
// a text from the server) can never add fields, cut the query or change the
// address. Plain numbers and words are written as they are.
//
// Main thread only.

#include "src/Api/Request/FormFields.h"

#include "engine/net/WebRequest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LocalUserDataController;
class TakeOverController;

namespace Quarn::Api {

class ApiRequestHeaders {
public:
    ApiRequestHeaders() = delete;

    // The identity headers' names, in their order, "Re-create" last: checked
    // once.
    static const Engine::WebHeaderNames& Names();
    // The values of the nine identity headers, read from the local user data at
    // this moment, in the order of Names(): "User-id", "User-uuid",
    // "User-hash", "Device-type", "App-version", "Master-version-sum",
    // "Assetbundle-version", "Debug-key" (sent even when empty), "nonce".
    // Empty identity values are sent as empty headers. `isUserRequest` marks
    // the request of the account endpoint: while the take-over record's
    // new-user flag is set, it carries a tenth header "Re-create" with the
    // value "1".
    static Engine::WebHeaderValues Values(const LocalUserDataController& localUserData,
                                          const TakeOverController& takeOver, std::string_view nonce,
                                          bool isUserRequest);
};

class ApiGetConnection {
public:
    ApiGetConnection() = delete;
    // A GET of iUrl with the fields (when there are any) as its query string,
    // carrying the identity headers of those values (ApiRequestHeaders::Values).
    // Throws Engine::ArgumentException for a value that holds a line break.
    static Engine::WebRequest Request(std::string iUrl, const FormFields* iParameter,
                                      Engine::WebHeaderValues headerValues);
};

class ApiPostConnection {
public:
    ApiPostConnection() = delete;
    // A POST of iUrl with the fields as its form body (no fields give an empty
    // form), carrying the identity headers as a GET does.
    static Engine::WebRequest Request(std::string iUrl, const FormFields* iParameter,
                                      Engine::WebHeaderValues headerValues);
};

class ApiNonce {
public:
    ApiNonce() = delete;
    // 32 lower-case hexadecimal digits: the MD5 of a text that changes with every
    // renewal (the real time since start-up and the renewal's number, so two
    // renewals in one frame, or while the game's time stands still, still differ)
    // followed by the client salt.
    static std::string Create(double realtimeSinceStartup, std::uint64_t renewal, std::string_view salt);
};

} // namespace Quarn::Api
