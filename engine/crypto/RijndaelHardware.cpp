/*
 * Runs Rijndael encryption and decryption, by single block or by in-place CBC, on the processor's
 * 128-bit AES instructions. Each public function turns the run-time block width into a template
 * instance once, so the round loops hold no width tests. There a block is loaded into registers,
 * xor-ed with key row 0, taken through rounds that rearrange bytes before the AES instruction, and
 * stored. Between calls, CBC state lives only in the caller's chain buffer. The cipher functions
 * do not check the processor, so Available must have returned true before they are called.
 */
#include "engine/crypto/RijndaelHardware.h"

#if ENGINE_CRYPTO_RIJNDAEL_HARDWARE

#include "engine/crypto/detail/BlockWords.h"

#include <array>
#include <immintrin.h>

// The AES round instructions work on 4 columns: AESENC is ShiftRows (row r moves
// left by r within the 4 columns), SubBytes, MixColumns and the round key. SubBytes
// and MixColumns do not care which column a byte came from, so a wider Rijndael
// block runs as two registers of 4 columns each (6-column blocks leave the last two
// unused): before each round a byte shuffle puts every byte where the instruction's
// own ShiftRows will carry it to the place Rijndael's ShiftRows wants. Decryption
// does the same with AESDEC and InvShiftRows. For a 4-column block the shuffle is
// the identity and is left out: that is plain AES.

#define ENGINE_CRYPTO_AES_TARGET __attribute__((target("aes,ssse3")))

namespace Engine::Crypto::RijndaelHardware {

namespace {

using Detail::ShiftOfRow;
using Detail::WithBlockWords;

// masks[2 * target + source]: PSHUFB control that picks from register `source` the
// bytes that register `target` needs before the round instruction; 0x80 clears.
using ShuffleMasks = std::array<std::array<std::uint8_t, 16>, 4>;

// Works backwards from where the instruction will drop each byte: find the column it lands in,
// find the state column Rijndael's own shift takes that byte from, and pick it if it lies in
// `source`. Encrypting 8 columns with target 0, position 0, row 2: the byte lands in column 2 and
// the shift is 3, so it comes from column 5, which is column 1 of register b; masks[1][2] becomes
// 4 * 1 + 2 = 6 and masks[0][2] stays 0x80.
constexpr ShuffleMasks MakeMasks(int blockWords, bool decrypt) {
    ShuffleMasks masks{};
    for (int target = 0; target < 2; ++target) {
        for (int source = 0; source < 2; ++source) {
            for (int position = 0; position < 4; ++position) {
                for (int row = 0; row < 4; ++row) {
                    // The instruction's ShiftRows takes the byte at `position` of this row
                    // to column `column` of the register.
                    const int column = decrypt ? (position + row) % 4 : (position - row + 4) % 4;
                    const int stateColumn = 4 * target + column;
                    std::uint8_t pick = 0x80;
                    // With 6 columns, target 1 also spans columns 6 and 7, which are not part of
                    // the state; their bytes stay cleared.
                    if (stateColumn < blockWords) {
                        const int shift = ShiftOfRow(blockWords, row);
                        // Encryption moves rows left, so the byte comes from the right; decryption
                        // takes it from the left. Adding blockWords keeps the modulo from going
                        // negative: column 0 with shift 3 of 6 gives 3, not -3.
                        const int from = decrypt ? (stateColumn - shift + blockWords) % blockWords
                                                 : (stateColumn + shift) % blockWords;
                        if (from / 4 == source) {
                            pick = static_cast<std::uint8_t>(4 * (from % 4) + row);
                        }
                    }
                    masks[2 * target + source][4 * position + row] = pick;
                }
            }
        }
    }
    return masks;
}

constexpr ShuffleMasks kEncrypt6 = MakeMasks(6, false);
constexpr ShuffleMasks kDecrypt6 = MakeMasks(6, true);
constexpr ShuffleMasks kEncrypt8 = MakeMasks(8, false);
constexpr ShuffleMasks kDecrypt8 = MakeMasks(8, true);

// Meant for 6 and 8 columns: Nb == 4 would get the 8-column tables, so LoadControls handles that
// width before coming here.
template <int Nb>
constexpr const ShuffleMasks& Masks(bool decrypt) {
    if constexpr (Nb == 6) {
        return decrypt ? kDecrypt6 : kEncrypt6;
    } else {
        return decrypt ? kDecrypt8 : kEncrypt8;
    }
}

// A state of Nb columns: a holds columns 0-3, b columns 4-7 (unused for Nb == 4).
struct State {
    __m128i a;
    // For Nb == 6 the upper 8 bytes may hold leftovers after a round. They do no harm: the masks
    // pick only from columns 0-5, and Store drops them.
    __m128i b;
};

// A schedule row is 8 words whatever the block width, and `half` picks its first or last 4: round
// 3, half 1 starts at word 28.
ENGINE_CRYPTO_AES_TARGET inline __m128i Key(const std::uint32_t* keys, int round, int half) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + static_cast<std::ptrdiff_t>(round) * 8 +
                                                            static_cast<std::ptrdiff_t>(half) * 4));
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline State Load(const std::uint8_t* p) {
    State s;
    s.a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (Nb == 8) {
        s.b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    } else if constexpr (Nb == 6) {
        // Reads just 8 bytes and zeroes the rest; a 16-byte load would run past the end of a
        // 24-byte block.
        s.b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
    } else {
        s.b = _mm_setzero_si128();
    }
    return s;
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline void Store(std::uint8_t* p, const State& s) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s.a);
    if constexpr (Nb == 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), s.b);
    } else if constexpr (Nb == 6) {
        // Writes 8 bytes only, since the next 8 may belong to the following CBC block or lie
        // beyond the buffer.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), s.b);
    }
}

ENGINE_CRYPTO_AES_TARGET inline State Xor(const State& x, const State& y) {
    return {_mm_xor_si128(x.a, y.a), _mm_xor_si128(x.b, y.b)};
}

// The four shuffle controls of one direction, loaded once per call.
struct Controls {
    __m128i aToA;
    __m128i bToA;
    __m128i aToB;
    __m128i bToB;
};

template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline Controls LoadControls(bool decrypt) {
    if constexpr (Nb == 4) {
        const __m128i unused = _mm_setzero_si128();
        return {unused, unused, unused, unused};
    } else {
        const ShuffleMasks& m = Masks<Nb>(decrypt);
        // The order must match both the fields of Controls and the index 2 * target + source: m[1]
        // is target a from source b, m[2] is target b from source a.
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(m[0].data())),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(m[1].data())),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(m[2].data())),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(m[3].data()))};
    }
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline State Arrange(const State& s, const Controls& c) {
    if constexpr (Nb == 4) {
        (void)c;
        return s;
    } else {
        // The two shuffles can be joined with OR because a byte picked by one control is cleared
        // by the other.
        return {_mm_or_si128(_mm_shuffle_epi8(s.a, c.aToA), _mm_shuffle_epi8(s.b, c.bToA)),
                _mm_or_si128(_mm_shuffle_epi8(s.a, c.aToB), _mm_shuffle_epi8(s.b, c.bToB))};
    }
}

// `s` has been xor-ed with the round-0 key.
template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline State EncryptRounds(State s, const std::uint32_t* keys, int rounds, const Controls& c) {
    // Applies key rows 1 to `rounds`. The last one stands outside the loop because the final round
    // has no MixColumns, so 14 rounds are 13 AESENC and one AESENCLAST.
    for (int round = 1; round < rounds; ++round) {
        s = Arrange<Nb>(s, c);
        s.a = _mm_aesenc_si128(s.a, Key(keys, round, 0));
        if constexpr (Nb != 4) {
            s.b = _mm_aesenc_si128(s.b, Key(keys, round, 1));
        }
    }
    s = Arrange<Nb>(s, c);
    s.a = _mm_aesenclast_si128(s.a, Key(keys, rounds, 0));
    if constexpr (Nb != 4) {
        s.b = _mm_aesenclast_si128(s.b, Key(keys, rounds, 1));
    }
    return s;
}

// AESDEC applies InvMixColumns before it xors the key, so `keys` must be the schedule of the
// equivalent inverse cipher, in the order of use. The encryption schedule, even reversed, would
// give wrong bytes.
template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline State DecryptRounds(State s, const std::uint32_t* keys, int rounds, const Controls& c) {
    for (int round = 1; round < rounds; ++round) {
        s = Arrange<Nb>(s, c);
        s.a = _mm_aesdec_si128(s.a, Key(keys, round, 0));
        if constexpr (Nb != 4) {
            s.b = _mm_aesdec_si128(s.b, Key(keys, round, 1));
        }
    }
    s = Arrange<Nb>(s, c);
    s.a = _mm_aesdeclast_si128(s.a, Key(keys, rounds, 0));
    if constexpr (Nb != 4) {
        s.b = _mm_aesdeclast_si128(s.b, Key(keys, rounds, 1));
    }
    return s;
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET inline State FirstKey(const std::uint32_t* keys) {
    return {Key(keys, 0, 0), Nb == 4 ? _mm_setzero_si128() : Key(keys, 0, 1)};
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET void EncryptBlockT(const std::uint32_t* keys, int rounds, const std::uint8_t* in,
                                            std::uint8_t* out) {
    const Controls c = LoadControls<Nb>(false);
    // The whole input is in registers before the first byte is written, which is what lets `in`
    // and `out` be the same buffer.
    Store<Nb>(out, EncryptRounds<Nb>(Xor(Load<Nb>(in), FirstKey<Nb>(keys)), keys, rounds, c));
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET void DecryptBlockT(const std::uint32_t* keys, int rounds, const std::uint8_t* in,
                                            std::uint8_t* out) {
    const Controls c = LoadControls<Nb>(true);
    Store<Nb>(out, DecryptRounds<Nb>(Xor(Load<Nb>(in), FirstKey<Nb>(keys)), keys, rounds, c));
}

template <int Nb>
ENGINE_CRYPTO_AES_TARGET void EncryptCbcT(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                                          std::uint8_t* chain) {
    const Controls c = LoadControls<Nb>(false);
    const State first = FirstKey<Nb>(keys);
    State s = Load<Nb>(chain);
    // Each block needs the cipher block before it, so encryption cannot be paired as decryption
    // is. `s` is both the result just stored and the next chain value; with zero blocks the chain
    // is written back unchanged.
    for (std::size_t i = 0; i < blocks; ++i) {
        std::uint8_t* block = data + i * Nb * 4;
        s = EncryptRounds<Nb>(Xor(Xor(s, Load<Nb>(block)), first), keys, rounds, c);
        Store<Nb>(block, s);
    }
    Store<Nb>(chain, s);
}

// Blocks decrypt independently in CBC; two at a time keeps the round units busy
// while each one waits on the previous instruction's result.
template <int Nb>
ENGINE_CRYPTO_AES_TARGET void DecryptCbcT(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                                          std::uint8_t* chain) {
    constexpr std::size_t blockBytes = static_cast<std::size_t>(Nb) * 4;
    const Controls c = LoadControls<Nb>(true);
    const State first = FirstKey<Nb>(keys);
    State previous = Load<Nb>(chain);
    std::size_t i = 0;
    // Five blocks run as pairs at 0 and 2, leaving block 4 to the loop below. Comparing i + 2
    // avoids blocks - 2, which would wrap around for zero or one block.
    for (; i + 2 <= blocks; i += 2) {
        std::uint8_t* block = data + i * blockBytes;
        // Both cipher blocks stay in registers because the stores below overwrite them in place,
        // while cipher0 is still needed for the second block and cipher1 for the next pair.
        const State cipher0 = Load<Nb>(block);
        const State cipher1 = Load<Nb>(block + blockBytes);
        State s0 = Xor(cipher0, first);
        State s1 = Xor(cipher1, first);
        for (int round = 1; round < rounds; ++round) {
            s0 = Arrange<Nb>(s0, c);
            s1 = Arrange<Nb>(s1, c);
            const __m128i ka = Key(keys, round, 0);
            s0.a = _mm_aesdec_si128(s0.a, ka);
            s1.a = _mm_aesdec_si128(s1.a, ka);
            if constexpr (Nb != 4) {
                const __m128i kb = Key(keys, round, 1);
                s0.b = _mm_aesdec_si128(s0.b, kb);
                s1.b = _mm_aesdec_si128(s1.b, kb);
            }
        }
        s0 = Arrange<Nb>(s0, c);
        s1 = Arrange<Nb>(s1, c);
        const __m128i ka = Key(keys, rounds, 0);
        s0.a = _mm_aesdeclast_si128(s0.a, ka);
        s1.a = _mm_aesdeclast_si128(s1.a, ka);
        if constexpr (Nb != 4) {
            const __m128i kb = Key(keys, rounds, 1);
            s0.b = _mm_aesdeclast_si128(s0.b, kb);
            s1.b = _mm_aesdeclast_si128(s1.b, kb);
        }
        Store<Nb>(block, Xor(s0, previous));
        Store<Nb>(block + blockBytes, Xor(s1, cipher0));
        previous = cipher1;
    }
    // Runs at most once, for the last block of an odd count.
    for (; i < blocks; ++i) {
        std::uint8_t* block = data + i * blockBytes;
        const State cipher = Load<Nb>(block);
        Store<Nb>(block, Xor(DecryptRounds<Nb>(Xor(cipher, first), keys, rounds, c), previous));
        previous = cipher;
    }
    Store<Nb>(chain, previous);
}

} // namespace

// Asks for the same two features that ENGINE_CRYPTO_AES_TARGET compiles for: AES for the rounds
// and SSSE3 for the byte shuffle. The answer is computed on the first call and kept.
bool Available() noexcept {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
    }();
    return available;
}

// `nb` is an integral_constant, so its type carries the width into the template argument. The keys
// must be the encryption schedule; DecryptBlock and DecryptCbc take the decryption one.
void EncryptBlock(const std::uint32_t* keys, int blockWords, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    WithBlockWords(blockWords, [&](auto nb) { EncryptBlockT<decltype(nb)::value>(keys, rounds, in, out); });
}

void DecryptBlock(const std::uint32_t* keys, int blockWords, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    WithBlockWords(blockWords, [&](auto nb) { DecryptBlockT<decltype(nb)::value>(keys, rounds, in, out); });
}

void EncryptCbc(const std::uint32_t* keys, int blockWords, int rounds, std::uint8_t* data, std::size_t blocks,
                std::uint8_t* chain) {
    WithBlockWords(blockWords, [&](auto nb) { EncryptCbcT<decltype(nb)::value>(keys, rounds, data, blocks, chain); });
}

// `data` must hold blocks * blockWords * 4 bytes and `chain` one block; neither length is checked
// here.
void DecryptCbc(const std::uint32_t* keys, int blockWords, int rounds, std::uint8_t* data, std::size_t blocks,
                std::uint8_t* chain) {
    WithBlockWords(blockWords, [&](auto nb) { DecryptCbcT<decltype(nb)::value>(keys, rounds, data, blocks, chain); });
}

} // namespace Engine::Crypto::RijndaelHardware

#else

namespace Engine::Crypto::RijndaelHardware {

// In this build the header declares no cipher functions, so callers must also guard those calls
// with ENGINE_CRYPTO_RIJNDAEL_HARDWARE.
bool Available() noexcept { return false; }

} // namespace Engine::Crypto::RijndaelHardware

#endif
