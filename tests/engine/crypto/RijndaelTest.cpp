/*
 * Checks a Rijndael cipher with 16, 24 and 32-byte keys and blocks against published AES vectors,
 * libmcrypt and OpenSSL. The parameterised tests drive the cipher object itself, once per
 * implementation, through single blocks and through CBC calls that work in place and hand a chain
 * value from one call to the next. The RijndaelCbc tests mostly cover the two free functions on
 * top, which add and check PKCS7 padding, and their handling of bad sizes, damaged data and wrong
 * keys. Random inputs come from fixed seeds, and the reference helpers record a test failure
 * themselves when their library refuses a call.
 */
#include "engine/crypto/Rijndael.h"

#include "engine/base/Exceptions.h"
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>
#include <mcrypt.h>
#include <openssl/evp.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

// Names the implementation in failure messages of the parameterised tests.
void PrintTo(Rijndael::Implementation implementation, std::ostream* out) {
    // GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the
    // namespace that holds the enum's class. There is no default case: an enumerator added without
    // a case here would print nothing.
    switch (implementation) {
    case Rijndael::Implementation::Portable:
        *out << "Portable";
        break;
    case Rijndael::Implementation::AesInstructions:
        *out << "AesInstructions";
        break;
    case Rijndael::Implementation::Fastest:
        *out << "Fastest";
        break;
    }
}

} // namespace Engine::Crypto

namespace {

using Engine::Crypto::Rijndael;
using Engine::Crypto::RijndaelCbcDecrypt;
using Engine::Crypto::RijndaelCbcEncrypt;
using Bytes = std::vector<std::uint8_t>;

// Two digits make one byte, so "69c4" gives 0x69 and 0xc4. A single digit left over at the end is
// dropped, and a pair that starts with no hex digit makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Draws from the caller's generator, one step per byte, so an extra call or a changed order in a
// test alters all the data drawn after it.
Bytes RandomBytes(std::mt19937& random, std::size_t length) {
    Bytes bytes(length);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// libmcrypt in CBC mode without padding; its algorithm name selects the block size.
Bytes Mcrypt(bool encrypt, const Bytes& key, const Bytes& iv, Bytes data) {
    // The block size is taken from the IV: 32 bytes of IV select "rijndael-256", whatever the key
    // length is. The data must already be whole blocks, since nothing is padded here.
    std::string algorithm = "rijndael-" + std::to_string(iv.size() * 8);
    std::string mode = "cbc";
    MCRYPT module = mcrypt_module_open(algorithm.data(), nullptr, mode.data(), nullptr);
    if (module == MCRYPT_FAILED) {
        ADD_FAILURE() << "mcrypt has no " << algorithm;
        return {};
    }
    // The library takes non-const pointers for key and IV, so it gets copies and the caller's
    // values stay usable for the next call.
    Bytes keyCopy = key;
    Bytes ivCopy = iv;
    if (mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
        ADD_FAILURE() << "mcrypt refused a key of " << key.size() << " bytes";
    } else {
        // Both directions overwrite the data in place. If the initialisation failed, this branch
        // is skipped and the data goes back unchanged, with the failure already recorded.
        const int length = static_cast<int>(data.size());
        const int status =
            encrypt ? mcrypt_generic(module, data.data(), length) : mdecrypt_generic(module, data.data(), length);
        EXPECT_EQ(status, 0);
        // Undoes a successful initialisation only; the module itself is closed on both paths.
        mcrypt_generic_deinit(module);
    }
    mcrypt_module_close(module);
    return data;
}

// Adds between 1 and a full block of bytes, each holding the number added. With a 32-byte block,
// 101 bytes get 27 bytes of value 27, while 0 or 32 bytes get a whole block of value 32, so the
// padding can always be told from the data.
Bytes WithPkcs7(Bytes data, std::size_t block) {
    const std::size_t padding = block - data.size() % block;
    data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
    return data;
}

// A length other than 16 or 24 ends at the 256-bit cipher, which reads 32 bytes from the key
// pointer, so callers must pass one of the three AES key sizes.
const EVP_CIPHER* OpenSslAesCbc(std::size_t keyBytes) {
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    default:
        return EVP_aes_256_cbc();
    }
}

// OpenSSL's AES-CBC with its standard PKCS7 padding.
Bytes OpenSslAes(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& data) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // Padding can lengthen the output by up to one 16-byte AES block; the real size is set once
    // both lengths are known.
    Bytes out(data.size() + 16);
    int written = 0;
    int last = 0;
    // The order matters: the final call writes behind what the update produced, so it needs the
    // count in "written". The chain stops at the first step that fails, and the context is freed
    // before the result is checked.
    const bool ok =
        EVP_CipherInit_ex(context, OpenSslAesCbc(key.size()), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1 &&
        EVP_CipherUpdate(context, out.data(), &written, data.data(), static_cast<int>(data.size())) == 1 &&
        EVP_CipherFinal_ex(context, out.data() + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    EXPECT_TRUE(ok);
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// Used for keys and blocks alike, which gives nine combinations where two loops are nested.
constexpr std::size_t kSizes[] = {16, 24, 32};

// Every test that takes an implementation runs for the portable rounds, the
// processor's 128-bit AES instructions and the fastest path, which decrypts CBC of
// the 32-byte block on the 256-bit instructions where the processor has them (the
// processor paths are skipped on a processor without AES instructions).
class RijndaelImplementation : public testing::TestWithParam<Rijndael::Implementation> {
protected:
    // A skip in SetUp keeps the test body from running, so Make is not reached with an
    // implementation the processor lacks.
    void SetUp() override {
        if (GetParam() != Rijndael::Implementation::Portable && !Rijndael::ProcessorInstructionsAvailable()) {
            GTEST_SKIP() << "no AES instructions on this processor";
        }
    }

    // Also checks that the cipher really runs on the requested path. A silent fallback to the
    // portable rounds would give the same bytes, and the comparisons alone would not notice it.
    // The wide path is expected only for Fastest with a 32-byte block, so AesInstructions must
    // report false even where the processor has the wide instructions.
    Rijndael Make(const Bytes& key, std::size_t blockBytes) const {
        Rijndael cipher(key, blockBytes, GetParam());
        EXPECT_EQ(cipher.UsesProcessorInstructions(), GetParam() != Rijndael::Implementation::Portable);
        EXPECT_EQ(cipher.UsesWideInstructions(), GetParam() == Rijndael::Implementation::Fastest && blockBytes == 32 &&
                                                     Rijndael::WideInstructionsAvailable());
        return cipher;
    }
};

// The first argument, the name prefix, is left empty. The strings returned by the lambda become
// part of the test names, so they must differ from each other and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(, RijndaelImplementation,
                         testing::Values(Rijndael::Implementation::Portable, Rijndael::Implementation::AesInstructions,
                                         Rijndael::Implementation::Fastest),
                         [](const auto& info) {
                             switch (info.param) {
                             case Rijndael::Implementation::Portable:
                                 return "Portable";
                             case Rijndael::Implementation::AesInstructions:
                                 return "Processor";
                             default:
                                 return "Fastest";
                             }
                         });

TEST_P(RijndaelImplementation, AesKnownAnswers) {
    struct Case {
        const char* key;
        const char* cipher;
    };
    // The example vectors of the AES standard, one plain block for the three key sizes.
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    for (const Case& c : cases) {
        const Rijndael cipher = Make(FromHex(c.key), 16);
        // For the 16-byte block the key alone decides: 16, 24 and 32 bytes give 10, 12 and 14
        // rounds.
        EXPECT_EQ(cipher.Rounds(), static_cast<int>(cipher.KeyBytes() / 4 + 6));
        Bytes block(16);
        cipher.EncryptBlock(plain.data(), block.data());
        EXPECT_EQ(block, FromHex(c.cipher)) << c.key;
        // In place, back to the plain block.
        cipher.DecryptBlock(block.data(), block.data());
        EXPECT_EQ(block, plain) << c.key;
    }
}

TEST_P(RijndaelImplementation, AgreesWithMcryptForEveryKeyAndBlockSize) {
    std::mt19937 random(4103);
    for (std::size_t keyBytes : kSizes) {
        for (std::size_t blockBytes : kSizes) {
            SCOPED_TRACE("key " + std::to_string(keyBytes) + ", block " + std::to_string(blockBytes));
            const Bytes key = RandomBytes(random, keyBytes);
            const Bytes iv = RandomBytes(random, blockBytes);
            // Five blocks, later encrypted as two and then three, so neither piece is a single
            // block.
            const Bytes plain = RandomBytes(random, 5 * blockBytes);
            const Rijndael cipher = Make(key, blockBytes);
            EXPECT_EQ(cipher.BlockBytes(), blockBytes);
            // The larger of key and block sets the rounds: a 16-byte key with a 32-byte block
            // needs 32 / 4 + 6 = 14, not the 10 of AES-128.
            EXPECT_EQ(cipher.Rounds(), static_cast<int>(std::max(keyBytes, blockBytes) / 4 + 6));

            const Bytes expected = Mcrypt(true, key, iv, plain);
            // In two pieces, the chain value carrying over between them.
            Bytes data = plain;
            Bytes chain = iv;
            cipher.EncryptCbc(std::span(data).first(2 * blockBytes), chain);
            cipher.EncryptCbc(std::span(data).subspan(2 * blockBytes), chain);
            ASSERT_EQ(data, expected);
            // After encryption the chain must hold the last cipher block, which is what the next
            // piece would be mixed with.
            EXPECT_EQ(chain, Bytes(expected.end() - static_cast<std::ptrdiff_t>(blockBytes), expected.end()));

            // Encryption has moved the chain on, so it must go back to the IV before decryption
            // starts from the first block.
            chain = iv;
            cipher.DecryptCbc(data, chain);
            EXPECT_EQ(data, plain);
            // Runs the reference backwards too, which shows that the helper's two directions match
            // each other.
            EXPECT_EQ(Mcrypt(false, key, iv, expected), plain);

            // Single blocks against mcrypt's CBC with a zero IV, which is the bare cipher.
            Bytes block(blockBytes);
            cipher.EncryptBlock(plain.data(), block.data());
            EXPECT_EQ(block, Mcrypt(true, key, Bytes(blockBytes, 0),
                                    Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(blockBytes))));
        }
    }
}

// The 256-bit path decrypts eight blocks at a time and the rest four, two and one
// at a time: every count of blocks up to a few steps, in two pieces whose split
// falls anywhere, must give mcrypt's plain text and chain.
TEST_P(RijndaelImplementation, DecryptsEveryBlockCountOfTheWideBlockInPieces) {
    std::mt19937 random(832);
    for (std::size_t keyBytes : kSizes) {
        const Bytes key = RandomBytes(random, keyBytes);
        const Bytes iv = RandomBytes(random, 32);
        const Rijndael cipher = Make(key, 32);
        // 27 blocks take three steps of eight, then two and one; 7 blocks take four, two and one.
        // The range therefore meets each remainder after the steps of eight, with and without such
        // a step before it.
        for (std::size_t blocks = 1; blocks <= 27; ++blocks) {
            const Bytes plain = RandomBytes(random, blocks * 32);
            const Bytes encrypted = Mcrypt(true, key, iv, plain);
            // Both bounds are included, so either piece may be empty. An empty piece must leave
            // the chain as it was, or the other piece or the final chain check fails.
            const std::size_t split = 32 * std::uniform_int_distribution<std::size_t>(0, blocks)(random);
            SCOPED_TRACE("key " + std::to_string(keyBytes) + ", blocks " + std::to_string(blocks) + ", split at " +
                         std::to_string(split));
            Bytes data = encrypted;
            Bytes chain = iv;
            cipher.DecryptCbc(std::span(data).first(split), chain);
            cipher.DecryptCbc(std::span(data).subspan(split), chain);
            ASSERT_EQ(data, plain);
            // The data has been overwritten with plain text by now, yet the chain must be the last
            // cipher block, so decryption has to keep that block before replacing it.
            EXPECT_EQ(chain, Bytes(encrypted.end() - 32, encrypted.end()));
        }
    }
}

TEST(RijndaelCbc, PaddingOnTopAgreesWithMcrypt) {
    std::mt19937 random(41031);
    for (std::size_t keyBytes : kSizes) {
        for (std::size_t blockBytes : kSizes) {
            // The lengths sit around the padding's edges: 0 and a full block each gain a whole
            // block of padding, one byte short of a block gains a single byte, and the last one
            // spans several blocks.
            for (std::size_t length :
                 {std::size_t{0}, std::size_t{1}, blockBytes - 1, blockBytes, 3 * blockBytes + 5}) {
                SCOPED_TRACE("key " + std::to_string(keyBytes) + ", block " + std::to_string(blockBytes) + ", length " +
                             std::to_string(length));
                const Bytes key = RandomBytes(random, keyBytes);
                const Bytes iv = RandomBytes(random, blockBytes);
                const Bytes plain = RandomBytes(random, length);
                const Bytes cipher = RijndaelCbcEncrypt(key, iv, plain);
                // The helper does not pad, so the plain text is padded by hand before the two
                // ciphers are compared.
                ASSERT_EQ(cipher, Mcrypt(true, key, iv, WithPkcs7(plain, blockBytes)));
                EXPECT_EQ(RijndaelCbcDecrypt(key, iv, cipher), plain);
            }
        }
    }
}

TEST(RijndaelCbc, AgreesWithOpenSslAesForTheAesBlock) {
    std::mt19937 random(128);
    for (std::size_t keyBytes : kSizes) {
        for (std::size_t length : {0, 1, 15, 16, 17, 100}) {
            SCOPED_TRACE("key " + std::to_string(keyBytes) + ", length " + std::to_string(length));
            const Bytes key = RandomBytes(random, keyBytes);
            const Bytes iv = RandomBytes(random, 16);
            const Bytes plain = RandomBytes(random, length);
            const Bytes cipher = RijndaelCbcEncrypt(key, iv, plain);
            ASSERT_EQ(cipher, OpenSslAes(true, key, iv, plain));
            // Both sides decrypt the same cipher bytes and remove the padding, so this compares
            // the unpadding as well.
            EXPECT_EQ(RijndaelCbcDecrypt(key, iv, cipher), OpenSslAes(false, key, iv, cipher));
        }
    }
}

TEST(RijndaelCbc, RoundTripsEveryLengthAndSize) {
    std::mt19937 random(1000);
    std::uniform_int_distribution<std::size_t> lengths(0, 1000);
    for (std::size_t keyBytes : kSizes) {
        for (std::size_t blockBytes : kSizes) {
            const Bytes key = RandomBytes(random, keyBytes);
            const Bytes iv = RandomBytes(random, blockBytes);
            for (int i = 0; i < 40; ++i) {
                const Bytes plain = RandomBytes(random, lengths(random));
                const Bytes cipher = RijndaelCbcEncrypt(key, iv, plain);
                // The division rounds down and one block is added, so whole blocks still grow: 0
                // bytes give 16 with a 16-byte block, and 1000 bytes give 42 * 24 = 1008 with a
                // 24-byte block.
                ASSERT_EQ(cipher.size(), (plain.size() / blockBytes + 1) * blockBytes);
                ASSERT_EQ(RijndaelCbcDecrypt(key, iv, cipher), plain)
                    << "key " << keyBytes << ", block " << blockBytes << ", length " << plain.size();
            }
        }
    }
}

// The client's text form: 32-byte key and IV, Base64 of the cipher bytes.
TEST(RijndaelCbc, CipherAndTextLengthsOfTheClientsForm) {
    const Bytes key = Text("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    const Bytes iv = Text("abcdefghijklmnopqrstuvwxyz012345");
    struct Case {
        std::size_t plainBytes;
        std::size_t cipherBytes;
        std::size_t textLength;
    };
    // Padding takes 0 and 31 bytes to one block and 32 bytes to two. Base64 then turns each
    // started group of 3 bytes into 4 characters: 32 bytes make 11 groups and 44 characters, 64
    // bytes make 22 groups and 88.
    for (const Case c : {Case{0, 32, 44}, Case{31, 32, 44}, Case{32, 64, 88}}) {
        const Bytes plain(c.plainBytes, 'x');
        const Bytes cipher = RijndaelCbcEncrypt(key, iv, plain);
        EXPECT_EQ(cipher.size(), c.cipherBytes);
        EXPECT_EQ(Engine::Crypto::Base64Encode(cipher).size(), c.textLength);
        // Fixed key and IV: the same text always gives the same cipher.
        EXPECT_EQ(RijndaelCbcEncrypt(key, iv, plain), cipher);
    }
}

TEST(RijndaelCbc, UnsupportedKeyOrIvSizesThrow) {
    const Bytes good(32, 1);
    const Bytes cipher = RijndaelCbcEncrypt(good, good, Text("data"));
    // Includes the direct neighbours of valid sizes, and 20, which is a whole number of 4-byte
    // words but still no supported size.
    for (std::size_t size : {0, 8, 15, 17, 20, 31, 33, 64}) {
        const Bytes bad(size, 1);
        EXPECT_THROW(RijndaelCbcEncrypt(bad, good, cipher), Engine::ArgumentException) << size;
        EXPECT_THROW(RijndaelCbcEncrypt(good, bad, cipher), Engine::ArgumentException) << size;
        // A programming error even when the data would be rejected anyway.
        EXPECT_THROW((void)RijndaelCbcDecrypt(bad, good, {}), Engine::ArgumentException) << size;
        EXPECT_THROW((void)RijndaelCbcDecrypt(good, bad, cipher), Engine::ArgumentException) << size;
        EXPECT_THROW(Rijndael(bad, 16), Engine::ArgumentException) << size;
        EXPECT_THROW(Rijndael(good, size), Engine::ArgumentException) << size;
    }
    // Checks the message as well as the type: it has to name the accepted sizes.
    try {
        (void)RijndaelCbcEncrypt(Bytes(20, 0), good, {});
        FAIL() << "no exception";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("16, 24 or 32"), std::string::npos) << e.what();
    }

    const Rijndael rijndael(good, 32);
    // 40 bytes are one block of 32 and a part of another; the cipher object does not pad, so it
    // must refuse them.
    Bytes partial(40);
    Bytes chain(32);
    EXPECT_THROW(rijndael.EncryptCbc(partial, chain), Engine::ArgumentException);
    Bytes whole(64);
    // 16 bytes would suit a 16-byte block, but the chain has to match this cipher's 32.
    Bytes shortChain(16);
    EXPECT_THROW(rijndael.DecryptCbc(whole, shortChain), Engine::ArgumentException);
}

TEST(RijndaelCbc, DamagedInputGivesNoneOrDifferentBytes) {
    const Bytes key = Text("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    const Bytes iv = Text("abcdefghijklmnopqrstuvwxyz012345");
    // Plain bytes above 32 can never pass as padding of a 32-byte block.
    const Bytes plain(70, 'A');
    const Bytes cipher = RijndaelCbcEncrypt(key, iv, plain);
    // 70 bytes fill two blocks and 6 bytes of the third, which leaves 26 bytes of padding.
    ASSERT_EQ(cipher.size(), 96u);

    // Every truncation: lengths that are not whole blocks are refused outright, whole
    // blocks end in plain bytes that are no padding.
    for (std::size_t length = 0; length < cipher.size(); ++length) {
        const Bytes truncated(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(RijndaelCbcDecrypt(key, iv, truncated).has_value()) << length;
    }
    EXPECT_FALSE(RijndaelCbcDecrypt(key, iv, Bytes(cipher.size() + 1, 0)).has_value());

    // Every single-bit flip either breaks the padding or garbles a block; none gives
    // the plain text back.
    for (std::size_t bit = 0; bit < cipher.size() * 8; ++bit) {
        Bytes flipped = cipher;
        // Counts through the bits of the whole buffer: bit 13 is bit 5 of byte 1, so the mask is
        // 0x20.
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        const auto result = RijndaelCbcDecrypt(key, iv, flipped);
        // A value is allowed here because CBC limits the damage. A flip in the first block garbles
        // plain blocks one and two but leaves the padding in the third intact, so decryption can
        // succeed with different bytes.
        if (result.has_value()) {
            EXPECT_NE(*result, plain) << "bit " << bit;
        }
    }
    // A flip in the last block scrambles the whole last plain block, whose padding
    // then fails for this key and text.
    Bytes lastBlockFlipped = cipher;
    lastBlockFlipped.back() ^= 0x01;
    EXPECT_FALSE(RijndaelCbcDecrypt(key, iv, lastBlockFlipped).has_value());
}

TEST(RijndaelCbc, WrongKeyFailsThePaddingCheck) {
    const Bytes key = Text("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    // Differs from the right key in its last character only.
    const Bytes wrongKey = Text("0123456789ABCDEFGHIJKLMNOPQRSTUW");
    const Bytes iv = Text("abcdefghijklmnopqrstuvwxyz012345");
    // 9 bytes of text and 23 of padding make a single block, so a wrong key scrambles text and
    // padding together.
    const Bytes cipher = RijndaelCbcEncrypt(key, iv, Text("uuid-0000"));
    EXPECT_FALSE(RijndaelCbcDecrypt(wrongKey, iv, cipher).has_value());

    // About one wrong key in 256 gives a last block that ends like padding by chance;
    // the overwhelming majority fail.
    std::mt19937 random(99);
    int passed = 0;
    for (int i = 0; i < 512; ++i) {
        passed += RijndaelCbcDecrypt(RandomBytes(random, 32), iv, cipher).has_value() ? 1 : 0;
    }
    // About 512 / 256 = 2 passes are expected, and 12 leaves a wide margin. The seed is fixed, so
    // the count does not change from run to run.
    EXPECT_LE(passed, 12);
}

} // namespace
