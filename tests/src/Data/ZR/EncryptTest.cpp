/*
 * Checks the encryption helpers in their byte, text, in-place, ranged and file forms, and the
 * separate byte scrambler. The text form is Base64 around the cipher bytes, so decrypting can fail
 * in two ways: text that is not Base64 throws, while bytes that do not decrypt give no value and
 * one log entry. The cipher is compared with a second library, and the other decrypting forms are
 * then compared with the plain one. The file tests work on files under the fixture's paths and
 * also check what happens to the destination on failure.
 */
#include "src/Data/ZR/Encrypt.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"
#include "engine/crypto/Base64.h"
#include "engine/storage/IOException.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using ZR::Encrypt;

// Key and IV are 32 bytes each. The length of the IV sets the block size, so with this pair a
// block is 32 bytes, and the sizes expected in the tests below rest on that.
const std::string kKey = "0123456789abcdefghijklmnopqrstuv";
const std::string kIv = "vutsrqponmlkjihgfedcba9876543210";

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The same cipher from an independent library: Rijndael with the block size of
// the IV, CBC, over data padded by hand with PKCS7.
Bytes ReferenceEncrypt(const std::string& key, const std::string& iv, Bytes data) {
    // In CBC mode the IV is exactly one block long, so its length tells which block size to ask
    // for: 32, 24 or otherwise 16 bytes. The key length is passed separately when the cipher is
    // initialized.
    const char* algorithm = iv.size() == 32 ? "rijndael-256" : iv.size() == 24 ? "rijndael-192" : "rijndael-128";
    MCRYPT module = mcrypt_module_open(const_cast<char*>(algorithm), nullptr, const_cast<char*>("cbc"), nullptr);
    EXPECT_TRUE(module != MCRYPT_FAILED);
    const std::size_t block = iv.size();
    // PKCS7 adds between one byte and a whole block, and each added byte holds the number of bytes
    // added. With 32-byte blocks, 100 bytes get 28 more, while 64 bytes get a full 32. This is
    // also why empty data encrypts to one block.
    const std::size_t pad = block - data.size() % block;
    data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
    // The C interface takes non-const pointers, so it is given copies and the caller's key and IV
    // stay untouched.
    std::string keyCopy = key;
    std::string ivCopy = iv;
    EXPECT_EQ(mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()), 0);
    // The data is encrypted in its own buffer, and its length must be a multiple of the block
    // size, which the padding above ensures.
    EXPECT_EQ(mcrypt_generic(module, data.data(), static_cast<int>(data.size())), 0);
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    return data;
}

// Key size and block size are varied independently, since a mistake in one can hide when both are
// equal. Each text is also decrypted again, so both directions are covered.
TEST(Encrypt, TextFormMatchesAnIndependentRijndael) {
    struct Case {
        std::string key, iv, plain;
    };
    const Case cases[] = {
        {kKey, kIv, ""},
        {kKey, kIv, "\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6\xE3\x83\xBC id 12345"}, // UTF-8 text
        {kKey, kIv, std::string(100, 'x')},
        {kKey.substr(0, 16), kIv.substr(0, 16), "128-bit key and block"},
        {kKey.substr(0, 24), kIv, "192-bit key, 256-bit block"},
        {kKey, kIv.substr(0, 24), "256-bit key, 192-bit block"},
    };
    for (const Case& c : cases) {
        const std::string text = Encrypt::encryptData(c.plain, c.key, c.iv);
        const auto cipher = Engine::Crypto::Base64Decode(text);
        // The decoded bytes are dereferenced on the next line, so the test has to stop here when
        // the text is not Base64.
        ASSERT_TRUE(cipher) << text;
        EXPECT_EQ(*cipher, ReferenceEncrypt(c.key, c.iv, BytesOf(c.plain))) << c.plain;
        EXPECT_EQ(Encrypt::decryptData(text, c.key, c.iv), c.plain);
    }
}

// The plain text grows to the next multiple of 32 above its length, and Base64 then writes four
// characters for every three bytes begun. 31 bytes fill one block of 32 and give 44 characters. 32
// bytes need a second block for the padding, so 64 bytes give 88, and 64 bytes become 96 and give
// 128.
TEST(Encrypt, TextLengthsFollowTheBlocks) {
    struct Case {
        std::size_t plainBytes;
        std::size_t base64Chars;
    };
    const Case cases[] = {{0, 44}, {1, 44}, {31, 44}, {32, 88}, {63, 88}, {64, 128}};
    for (const Case& c : cases) {
        const std::string text = Encrypt::encryptData(std::string(c.plainBytes, 'a'), kKey, kIv);
        EXPECT_EQ(text.size(), c.base64Chars) << c.plainBytes << " bytes";
    }
}

// The IV is passed in and nothing random is added, so equal input gives equal text. Code that
// compares or looks up encrypted texts can rely on this.
TEST(Encrypt, IsDeterministicForOneKeyAndIv) {
    EXPECT_EQ(Encrypt::encryptData("UUID", kKey, kIv), Encrypt::encryptData("UUID", kKey, kIv));
    // The key serves as a second IV here because it has the same length, so nothing but the IV's
    // content changes.
    EXPECT_NE(Encrypt::encryptData("UUID", kKey, kIv), Encrypt::encryptData("UUID", kKey, kKey));
    EXPECT_EQ(Encrypt::encryptData(BytesOf("UUID"), kKey, kIv), Encrypt::encryptData("UUID", kKey, kIv));
}

TEST(Encrypt, FailedDecryptionGivesNoneAndIsLoggedWithTheSceneTag) {
    const std::string text = Encrypt::encryptData("the device uuid", kKey, kIv);
    Bytes cipher = *Engine::Crypto::Base64Decode(text);
    Bytes flippedLast = cipher;
    // Changing a byte of the last cipher block garbles that whole block when it is decrypted,
    // including the padding at its end, and the padding check then rejects it.
    flippedLast.back() ^= 0x01;

    struct Case {
        const char* what;
        Bytes data;
        std::string key;
    };
    const Case cases[] = {
        {"wrong key", cipher, "0123456789abcdefghijklmnopqrstuX"},
        {"truncated", Bytes(cipher.begin(), cipher.end() - 1), kKey},
        {"empty", Bytes{}, kKey},
        {"last byte damaged", flippedLast, kKey},
        {"key of no cipher size", cipher, "short"},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        EXPECT_EQ(Encrypt::decryptDataToByte(c.data, c.key, kIv), std::nullopt) << c.what;
        EXPECT_EQ(Encrypt::decryptData(std::span<const std::uint8_t>(c.data), c.key, kIv), std::nullopt) << c.what;
        // The byte form and the text form were each called once, so two entries mean one for each
        // failure.
        ASSERT_EQ(log.Entries().size(), 2u) << c.what;
        for (const auto& entry : log.Entries()) {
            // Searching backwards from position 0 can match just at the very start, so this asks
            // whether the message begins with the tag.
            EXPECT_EQ(entry.message.rfind("[Scene]", 0), 0u) << entry.message;
            // The key must not appear in the message, since logs may be kept or passed on.
            EXPECT_EQ(entry.message.find(c.key), std::string::npos) << entry.message;
        }
    }
}

TEST(Encrypt, TheTextFormDecryptsAsTheByteForm) {
    std::string plain;
    for (int i = 0; i < 3000; ++i) {
        // Both pieces are three bytes long in UTF-8, so the text has 9000 bytes. That is no
        // multiple of 32, so characters lie across block borders, which would show up a form that
        // converted each block to text on its own.
        plain += i % 7 == 0 ? "行" : "row";
    }
    const std::string text = Encrypt::encryptData(plain, kKey, kIv);
    EXPECT_EQ(Encrypt::decryptData(text, kKey, kIv), plain);

    Bytes cipher = *Engine::Crypto::Base64Decode(text);
    Bytes flippedLast = cipher;
    flippedLast.back() ^= 0x01;
    struct Case {
        const char* what;
        std::string text;
        std::string key;
    };
    const Case cases[] = {
        {"wrong key", text, "0123456789abcdefghijklmnopqrstuX"},
        {"not whole blocks", Engine::Crypto::Base64Encode(Bytes(cipher.begin(), cipher.end() - 1)), kKey},
        {"empty", "", kKey},
        {"last byte damaged", Engine::Crypto::Base64Encode(flippedLast), kKey},
        {"key of no cipher size", text, "short"},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        EXPECT_EQ(Encrypt::decryptData(c.text, c.key, kIv), std::nullopt) << c.what;
        // This form logs once for each failure, under the name of the byte form.
        ASSERT_EQ(log.Entries().size(), 1u) << c.what;
        EXPECT_EQ(log.Entries()[0].message.rfind("[Scene]Encrypt.decryptDataToByte", 0), 0u)
            << log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[0].message.find(c.key), std::string::npos) << log.Entries()[0].message;
    }
}

// Decrypting in the text's own buffer answers as decrypting into a new one,
// for every kind of text: a long one (decoded many digits at a time), one that
// decrypts to bytes that are not UTF-8, ones that do not decrypt, and ones
// that are not Base64.
TEST(Encrypt, DecryptingInPlaceAnswersAsDecryptingIntoANewBuffer) {
    std::string plain;
    for (int i = 0; i < 20000; ++i) {
        plain += i % 7 == 0 ? "行" : "row";
    }
    const std::string text = Encrypt::encryptData(plain, kKey, kIv);
    Bytes flippedLast = *Engine::Crypto::Base64Decode(text);
    flippedLast.back() ^= 0x01;
    // The kinds are a good text, one that decrypts to bytes that are not UTF-8, three that are
    // Base64 but do not decrypt, and three that are not proper Base64 because of foreign
    // characters, a missing last character or a padding sign in front.
    const std::string texts[] = {
        text,
        Encrypt::encryptData(Bytes{'a', 0xFF, 'b'}, kKey, kIv),
        Engine::Crypto::Base64Encode(flippedLast),
        "",
        "QUJD",
        "not base64!",
        text.substr(0, text.size() - 1),
        "=" + text.substr(1),
    };
    for (const std::string& c : texts) {
        SCOPED_TRACE(c.substr(0, 16));
        // The form that decrypts into a new buffer sets the expectation, which is a text, no value
        // or an exception. The in-place form must then answer in the same way.
        std::optional<std::string> expected;
        bool threw = false;
        {
            // This capture ends with the block, so the entries of the first call are not counted
            // among those of the in-place call.
            TestSupport::LogCapture log;
            try {
                expected = Encrypt::decryptData(std::string_view(c), kKey, kIv);
            } catch (const Engine::FormatException&) {
                threw = true;
            }
        }
        TestSupport::LogCapture log;
        if (threw) {
            // Decrypting in place overwrites its buffer, so it is given a copy and the original
            // can be used again.
            EXPECT_THROW((void)Encrypt::decryptDataInPlace(std::string(c), kKey, kIv), Engine::FormatException);
            continue;
        }
        EXPECT_EQ(Encrypt::decryptDataInPlace(std::string(c), kKey, kIv), expected);
        EXPECT_EQ(log.Entries().size(), expected ? 0u : 1u);
    }
    // The loop just shows that two forms agree with each other. This line compares the result with
    // the text that was encrypted.
    EXPECT_EQ(Encrypt::decryptDataInPlace(std::string(text), kKey, kIv), plain);
}

// Decrypting in ranges of blocks answers as decrypting whole, whatever order
// the ranges run in and however many there are (more than the blocks, too);
// a damaged text still gives none, logged once, and a text that is not Base64
// still throws.
TEST(Encrypt, DecryptingInRangesAnswersAsDecryptingWhole) {
    // The ranges run one after another, first to last or last to first (so a
    // range that took its start from a block already decrypted, or one that
    // overwrote a block another still needs, gives another text).
    std::vector<std::vector<std::size_t>> orders;
    // Makes a runner that calls the parts one after another and records their order. The direction
    // is captured by value because the runner is used after this function has returned, while the
    // record is shared so that the checks below can read it.
    const auto runner = [&](bool backwards) -> Encrypt::PartRunner {
        return [&orders, backwards](std::size_t count, const std::function<void(std::size_t)>& part) {
            orders.emplace_back();
            for (std::size_t step = 0; step < count; ++step) {
                const std::size_t i = backwards ? count - 1 - step : step;
                orders.back().push_back(i);
                part(i);
            }
        };
    };
    std::string plain;
    for (int i = 0; i < 3000; ++i) plain += i % 5 == 0 ? "行" : "row";
    // With 32-byte blocks these lengths give 1, 1, 2 and 3 blocks, and the full 9000 bytes give
    // 282. They lie on both sides of a block border.
    for (const std::size_t length : {std::size_t{1}, std::size_t{31}, std::size_t{32}, std::size_t{95}, plain.size()}) {
        const std::string text = Encrypt::encryptData(plain.substr(0, length), kKey, kIv);
        // The expectation is the text decrypted whole and not the plain piece. Cutting by bytes
        // can split a character, as a length of 1 does with the first one, and the broken
        // character reads back as a replacement character.
        const std::optional<std::string> whole = Encrypt::decryptData(text, kKey, kIv);
        ASSERT_TRUE(whole);
        const std::size_t blocks = Engine::Crypto::Base64Decode(text)->size() / 32;
        // The last count asks for more parts than there are blocks.
        for (const std::size_t parts : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, blocks + 5}) {
            for (const bool backwards : {false, true}) {
                SCOPED_TRACE(std::to_string(length) + " bytes in " + std::to_string(parts) + " parts" +
                             (backwards ? ", last first" : ""));
                // The record is emptied for each combination, so that an empty record afterwards
                // means the runner was not used.
                orders.clear();
                EXPECT_EQ(Encrypt::decryptDataInPlace(std::string(text), kKey, kIv, parts, runner(backwards)), whole);
                // A range holds at least one block, so the number of ranges is capped: 7 parts
                // over 3 blocks make 3 ranges.
                const std::size_t ranges = std::min(parts, blocks);
                if (ranges > 1) {
                    // The runner must be used exactly once, and the next line reads that single
                    // record.
                    ASSERT_EQ(orders.size(), 1u);
                    EXPECT_EQ(orders[0].size(), ranges) << "every block is in one of the ranges";
                } else {
                    EXPECT_TRUE(orders.empty()) << "a single range is decrypted directly";
                }
            }
        }
    }

    const std::string text = Encrypt::encryptData(plain, kKey, kIv);
    Bytes flippedLast = *Engine::Crypto::Base64Decode(text);
    flippedLast.back() ^= 0x01;
    TestSupport::LogCapture log;
    // The damage lies in the last block, which the backwards runner decrypts first. The padding
    // can still be judged just once the ranges are done, and the four parts together give one log
    // entry.
    EXPECT_EQ(Encrypt::decryptDataInPlace(Engine::Crypto::Base64Encode(flippedLast), kKey, kIv, 4, runner(true)),
              std::nullopt);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_THROW((void)Encrypt::decryptDataInPlace("not base64!", kKey, kIv, 4, runner(true)), Engine::FormatException);
}

// A key or IV of an unusable size gives an empty result. A caller can tell this from real output,
// because even an empty plain text encrypts to a full block. The last key below has 32 bytes but
// 31 characters, and it is refused because characters are counted.
TEST(Encrypt, UnusableKeyGivesEmptyCipherAndLogs) {
    TestSupport::LogCapture log;
    EXPECT_TRUE(Encrypt::encryptDataToByte(BytesOf("data"), "short", kIv).empty());
    EXPECT_EQ(Encrypt::encryptData("data", kKey, "short iv"), "");
    // A key text that is not ASCII: its character count is not its byte count.
    EXPECT_EQ(Encrypt::encryptData("data", "\xC3\xA9" + kKey.substr(0, 30), kIv), "");
    EXPECT_EQ(log.Count(Engine::LogType::Log), 3u);
}

// The decoder is strict. Foreign characters, a missing padding sign, a leading space and a
// trailing line break each throw, so a caller that reads text from a file has to trim it first.
TEST(Encrypt, TextThatIsNotBase64IsAnErrorToTheCaller) {
    for (const char* text : {"not base64!", "QUJD", "QUJDRA=", " QUJDRA==", "QUJDRA==\n"}) {
        if (std::string(text) == "QUJD") {
            // Base64, but three bytes are no cipher text: none, not an error.
            EXPECT_EQ(Encrypt::decryptData(std::string_view(text), kKey, kIv), std::nullopt);
            continue;
        }
        EXPECT_THROW((void)Encrypt::decryptData(std::string_view(text), kKey, kIv), Engine::FormatException) << text;
    }
}

TEST(Encrypt, DecryptedBytesThatAreNotUtf8ReadAsReplacementCharacters) {
    const Bytes plain = {'a', 0xFF, 'b'};
    const std::string text = Encrypt::encryptData(plain, kKey, kIv);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the b
    // would otherwise be read as part of the last one.
    EXPECT_EQ(Encrypt::decryptData(text, kKey, kIv), "a\xEF\xBF\xBD"
                                                     "b");
    // The byte form returns the 0xFF unchanged; the replacement takes place when the bytes are
    // turned into text.
    EXPECT_EQ(Encrypt::decryptDataToByte(*Engine::Crypto::Base64Decode(text), kKey, kIv), plain);
}

// The pad is the characters of the key followed by those of the IV, repeated over the data, with
// the low byte of each UTF-16 unit used. With key "ab" and IV "c", five bytes meet a, b, c, a, b.
TEST(Encrypt, ScramblerCombinesEachByteWithThePad) {
    struct Case {
        const char* what;
        std::string key, iv;
        Bytes expected; // the scrambled form of zero bytes: the pad's low bytes
    };
    const Case cases[] = {
        {"ascii pad repeats", "ab", "c", {'a', 'b', 'c', 'a', 'b'}},
        {"low byte of a UTF-16 unit", "\xC3\xA9", "\xE2\x82\xAC", {0xE9, 0xAC, 0xE9, 0xAC, 0xE9}},
        // An emoji is two UTF-16 units (D83D DE00): two pad positions.
        {"surrogate pair", "\xF0\x9F\x98\x80", "z", {0x3D, 0x00, 'z', 0x3D, 0x00}},
    };
    for (const Case& c : cases) {
        // Zero bytes are used because combining them with the pad shows the pad itself.
        Bytes data(5, 0);
        Bytes& result = Encrypt::ObfuscationData(data, c.key, c.iv);
        // The scrambler works in place and returns a reference to the vector it was given, so no
        // copy is made.
        EXPECT_EQ(&result, &data) << c.what;
        EXPECT_EQ(data, c.expected) << c.what;
    }
}

TEST(Encrypt, ScramblerIsItsOwnInverse) {
    Bytes data;
    // Multiplying by the odd number 7 and keeping the low byte runs through all 256 byte values.
    // The 300 bytes are also longer than the 64-byte pad, so the pad starts over several times.
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
    const Bytes original = data;
    Encrypt::ObfuscationData(data, kKey, kIv);
    EXPECT_NE(data, original);
    Encrypt::ObfuscationData(data, kKey, kIv);
    EXPECT_EQ(data, original);

    Bytes empty;
    // Empty data has nothing to combine and comes back empty without an error.
    EXPECT_TRUE(Encrypt::ObfuscationData(empty, kKey, kIv).empty());
    EXPECT_THROW(Encrypt::ObfuscationData(data, "", ""), Engine::ArgumentException);
}

class EncryptFiles : public IdentityTests::PreferencesTest {
protected:
    void Write(const std::string& name, const std::string& content) {
        // The temporary stream is closed at the end of the statement, so the content is in the
        // file before the code under test opens it. Binary mode keeps line breaks and other
        // control bytes as they are.
        std::ofstream(PathOf(name), std::ios::binary) << content;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(PathOf(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string, so tests for a file's absence use
        // Exists instead.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(PathOf(name)); }
};

TEST_F(EncryptFiles, RoundTripThroughEachFileForm) {
    // The text ends in the byte 0xFF, which is not valid UTF-8, so a file form that passed its
    // content through a text conversion would not return it unchanged.
    const std::string plain = "master table bytes \x01\x02\xFF";
    Write("plain", plain);

    Encrypt::encryptFile(PathOf("plain"), PathOf("cipher"), kKey, kIv);
    // The 22 bytes are padded to one block of 32, and the file holds nothing besides the cipher
    // bytes.
    EXPECT_EQ(Read("cipher").size(), 32u);
    Encrypt::decryptFile(PathOf("cipher"), PathOf("back"), kKey, kIv);
    EXPECT_EQ(Read("back"), plain);

    Encrypt::encryptTextFile(PathOf("plain"), PathOf("cipher.txt"), kKey, kIv);
    // The text file form writes the same Base64 that encryptData returns, so either can be read by
    // the other's counterpart.
    EXPECT_EQ(Read("cipher.txt"), Encrypt::encryptData(plain, kKey, kIv));
    Encrypt::decryptTextFile(PathOf("cipher.txt"), PathOf("back.txt"), kKey, kIv);
    EXPECT_EQ(Read("back.txt"), plain);

    Encrypt::ObfuscationFile(PathOf("plain"), PathOf("scrambled"), kKey, kIv);
    EXPECT_NE(Read("scrambled"), plain);
    // The scrambler undoes itself, so the same call with the same key and IV restores the file.
    Encrypt::ObfuscationFile(PathOf("scrambled"), PathOf("unscrambled"), kKey, kIv);
    EXPECT_EQ(Read("unscrambled"), plain);
}

// A missing source is passed over quietly by all five file functions: none of them throws, and
// none leaves an empty destination behind.
TEST_F(EncryptFiles, AMissingSourceDoesNothing) {
    Encrypt::encryptFile(PathOf("none"), PathOf("a"), kKey, kIv);
    Encrypt::decryptFile(PathOf("none"), PathOf("b"), kKey, kIv);
    Encrypt::encryptTextFile(PathOf("none"), PathOf("c"), kKey, kIv);
    Encrypt::decryptTextFile(PathOf("none"), PathOf("d"), kKey, kIv);
    Encrypt::ObfuscationFile(PathOf("none"), PathOf("e"), kKey, kIv);
    for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_FALSE(Exists(name)) << name;
}

TEST_F(EncryptFiles, AFailedDecryptionLeavesTheDestinationAsItWas) {
    Write("plain", "data");
    Encrypt::encryptFile(PathOf("plain"), PathOf("cipher"), kKey, kIv);
    Write("dest", "previous content");
    TestSupport::LogCapture log;
    // Key and IV are swapped. Both have a valid length, so the failure comes from the decrypted
    // content and not from the size check.
    Encrypt::decryptFile(PathOf("cipher"), PathOf("dest"), kIv, kKey);
    // The destination keeps its content, so it must not be opened for writing before the
    // decryption has succeeded.
    EXPECT_EQ(Read("dest"), "previous content");
    EXPECT_EQ(log.Count(Engine::LogType::Log), 1u);

    Write("not-base64", "%%%");
    // Content that is not Base64 throws here as it does in the text form, and the destination is
    // again left alone.
    EXPECT_THROW(Encrypt::decryptTextFile(PathOf("not-base64"), PathOf("dest"), kKey, kIv), Engine::FormatException);
    EXPECT_EQ(Read("dest"), "previous content");
}

// The source exists here and the destination's folder does not. Unlike a missing source, this is
// reported, so the caller learns that nothing was written.
TEST_F(EncryptFiles, OtherFileSystemErrorsReachTheCaller) {
    Write("plain", "data");
    EXPECT_THROW(Encrypt::encryptFile(PathOf("plain"), PathOf("no-folder/cipher"), kKey, kIv), Engine::IOException);
}

} // namespace
