#pragma once
// Reading identity texts from the encrypted preferences without letting a damaged
// entry stop the client.

#include <string>
#include <string_view>

namespace LocalUserData {

// The text stored under `key` in the encrypted preferences, or the empty text
// when nothing is stored or the entry cannot be read back. An entry that is not
// cipher text at all (damaged on the device) is logged as an error naming the key
// (never the value) and reads as empty, like one that does not decrypt, so a
// damaged preference costs that value instead of failing every start.
std::string ReadEncryptedText(std::string_view key);

// The identity hash of a uuid: MD5 of the uuid followed by the client salt, as
// 32 lower-case hexadecimal digits. The game server computes the same.
std::string UuidCheck(std::string_view uuid);

} // namespace LocalUserData
