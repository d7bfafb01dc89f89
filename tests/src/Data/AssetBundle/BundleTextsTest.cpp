// Bundle names, the descrambler, and the texts of the bundle list and the local
// checksum list.

#include "src/App/Settings/Settings.h"
#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/BundleDescrambler.h"
#include "src/Data/AssetBundle/BundleNames.h"
#include "src/Data/ZR/Encrypt.h"

#include "engine/base/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// Checks the string and byte handling behind the bundle store by direct calls, with no asset
// manager, server or runtime set up. The name rules also bear on list parsing: an entry with an
// unsafe name is logged and left out, while a malformed field or a repeated name refuses the whole
// list. The descrambler is held against the byte-wise scrambler, with the two strings here as its
// key and IV. Only the settings test touches app-wide state, which it installs and then
// uninstalls.
const std::string kKey = "E32H6Jo4d7E2hIZKNUyE4snTAtWpr9eO";
const std::string kIv = "7cOv25LD9cvaKAcMAyjlFJzGfAnJNd7p";

TEST(BundleNames, OnlyNamesThatStayInsideTheStoreAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    };
    // The underscore cases keep the mapping to file names one-to-one. "a/b" is stored as "a___b",
    // so that spelling is refused as a name of its own; "a_/b" and "a/_b" would both become
    // "a____b", so an underscore may not touch a slash.
    const Case cases[] = {
        {"scenes", true},
        {"sprites/02_update/00_title/title", true},
        {"Sprites/01_permanent/itemicon/itemicon", true},
        {"sounds/voices/voice-1.0", true},
        {"", false},
        {"..", false},
        {"sprites/../../etc/passwd", false},
        {"sprites/./x", false},
        {".hidden", false},
        {"/absolute", false},
        {"trailing/", false},
        {"double//slash", false},
        {"back\\slash", false},
        {"with space", false},
        {"\rcarriage", false},
        {"query?x=1", false},
        {"brace{0}", false},
        {"CRCList", false},
        // One local file per name: "/" is stored as "___".
        {"a/b", true},
        {"a__b", true},
        {"a___b", false},
        {"a____b", false},
        {"a_/b", false},
        {"a/_b", false},
        {"sprites/_x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BundleNames::IsSafe(c.name), c.safe) << c.name;
    // The explicit length of 8 carries the text past its embedded nul; as a plain C string it
    // would end after "nul".
    EXPECT_FALSE(BundleNames::IsSafe(std::string_view("nul\0byte", 8)));
    EXPECT_TRUE(BundleNames::IsSafe(std::string(255, 'a')));
    // The limit of 255 applies to the stored file name, not to the bundle name. The slash case
    // below has only 126 + 1 + 127 = 254 characters, but is stored with 126 + 3 + 127 = 256.
    EXPECT_FALSE(BundleNames::IsSafe(std::string(256, 'a')));
    // Each "/" becomes three characters of the file name.
    EXPECT_FALSE(BundleNames::IsSafe(std::string(126, 'a') + "/" + std::string(127, 'b')));
}

TEST(BundleNames, LocalFileNamesAndOnDemandFamilies) {
    EXPECT_EQ(BundleNames::LocalFileName("sprites/02_update/00_title/title"), "sprites___02_update___00_title___title");
    EXPECT_TRUE(BundleNames::IsOnDemand("templates/charamotion/chara_1001"));
    EXPECT_TRUE(BundleNames::IsOnDemand("sprites/02_update/gacha/gacha_title/t1"));
    EXPECT_TRUE(BundleNames::IsOnDemand("sounds/voices/v1"));
    EXPECT_FALSE(BundleNames::IsOnDemand("sprites/02_update/00_title/title"));
    EXPECT_FALSE(BundleNames::IsOnDemand("Templates/CharaMotion/chara_1001")); // case-sensitive
}

// The lengths sit on both sides of one and two rounds of the 64-byte pad, and 4099 leaves a tail
// of 3 bytes after 64 full rounds. The second Apply must give the input back, so one operation
// serves both directions.
TEST(BundleDescrambler, GivesTheBytesOfTheByteWiseScramblerAtEveryLength) {
    const BundleDescrambler descrambler(kKey, kIv);
    for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 127u, 128u, 1000u, 4099u}) {
        std::vector<std::uint8_t> data(length);
        std::iota(data.begin(), data.end(), std::uint8_t{7});
        std::vector<std::uint8_t> expected = data;
        ZR::Encrypt::ObfuscationData(expected, kKey, kIv);
        std::vector<std::uint8_t> fast = data;
        descrambler.Apply(fast);
        EXPECT_EQ(fast, expected) << length;
        descrambler.Apply(fast);
        EXPECT_EQ(fast, data) << "twice restores, length " << length;
    }
}

TEST(BundleDescrambler, TakesItsPadFromTheSettingsAndRefusesABadOne) {
    TestSupport::LogCapture log;
    EXPECT_THROW(BundleDescrambler("short", kIv), Engine::ArgumentException);

    App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
    std::vector<std::uint8_t> bytes(70, 0);
    // Zero bytes come out as the pad itself. With 70 of them the pad of 64 starts over, so byte 64
    // equals pad[0] again.
    BundleDescrambler::FromSettings().Apply(bytes);
    const std::string pad = App::Settings::Current().GetString("AssetBundlePadKey") +
                            App::Settings::Current().GetString("AssetBundlePadIv");
    ASSERT_EQ(pad.size(), 64u);
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(pad[0]));
    EXPECT_EQ(bytes[64], static_cast<std::uint8_t>(pad[0]));
    EXPECT_EQ(bytes[63], static_cast<std::uint8_t>(pad[63]));

    // The object is left open here; the loop appends the pad settings under test and then the
    // closing brace.
    const std::string base = "{\"ApplicationVersion\":\"1\",\"CheckSalt\":\"" + std::string(40, 's') +
                             "\",\"EncryptedPlayerPrefsKey\":\"" + kKey + "\",\"EncryptedPlayerPrefsIv\":\"" + kIv +
                             "\"";
    // In turn: no pad settings, a key without its IV, and an IV that has the full 8 + 24 = 32
    // characters but contains a dash, so its length can't be the reason for the refusal.
    for (const std::string& extra :
         {std::string(), ",\"AssetBundlePadKey\":\"" + kKey + "\"",
          ",\"AssetBundlePadKey\":\"" + kKey + "\",\"AssetBundlePadIv\":\"has-dash" + std::string(24, 'x') + "\""}) {
        // Parsing and installing stay outside the try: these settings must load, and only
        // FromSettings may refuse them.
        App::Settings::Install(App::Settings::FromText(base + extra + "}", "inline"));
        try {
            (void)BundleDescrambler::FromSettings();
            ADD_FAILURE() << "accepted " << extra;
        } catch (const App::SettingsException& error) {
            EXPECT_NE(std::string(error.what()).find("AssetBundlePad"), std::string::npos);
            EXPECT_EQ(std::string(error.what()).find("has-dash"), std::string::npos) << "the value is never shown";
        }
    }
    // The last settings installed lack a usable pad, so they must not stay behind for later tests
    // in the process.
    App::Settings::Uninstall();
}

TEST(BundleList, ReadsTriplesInOrderWithEitherLetterCase) {
    std::string error;
    // Line feeds and quotes are dropped before the split at commas, so the comma ending a line is
    // what separates two triples. The checksum is read as hexadecimal and the size as decimal.
    const auto list =
        AssetBundleList::Parse("\"scenes\",0A1b2C3d,1024,\n\"sprites/a/b\",ffffffff,0,\nx,0,12939264", error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->text, "scenes,0A1b2C3d,1024,sprites/a/b,ffffffff,0,x,0,12939264");
    ASSERT_EQ(list->entries.size(), 3u);
    EXPECT_EQ(list->entries[0].name, "scenes");
    EXPECT_EQ(list->entries[0].crc, 0x0A1B2C3Du);
    EXPECT_EQ(list->entries[0].size, 1024u);
    EXPECT_EQ(list->entries[1].crc, 0xFFFFFFFFu);
    EXPECT_EQ(list->entries[2].size, 12939264u);

    // A body with nothing but a line feed is a valid empty list, not a failure.
    const auto empty = AssetBundleList::Parse("\n", error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries.empty());
}

TEST(BundleList, RefusesAListThatDoesNotRead) {
    struct Case {
        const char* name;
        const char* body;
        const char* reason;
    };
    // "a,1,2," splits into four pieces, the last one empty. A checksum has at most eight
    // hexadecimal digits, which fill 32 bits, and the twenty-digit size exceeds the 64-bit maximum
    // of 18446744073709551615.
    const Case cases[] = {
        {"two pieces", "a,1", "multiple of three"},
        {"trailing comma", "a,1,2,", "multiple of three"},
        {"0x prefix", "a,0x1f,2", "hexadecimal"},
        {"blank in CRC", "a, 1f,2", "hexadecimal"},
        {"nine digits", "a,123456789,2", "hexadecimal"},
        {"empty CRC", "a,,2", "hexadecimal"},
        {"signed size", "a,1f,-2", "decimal"},
        {"size not a number", "a,1f,2kb", "decimal"},
        {"size past 64 bits", "a,1f,99999999999999999999", "decimal"},
        {"name twice", "a,1,2,\na,3,4", "twice"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by the previous one can't satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(AssetBundleList::Parse(c.body, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BundleList, LeavesOutUnsafeNamesAndCountsCarriageReturnsAsPartOfNames) {
    TestSupport::LogCapture log;
    std::string error;
    // Only the line feed is dropped, so the third name is read as "\rnext" and refused like
    // "../escape". That makes two logged errors and leaves "ok" alone.
    const auto list = AssetBundleList::Parse("../escape,1,2,\nok,3,4,\r\nnext,5,6", error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_EQ(list->entries[0].name, "ok");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
}

TEST(BundleList, TwoNamesForOneLocalFileKeepOnlyTheOneWithTheSeparator) {
    TestSupport::LogCapture log;
    std::string error;
    // The second name is dropped as unsafe rather than reported as a repeat, so the list itself
    // still parses.
    const auto list = AssetBundleList::Parse("a/b,1,2,\na___b,3,4", error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_EQ(list->entries[0].name, "a/b");
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_NE(log.Entries()[0].message.find("not a bundle name the client stores"), std::string::npos);
    // The stored file keeps its name.
    EXPECT_EQ(BundleNames::LocalFileName("a/b"), "a___b");
}

TEST(BundleList, ListTextIgnoresLineFeedsAndQuotes) {
    EXPECT_EQ(AssetBundleList::ListText("\"a\",1,2,\n\"b\",3,4"), AssetBundleList::ListText("a,1,2,b,3,4"));
}

TEST(CrcList, RoundTripsAndReadsWhatAnInterruptedAppendLeft) {
    TestSupport::LogCapture log;
    BundleCrcMap pairs;
    // The largest 32-bit value, and zero, must survive the round trip. Checksums are written in
    // decimal here, unlike the hexadecimal of the bundle list.
    pairs.Set("scenes", 4294967295u);
    pairs.Set("sprites/a", 0);
    const std::string text = AssetBundleList::FormatCrcList(pairs);
    EXPECT_EQ(text, "scenes,4294967295\nsprites/a,0\n");
    EXPECT_EQ(AssetBundleList::ParseCrcList(text).Entries(), pairs.Entries());

    // A duplicate is logged and the later line wins where the first stood; a cut
    // last line is skipped.
    const BundleCrcMap read = AssetBundleList::ParseCrcList("a,1\nb,2\na,3\nc,4extra\nd,");
    EXPECT_EQ(read.Entries(), (std::vector<BundleCrcMap::Entry>{{"a", 3}, {"b", 2}}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "重複したkeyがあります。  key:a crc:1 new crc:3"));
    // One warning each for "c,4extra", whose number has trailing letters, and "d,", which has no
    // number.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
}

} // namespace
