#pragma once
// CRC-32 as in zlib and the IEEE 802.3 frame check (reflected polynomial 0xEDB88320,
// initial value and final complement all ones): the checksum of the asset bundles.

#include <cstdint>
#include <span>

namespace Engine::Crypto {

// The CRC-32 of the bytes. To checksum data that arrives in pieces, pass the result
// for the pieces so far as `previous`: Crc32(b, Crc32(a)) == Crc32(a followed by b).
// The checksum of nothing is 0, so 0 is also the starting value.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

} // namespace Engine::Crypto
