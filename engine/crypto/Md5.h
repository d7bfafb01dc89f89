#pragma once
// MD5 digests as text: the form the client uses for identity hashes, nonces and the
// names of its local data files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Crypto {

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits, two per byte,
// leading zeros kept.
std::string Md5Hex(std::span<const std::uint8_t> bytes);

// The same of the text's bytes (the text is UTF-8, so this is the digest of its
// UTF-8 encoding).
std::string Md5Hex(std::string_view text);

} // namespace Engine::Crypto
