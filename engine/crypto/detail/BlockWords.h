#pragma once
// Dispatch on the Rijndael block width, shared by the portable and the
// processor-instruction ciphers. Internal to engine/crypto.

#include <type_traits>

namespace Engine::Crypto::Detail {

// Calls f with the block width in 32-bit words (4, 6 or 8) as a compile-time
// constant; any other width runs as 8.
template <class F>
void WithBlockWords(int blockWords, F&& f) {
    switch (blockWords) {
    case 4:
        f(std::integral_constant<int, 4>{});
        break;
    case 6:
        f(std::integral_constant<int, 6>{});
        break;
    default:
        f(std::integral_constant<int, 8>{});
        break;
    }
}

} // namespace Engine::Crypto::Detail
