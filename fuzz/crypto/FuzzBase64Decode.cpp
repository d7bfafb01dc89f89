// Decodes arbitrary text. Beyond not crashing, a text that decodes must be exactly
// what encoding its bytes gives (the decoder accepts one text per byte sequence),
// and the input taken as bytes must survive encoding and decoding.

#include "engine/crypto/Base64.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = Engine::Crypto::Base64Decode(text)) {
        if (Engine::Crypto::Base64Encode(*decoded) != text) {
            __builtin_trap();
        }
    }

    const std::span<const std::uint8_t> bytes(data, size);
    const auto back = Engine::Crypto::Base64Decode(Engine::Crypto::Base64Encode(bytes));
    if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end())) {
        __builtin_trap();
    }
    return 0;
}
