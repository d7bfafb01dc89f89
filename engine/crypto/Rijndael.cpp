/*
 * Encrypts and decrypts with Rijndael for keys and blocks of 16, 24 or 32 bytes, as single blocks
 * or as in-place CBC runs. The constructor expands the key into two round-key arrays, one for each
 * direction, and settles which implementations may serve; after that the const methods only read
 * this state. They try the faster paths first: wide instructions (CBC decryption of 32-byte blocks
 * only), processor instructions, then the portable table rounds. The two free functions at the end
 * wrap a cipher object with padding and their own copy of the IV.
 */
#include "engine/crypto/Rijndael.h"

#include "engine/base/Exceptions.h"
#include "engine/crypto/RijndaelHardware.h"
#include "engine/crypto/detail/BlockWords.h"
#include "engine/crypto/detail/RijndaelWide.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Engine::Crypto {

namespace {

using Detail::WithBlockWords;

// --- Tables, computed at compile time from the field GF(2^8) with x^8+x^4+x^3+x+1.

constexpr std::uint8_t Times2(std::uint8_t a) {
    // The shift is done in int, so the bit leaving the byte lasts until the cast, and 0x1b folds
    // it back in: 0x57 gives 0xae, and 0xae gives 0x15c ^ 0x1b = 0x147, cut to 0x47.
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add product, with xor as the addition: each set bit of `b` adds `a` doubled that many
// times, so a factor of 3 yields a ^ Times2(a).
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = Times2(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t Inverse(std::uint8_t a) {
    // a^254 is a's inverse in the field (and 0 for 0, as the S-box wants).
    std::uint8_t result = 1;
    // `power` runs through a, a^2, a^4 up to a^128. Only the lowest of the eight bits of 254 is
    // clear, so the result gathers 2 + 4 + ... + 128 = 254 factors.
    std::uint8_t power = a;
    for (unsigned exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) {
            result = Multiply(result, power);
        }
        power = Multiply(power, power);
    }
    return result;
}

constexpr std::uint8_t RotateByte(std::uint8_t a, int n) {
    return static_cast<std::uint8_t>((a << n) | (a >> (8 - n)));
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    // Round tables: entry x of encrypt[r] is the MixColumns column that S-box(x) in
    // row r contributes; decrypt[r] the same for InvMixColumns and the inverse S-box.
    std::array<std::array<std::uint32_t, 256>, 4> encrypt{};
    std::array<std::array<std::uint32_t, 256>, 4> decrypt{};
};

// Row 0 sits in the lowest byte whatever the machine's byte order. The shifts in the rounds and in
// the key schedule depend on this, and so does RotateLeft by 8 meaning "one row down".
constexpr std::uint32_t Column(std::uint8_t row0, std::uint8_t row1, std::uint8_t row2, std::uint8_t row3) {
    return std::uint32_t{row0} | (std::uint32_t{row1} << 8) | (std::uint32_t{row2} << 16) | (std::uint32_t{row3} << 24);
}

constexpr std::uint32_t RotateLeft(std::uint32_t word, int bits) {
    // Row 0 asks for a rotation by 0, and shifting a 32-bit word right by 32 would be undefined.
    return bits == 0 ? word : (word << bits) | (word >> (32 - bits));
}

constexpr Tables MakeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t inverse = Inverse(static_cast<std::uint8_t>(x));
        const std::uint8_t s = static_cast<std::uint8_t>(inverse ^ RotateByte(inverse, 1) ^ RotateByte(inverse, 2) ^
                                                         RotateByte(inverse, 3) ^ RotateByte(inverse, 4) ^ 0x63);
        t.sbox[x] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(x);
    }
    // This needs a second pass: inverseSbox is filled in the order of the S-box values, so it is
    // complete only once the first loop has ended.
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const std::uint8_t i = t.inverseSbox[x];
        // Byte in row 0 times the first column of each matrix; the other rows are the
        // same column rotated down.
        const std::uint32_t mix = Column(Multiply(s, 2), s, s, Multiply(s, 3));
        const std::uint32_t inverseMix = Column(Multiply(i, 14), Multiply(i, 9), Multiply(i, 13), Multiply(i, 11));
        for (int row = 0; row < 4; ++row) {
            // For x = 0 the S-box byte is 0x63, so `mix` is 0xa56363c6 and encrypt[1][0] is
            // 0x6363c6a5.
            t.encrypt[row][x] = RotateLeft(mix, 8 * row);
            t.decrypt[row][x] = RotateLeft(inverseMix, 8 * row);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

// Checked while compiling, so a change to the field arithmetic that alters one of these three
// entries stops the build.
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.sbox[0xff] == 0x16);

std::uint32_t Load32(const std::uint8_t* p) { return Column(p[0], p[1], p[2], p[3]); }

void Store32(std::uint8_t* p, std::uint32_t word) {
    p[0] = static_cast<std::uint8_t>(word);
    p[1] = static_cast<std::uint8_t>(word >> 8);
    p[2] = static_cast<std::uint8_t>(word >> 16);
    p[3] = static_cast<std::uint8_t>(word >> 24);
}

std::uint32_t SubWord(std::uint32_t word) {
    return Column(kTables.sbox[word & 0xff], kTables.sbox[(word >> 8) & 0xff], kTables.sbox[(word >> 16) & 0xff],
                  kTables.sbox[word >> 24]);
}

// Used on round keys only; it spares the key schedule a second set of tables without the inverse
// S-box.
std::uint32_t InverseMixColumn(std::uint32_t word) {
    // The decrypt tables fold the inverse S-box in; undo it with the S-box.
    const auto& d = kTables.decrypt;
    const auto& s = kTables.sbox;
    return d[0][s[word & 0xff]] ^ d[1][s[(word >> 8) & 0xff]] ^ d[2][s[(word >> 16) & 0xff]] ^ d[3][s[word >> 24]];
}

// How far row r of the state moves left in ShiftRows: 0, 1, 2, 3 for blocks of 4
// and 6 columns, 0, 1, 3, 4 for 8 columns.
constexpr int Shift(int blockWords, int row) {
    if (row == 0) {
        return 0;
    }
    if (blockWords == 8 && row >= 2) {
        return row + 1;
    }
    return row;
}

// --- The portable rounds: every column of the state is one word.

template <int Nb, class F>
inline void ForEachColumn(F&& f) {
    // Expands to Nb calls in column order. The index arrives as a type, so an expression such as
    // (j + S1) % Nb is known when compiled.
    [&]<int... J>(std::integer_sequence<int, J...>) { (f(std::integral_constant<int, J>{}), ...); }
    (std::make_integer_sequence<int, Nb>{});
}

// The cipher for blocks of Nb columns. It keeps no data of its own: the caller passes the key
// array that fits the direction, whose rounds start WordsPerRound words apart even when Nb is
// smaller.
template <int Nb>
struct Portable {
    static constexpr int S1 = Shift(Nb, 1);
    static constexpr int S2 = Shift(Nb, 2);
    static constexpr int S3 = Shift(Nb, 3);

    // `state` holds the input block xor-ed with the first round key.
    static void EncryptRounds(const std::uint32_t* keys, int rounds, std::uint32_t (&state)[Nb]) {
        const auto& te = kTables.encrypt;
        const auto& sbox = kTables.sbox;
        std::uint32_t next[Nb];
        // Round 0 is the key already xor-ed in, and the last round stands apart below because it
        // has no MixColumns, which the encrypt tables include.
        for (int round = 1; round < rounds; ++round) {
            const std::uint32_t* k = keys + static_cast<std::ptrdiff_t>(round) * Rijndael::WordsPerRound;
            ForEachColumn<Nb>([&](auto j) {
                // One lookup per row does the S-box, ShiftRows and MixColumns together. With 4
                // columns, next[3] takes row 0 from column 3, row 1 from column 0, row 2 from
                // column 1 and row 3 from column 2.
                next[j] = te[0][state[j] & 0xff] ^ te[1][(state[(j + S1) % Nb] >> 8) & 0xff] ^
                          te[2][(state[(j + S2) % Nb] >> 16) & 0xff] ^ te[3][state[(j + S3) % Nb] >> 24] ^ k[j];
            });
            // Copied only when the whole round is done, since later columns still read the old
            // values of earlier ones.
            ForEachColumn<Nb>([&](auto j) { state[j] = next[j]; });
        }
        const std::uint32_t* k = keys + static_cast<std::ptrdiff_t>(rounds) * Rijndael::WordsPerRound;
        ForEachColumn<Nb>([&](auto j) {
            // The plain S-box bytes go back to their own rows, with no mixing between them.
            next[j] = Column(sbox[state[j] & 0xff], sbox[(state[(j + S1) % Nb] >> 8) & 0xff],
                             sbox[(state[(j + S2) % Nb] >> 16) & 0xff], sbox[state[(j + S3) % Nb] >> 24]) ^
                      k[j];
        });
        ForEachColumn<Nb>([&](auto j) { state[j] = next[j]; });
    }

    // Mirrors EncryptRounds, but needs the keys in the order and form of m_DecryptKeys, and
    // `state` already xor-ed with their first row.
    static void DecryptRounds(const std::uint32_t* keys, int rounds, std::uint32_t (&state)[Nb]) {
        const auto& td = kTables.decrypt;
        const auto& inverse = kTables.inverseSbox;
        std::uint32_t next[Nb];
        for (int round = 1; round < rounds; ++round) {
            const std::uint32_t* k = keys + static_cast<std::ptrdiff_t>(round) * Rijndael::WordsPerRound;
            ForEachColumn<Nb>([&](auto j) {
                // Rows move right here, undoing ShiftRows; adding Nb first keeps the index from
                // going negative. With 8 columns, column 0 takes row 2 from (0 + 8 - 3) % 8 = 5
                // and row 3 from column 4.
                next[j] = td[0][state[j] & 0xff] ^ td[1][(state[(j + Nb - S1) % Nb] >> 8) & 0xff] ^
                          td[2][(state[(j + Nb - S2) % Nb] >> 16) & 0xff] ^ td[3][state[(j + Nb - S3) % Nb] >> 24] ^
                          k[j];
            });
            ForEachColumn<Nb>([&](auto j) { state[j] = next[j]; });
        }
        const std::uint32_t* k = keys + static_cast<std::ptrdiff_t>(rounds) * Rijndael::WordsPerRound;
        ForEachColumn<Nb>([&](auto j) {
            next[j] =
                Column(inverse[state[j] & 0xff], inverse[(state[(j + Nb - S1) % Nb] >> 8) & 0xff],
                       inverse[(state[(j + Nb - S2) % Nb] >> 16) & 0xff], inverse[state[(j + Nb - S3) % Nb] >> 24]) ^
                k[j];
        });
        ForEachColumn<Nb>([&](auto j) { state[j] = next[j]; });
    }

    // The whole block is read before any byte is written, so `in` and `out` may be the same block.
    static void EncryptBlock(const std::uint32_t* keys, int rounds, const std::uint8_t* in, std::uint8_t* out) {
        std::uint32_t state[Nb];
        ForEachColumn<Nb>([&](auto j) { state[j] = Load32(in + 4 * j) ^ keys[j]; });
        EncryptRounds(keys, rounds, state);
        ForEachColumn<Nb>([&](auto j) { Store32(out + 4 * j, state[j]); });
    }

    static void DecryptBlock(const std::uint32_t* keys, int rounds, const std::uint8_t* in, std::uint8_t* out) {
        std::uint32_t state[Nb];
        // Row 0 of the decrypt keys is the last encryption round key, the first one to be taken
        // off.
        ForEachColumn<Nb>([&](auto j) { state[j] = Load32(in + 4 * j) ^ keys[j]; });
        DecryptRounds(keys, rounds, state);
        ForEachColumn<Nb>([&](auto j) { Store32(out + 4 * j, state[j]); });
    }

    static void EncryptCbc(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                           std::uint8_t* chain) {
        std::uint32_t state[Nb];
        ForEachColumn<Nb>([&](auto j) { state[j] = Load32(chain + 4 * j); });
        for (std::size_t b = 0; b < blocks; ++b) {
            std::uint8_t* block = data + b * Nb * 4;
            // `state` still holds the previous cipher block, or the chain value for the first
            // block, so this one xor does both the CBC chaining and the first round key.
            ForEachColumn<Nb>([&](auto j) { state[j] ^= Load32(block + 4 * j) ^ keys[j]; });
            EncryptRounds(keys, rounds, state);
            ForEachColumn<Nb>([&](auto j) { Store32(block + 4 * j, state[j]); });
        }
        // Leaves the last cipher block in `chain`, so a following call can carry on the same
        // message.
        ForEachColumn<Nb>([&](auto j) { Store32(chain + 4 * j, state[j]); });
    }

    static void DecryptCbc(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                           std::uint8_t* chain) {
        std::uint32_t previous[Nb];
        ForEachColumn<Nb>([&](auto j) { previous[j] = Load32(chain + 4 * j); });
        for (std::size_t b = 0; b < blocks; ++b) {
            std::uint8_t* block = data + b * Nb * 4;
            std::uint32_t cipher[Nb];
            std::uint32_t state[Nb];
            ForEachColumn<Nb>([&](auto j) {
                // The cipher words are kept aside because the plain text overwrites them in place,
                // while the next block still needs them for its xor.
                cipher[j] = Load32(block + 4 * j);
                state[j] = cipher[j] ^ keys[j];
            });
            DecryptRounds(keys, rounds, state);
            ForEachColumn<Nb>([&](auto j) {
                // `previous` has to be used before the next line replaces it with this block's
                // cipher text.
                Store32(block + 4 * j, state[j] ^ previous[j]);
                previous[j] = cipher[j];
            });
        }
        ForEachColumn<Nb>([&](auto j) { Store32(chain + 4 * j, previous[j]); });
    }
};

bool IsSupportedSize(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

// Key and block sizes are judged separately, so all nine pairings pass. The constructor calls this
// before it derives any word count.
void RequireKeyAndBlock(std::size_t keyBytes, std::size_t blockBytes) {
    if (!IsSupportedSize(keyBytes)) {
        throw ArgumentException("Rijndael key must be 16, 24 or 32 bytes long, not " + std::to_string(keyBytes));
    }
    if (!IsSupportedSize(blockBytes)) {
        throw ArgumentException("Rijndael block (IV) must be 16, 24 or 32 bytes long, not " +
                                std::to_string(blockBytes));
    }
}

} // namespace

bool Rijndael::ProcessorInstructionsAvailable() noexcept { return RijndaelHardware::Available(); }

bool Rijndael::WideInstructionsAvailable() noexcept { return Detail::RijndaelWide::Available(); }

Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes, Implementation implementation) {
    RequireKeyAndBlock(key.size(), blockBytes);
    m_BlockWords = static_cast<int>(blockBytes / 4);
    m_KeyWords = static_cast<int>(key.size() / 4);
    // The larger of the two sizes decides: 16-byte key and block give 4 + 6 = 10 rounds, while a
    // 32-byte block gives 14 even with a 16-byte key.
    m_Rounds = std::max(m_BlockWords, m_KeyWords) + 6;
    m_UsesProcessor = implementation != Implementation::Portable && ProcessorInstructionsAvailable();
    // Both flags can be set at once; DecryptCbc then asks this one first. Any choice other than
    // Fastest rules the wide path out.
    m_UsesWide = implementation == Implementation::Fastest && m_BlockWords == 8 && WideInstructionsAvailable();

    // Key expansion over the words in order; the schedule puts each round's
    // m_BlockWords words at the start of its row.
    const int total = m_BlockWords * (m_Rounds + 1);
    // Filled without gaps, unlike the two key arrays: 4 * 11 = 44 words for 16-byte key and block,
    // up to 8 * 15 = 120 when either has 32 bytes.
    Schedule words{};
    for (int i = 0; i < m_KeyWords; ++i) {
        words[i] = Load32(key.data() + 4 * static_cast<std::ptrdiff_t>(i));
    }
    std::uint8_t roundConstant = 1;
    for (int i = m_KeyWords; i < total; ++i) {
        std::uint32_t temp = words[i - 1];
        if (i % m_KeyWords == 0) {
            // RotWord moves row 1 to row 0, which is the lowest byte here.
            temp = SubWord(RotateLeft(temp, 24)) ^ roundConstant;
            // Doubling in the field keeps the constant within a byte: after 0x80 comes 0x1b. A
            // 16-byte key with a 32-byte block goes well past that point, using 29 constants.
            roundConstant = Times2(roundConstant);
        } else if (m_KeyWords > 6 && i % m_KeyWords == 4) {
            // Only 32-byte keys get here, for words 12, 20, 28 and so on: an extra substitution
            // with neither rotation nor round constant.
            temp = SubWord(temp);
        }
        words[i] = words[i - m_KeyWords] ^ temp;
    }
    for (int round = 0; round <= m_Rounds; ++round) {
        for (int j = 0; j < m_BlockWords; ++j) {
            // With 4 columns, word 9 is round 2, column 1. Columns from m_BlockWords up to
            // WordsPerRound are not written here.
            const std::uint32_t word = words[round * m_BlockWords + j];
            m_EncryptKeys[round * WordsPerRound + j] = word;
            // The equivalent inverse cipher applies the keys backwards, the inner ones
            // passed through InvMixColumns.
            const int target = (m_Rounds - round) * WordsPerRound + j;
            // InvMixColumns is linear, so a key passed through it can be added after that step
            // instead of before. The first and last keys have no such step beside them and stay as
            // they are. With 10 rounds, the key of round 3 lands in row 7.
            m_DecryptKeys[target] = (round == 0 || round == m_Rounds) ? word : InverseMixColumn(word);
        }
    }
}

// Reads and writes exactly one block of BlockBytes() bytes; the pointers carry no length, so the
// caller has to guarantee the room.
void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
#if ENGINE_CRYPTO_RIJNDAEL_HARDWARE
    if (m_UsesProcessor) {
        RijndaelHardware::EncryptBlock(m_EncryptKeys.data(), m_BlockWords, m_Rounds, in, out);
        return;
    }
#endif
    // Turns the column count held at run time into a compile-time one, which Portable needs as its
    // template argument.
    WithBlockWords(m_BlockWords, [&](auto nb) {
        Portable<decltype(nb)::value>::EncryptBlock(m_EncryptKeys.data(), m_Rounds, in, out);
    });
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
#if ENGINE_CRYPTO_RIJNDAEL_HARDWARE
    if (m_UsesProcessor) {
        // Takes m_DecryptKeys, as the portable path does; the encrypt keys would give wrong plain
        // text without any error.
        RijndaelHardware::DecryptBlock(m_DecryptKeys.data(), m_BlockWords, m_Rounds, in, out);
        return;
    }
#endif
    WithBlockWords(m_BlockWords, [&](auto nb) {
        Portable<decltype(nb)::value>::DecryptBlock(m_DecryptKeys.data(), m_Rounds, in, out);
    });
}

namespace {

// Runs before any byte is touched, so a refused call leaves data and chain as they were. Empty
// data passes, 0 being a multiple of every block size.
void RequireCbcSizes(std::size_t dataBytes, std::size_t chainBytes, std::size_t blockBytes) {
    if (chainBytes != blockBytes) {
        throw ArgumentException("CBC chain value must be one block (" + std::to_string(blockBytes) + " bytes), not " +
                                std::to_string(chainBytes));
    }
    if (dataBytes % blockBytes != 0) {
        throw ArgumentException("CBC data must be whole blocks of " + std::to_string(blockBytes) + " bytes, not " +
                                std::to_string(dataBytes) + " bytes");
    }
}

} // namespace

// Each block needs the cipher text of the one before it, so blocks cannot be worked on side by
// side; that is why only DecryptCbc has a wide path.
void Rijndael::EncryptCbc(std::span<std::uint8_t> data, std::span<std::uint8_t> chain) const {
    RequireCbcSizes(data.size(), chain.size(), BlockBytes());
    const std::size_t blocks = data.size() / BlockBytes();
    // With no data the chain value stays unchanged.
    if (blocks == 0) {
        return;
    }
#if ENGINE_CRYPTO_RIJNDAEL_HARDWARE
    if (m_UsesProcessor) {
        RijndaelHardware::EncryptCbc(m_EncryptKeys.data(), m_BlockWords, m_Rounds, data.data(), blocks, chain.data());
        return;
    }
#endif
    WithBlockWords(m_BlockWords, [&](auto nb) {
        Portable<decltype(nb)::value>::EncryptCbc(m_EncryptKeys.data(), m_Rounds, data.data(), blocks, chain.data());
    });
}

void Rijndael::DecryptCbc(std::span<std::uint8_t> data, std::span<std::uint8_t> chain) const {
    RequireCbcSizes(data.size(), chain.size(), BlockBytes());
    const std::size_t blocks = data.size() / BlockBytes();
    if (blocks == 0) {
        return;
    }
#if ENGINE_CRYPTO_RIJNDAEL_WIDE
    // No block width is passed: m_UsesWide is set only for blocks of 8 columns.
    if (m_UsesWide) {
        Detail::RijndaelWide::DecryptCbc(m_DecryptKeys.data(), m_Rounds, data.data(), blocks, chain.data());
        return;
    }
#endif
#if ENGINE_CRYPTO_RIJNDAEL_HARDWARE
    if (m_UsesProcessor) {
        RijndaelHardware::DecryptCbc(m_DecryptKeys.data(), m_BlockWords, m_Rounds, data.data(), blocks, chain.data());
        return;
    }
#endif
    WithBlockWords(m_BlockWords, [&](auto nb) {
        Portable<decltype(nb)::value>::DecryptCbc(m_DecryptKeys.data(), m_Rounds, data.data(), blocks, chain.data());
    });
}

// The IV's length chooses the block size, and an unsupported key or IV length throws from the
// constructor.
std::vector<std::uint8_t> RijndaelCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plain) {
    const Rijndael cipher(key, iv.size());
    const std::size_t block = cipher.BlockBytes();
    // At least one byte is always added, so that the end can be found again: with 16-byte blocks,
    // 20 bytes get 12 more and 16 bytes get a full block of 16.
    const std::size_t padding = block - plain.size() % block;
    // Every byte starts as the padding value; the copy below then overwrites all but the tail.
    std::vector<std::uint8_t> data(plain.size() + padding, static_cast<std::uint8_t>(padding));
    std::copy(plain.begin(), plain.end(), data.begin());
    // Room for the largest block. EncryptCbc writes to its chain, so it gets this copy and not the
    // caller's read-only IV.
    std::array<std::uint8_t, 32> chain{};
    std::copy(iv.begin(), iv.end(), chain.begin());
    cipher.EncryptCbc(data, std::span(chain.data(), block));
    return data;
}

// Cipher bytes that cannot be right give none, while an unsupported key or IV length still throws,
// as in RijndaelCbcEncrypt.
std::optional<std::vector<std::uint8_t>> RijndaelCbcDecrypt(std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> cipherBytes) {
    const Rijndael cipher(key, iv.size());
    const std::size_t block = cipher.BlockBytes();
    // Even an empty plain text encrypts to one block, so empty input is refused; this also makes
    // sure that data.back() below has a byte to read.
    if (cipherBytes.empty() || cipherBytes.size() % block != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(cipherBytes.begin(), cipherBytes.end());
    std::array<std::uint8_t, 32> chain{};
    std::copy(iv.begin(), iv.end(), chain.begin());
    cipher.DecryptCbc(data, std::span(chain.data(), block));

    const std::uint8_t padding = data.back();
    // With 16-byte blocks, 0 and 17 are refused. The upper limit also keeps `paddingStart` inside
    // the data, which holds at least one block.
    if (padding == 0 || padding > block) {
        return std::nullopt;
    }
    const auto paddingStart = data.end() - padding;
    // A last byte of 3 requires the final three bytes to be 3, 3, 3; an ending of 2, 3, 3 gives
    // none.
    if (!std::all_of(paddingStart, data.end(), [padding](std::uint8_t b) { return b == padding; })) {
        return std::nullopt;
    }
    // When the only block is all padding, the result is an empty array, which is distinct from
    // none.
    data.erase(paddingStart, data.end());
    return data;
}

} // namespace Engine::Crypto
