#pragma once
// Standard Base64 (the "+/" alphabet, "=" padding, no line breaks): the text form of
// the client's cipher bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Decodes exactly the texts that Base64Encode produces. Anything else gives none and
// never throws: a length that is not a multiple of 4, a character outside the
// alphabet (whitespace and line breaks included), "=" anywhere but as one or two
// final characters, or unused bits in the last group that are not zero (so every
// byte sequence has exactly one accepted text). The empty text is the empty array.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// The number of bytes the text decodes to, from its length and padding alone;
// none when the length is not a multiple of 4. Whether the text decodes at all
// only Base64DecodeInto finds out.
std::optional<std::size_t> Base64DecodedSize(std::string_view text);

// Decodes the text into `out`, which must be exactly Base64DecodedSize(text)
// bytes long. False when Base64Decode would give none, or `out` has another
// size; `out` then holds no meaningful bytes. `out` may start where the text
// starts (decoding in place, the bytes written never passing the digits still
// to be read); any other overlap is not allowed.
bool Base64DecodeInto(std::string_view text, std::span<std::uint8_t> out);

} // namespace Engine::Crypto
