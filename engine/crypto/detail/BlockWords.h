#pragma once
// Dispatch on the Rijndael block width, shared by the portable and the
// processor-instruction ciphers. Internal to engine/crypto.

#include <type_traits>

namespace Engine::Crypto::Detail {

// How far row `row` of a state of `blockWords` columns moves left in ShiftRows:
// 0, 1, 2, 3 for blocks of 4 and 6 columns, 0, 1, 3, 4 for 8 columns.
constexpr int ShiftOfRow(int blockWords, int row) {
    if (row == 0) {
        return 0;
    }
    if (blockWords == 8 && row >= 2) {
        return row + 1;
    }
    return row;
}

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
