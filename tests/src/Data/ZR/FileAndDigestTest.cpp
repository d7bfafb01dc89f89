/*
 * Checks the MD5 text of known strings, and whole-file reads and writes on real files in the
 * folder the fixture makes afresh for each test, so a path is absent until the case writes it.
 */
#include "src/Data/ZR/CryptoUtil.h"
#include "src/Data/ZR/File.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"

#include "engine/storage/IOException.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(CryptoUtil, Md5SumIsLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        // UTF-8 text whose digest begins with zero bytes, which stay as "00".
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "00110af8b4393ef3f72c50be5b332bec"},
    };
    for (const Case& c : cases) EXPECT_EQ(CryptoUtil::Md5Sum(c.text), c.digest) << c.text;
}

class FileTest : public IdentityTests::PreferencesTest {};

TEST_F(FileTest, ReadsAndReplacesWholeFiles) {
    const std::string path = PathOf("table");
    EXPECT_EQ(ZR::File::readFile(path), std::nullopt);
    EXPECT_EQ(ZR::File::readTextFile(path), std::nullopt);

    // The leading zero would end a C string and 0xFF never occurs in valid UTF-8, so only a
    // byte-for-byte copy passes.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF};
    ZR::File::writeFile(path, bytes);
    EXPECT_EQ(ZR::File::readFile(path), bytes);
    ZR::File::writeTextFile(path, "\xE3\x81\x82 text");
    EXPECT_EQ(ZR::File::readTextFile(path), "\xE3\x81\x82 text");
    // Three bytes for the kana and five for " text" make 8; a mark would give 11.
    EXPECT_EQ(ZR::File::readFile(path)->size(), 8u); // no byte-order mark written
}

TEST_F(FileTest, TextReadingDropsAByteOrderMarkAndReplacesInvalidBytes) {
    const std::string path = PathOf("text");
    // The literal is split because the hex escape would otherwise run on through a, b and c. The
    // temporary stream closes at the semicolon, before the read.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                             "abc\xFF";
    EXPECT_EQ(ZR::File::readTextFile(path), "abc\xEF\xBF\xBD");
}

TEST_F(FileTest, WriteErrorsReachTheCaller) {
    // Writing does not create a missing parent folder.
    EXPECT_THROW(ZR::File::writeFile(PathOf("missing-folder/file"), std::vector<std::uint8_t>{1}), Engine::IOException);
    EXPECT_THROW(ZR::File::writeTextFile(PathOf("missing-folder/file"), "x"), Engine::IOException);
}

} // namespace
