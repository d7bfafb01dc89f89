/*
 * Runs bytes through zlib's CRC-32.
 */
#include "engine/crypto/Crc32.h"

#include <zlib.h>

namespace Engine::Crypto {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    if (bytes.empty()) {
        // zlib answers 0 for a null buffer, which would lose `previous`.
        return previous;
    }
    return static_cast<std::uint32_t>(crc32_z(previous, bytes.data(), bytes.size()));
}

} // namespace Engine::Crypto
