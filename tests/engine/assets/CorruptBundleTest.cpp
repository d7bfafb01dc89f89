// Damaged and forged containers and asset bytes: each is refused with one
// logged error naming the fault, and nothing reads outside the bytes (the
// sanitizers of the dev build watch that).

#include "AssetsTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/detail/ByteWriter.h"
#include "engine/base/Exceptions.h"
#include "engine/crypto/Crc32.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

using namespace Engine;
using AssetsTest::Bytes;
using AssetsTest::PutU32;
using AssetsTest::PutU64;

namespace {

// The bundle "t" with the text assets "a" and "b", four bytes each. Its
// layout, from the start of the file:
constexpr std::size_t kIndexSizeAt = 12;
// Eight bytes wide, while the index size before it has four. The checksum at 24 and the reserved
// field at 28 fill the header up to 32.
constexpr std::size_t kDataSizeAt = 16;
constexpr std::size_t kIndexAt = 32;
// The name takes 3 bytes, a 16-bit length and one letter; the dependency count takes 4, which
// makes 7.
constexpr std::size_t kCountAt = kIndexAt + 7; // after the name "t" and no dependencies
// The asset count takes the 4 bytes in between, so the entries begin at 7 + 4 = 11.
constexpr std::size_t kEntryA = kIndexAt + 11; // kind, name "a", offset, size: 20 bytes each
constexpr std::size_t kEntryB = kEntryA + 20;
// One byte of kind, two of name length and one letter come first, so the name's letter sits at 3
// and the offset at 4.
constexpr std::size_t kOffset = 4; // within an entry
constexpr std::size_t kSize = 12;
// 11 bytes before the entries and 2 * 20 for them.
constexpr std::size_t kIndexSize = 51;

// "a" lies at 0 and "b" at 4 in the data section, so the file has 32 + 51 + 8 = 91 bytes. The
// damage cases rely on these places.
std::vector<std::uint8_t> SmallBundle() {
    AssetBundleWriter writer("t");
    writer.AddText("a", Bytes("AAAA"));
    writer.AddText("b", Bytes("BBBB"));
    return writer.Serialize();
}

// Recomputes the sum over everything after the header, index and data alike, and stores it in the
// header. The buffer must hold at least the 32 header bytes, so cases that cut the file shorter
// leave fixChecksum off. Call it last, since any later change behind the header would spoil the
// sum.
void FixChecksum(std::vector<std::uint8_t>& bytes) {
    PutU32(bytes, 24, Crypto::Crc32(std::span<const std::uint8_t>(bytes).subspan(32)));
}

struct Damage {
    const char* what;
    // Changes a fresh copy of the small bundle in place; it may also shorten or lengthen it.
    std::function<void(std::vector<std::uint8_t>&)> apply;
    bool fixChecksum; // so that the damage gets past the checksum to the check it is meant for
    // A piece of the expected message, chosen so that the case passes only if the intended check
    // refused the bundle.
    const char* logged;
};

TEST(CorruptBundle, TheBaseBundleLoads) {
    auto bytes = SmallBundle();
    // Guards the offsets above: if the writer's layout changes, this fails first, before the
    // damage cases start hitting the wrong bytes.
    ASSERT_EQ(bytes.size(), kIndexAt + kIndexSize + 8);
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadText("b")->text(), "BBBB");
}

TEST(CorruptBundle, DamagedContainersAreRefusedWithALoggedError) {
    // The largest 64-bit value, for sizes that overflow when something is added to them.
    const std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
    const std::vector<Damage> cases = {
        {"empty", [](auto& b) { b.clear(); }, false, "shorter than the 32-byte header"},
        {"header cut short", [](auto& b) { b.resize(20); }, false, "shorter than the 32-byte header"},
        {"bad magic", [](auto& b) { b[1] = 'X'; }, false, "does not begin with the bundle mark"},
        {"a PNG file", [](auto& b) { b = AssetsTest::ReadFixture("icons/itemicon.png"); }, false, "bundle mark"},
        {"newer format", [](auto& b) { PutU32(b, 8, 3); }, false, "format version is 3"},
        {"format zero", [](auto& b) { PutU32(b, 8, 0); }, false, "format version is 0"},
        {"reserved field set", [](auto& b) { PutU32(b, 28, 1); }, false, "reserved header field"},
        {"cut inside the index", [](auto& b) { b.resize(kIndexAt + 30); }, false,
         "index of 51 bytes runs past the end"},
        {"cut inside the data", [](auto& b) { b.pop_back(); }, false, "the file is cut short"},
        {"bytes after the data", [](auto& b) { b.push_back(0); }, false, "1 bytes follow the end of its data section"},
        {"index size past the end", [](auto& b) { PutU32(b, kIndexSizeAt, 0xFFFFFFFF); }, false, "runs past the end"},
        {"data size past the end", [](auto& b) { PutU64(b, kDataSizeAt, kHuge); }, false, "the file is cut short"},
        {"a flipped data byte", [](auto& b) { b.back() ^= 1; }, false, "checksum"},
        {"a flipped index byte", [](auto& b) { b[kEntryB + kOffset] ^= 1; }, false, "checksum"},
        {"index ends inside an entry",
         [](auto& b) {
             // Takes 2 bytes from the index and the next line gives them to the data, so 32 + 49 +
             // 10 is still 91. The size checks pass, and the reader runs out inside the second
             // entry.
             PutU32(b, kIndexSizeAt, kIndexSize - 2);
             PutU64(b, kDataSizeAt, 8 + 2);
         },
         true, "cut short in asset entry 1"},
        {"more assets than the index holds", [](auto& b) { PutU32(b, kCountAt, 1000); }, true, "claims 1000 assets"},
        {"offset past the data", [](auto& b) { PutU64(b, kEntryB + kOffset, 9); }, true,
         "run past the end of the 8-byte data section"},
        {"size past the data", [](auto& b) { PutU64(b, kEntryB + kSize, 5); }, true, "run past the end"},
        {"huge size", [](auto& b) { PutU64(b, kEntryB + kSize, kHuge); }, true, "run past the end"},
        {"offset and size that wrap around",
         [=](auto& b) {
             // 2 + (2^64 - 2) wraps to 0, so a check that simply adds offset and size would find
             // the entry within the 8 bytes. The reader has to compare without overflowing.
             PutU64(b, kEntryB + kOffset, 2);
             PutU64(b, kEntryB + kSize, kHuge - 1);
         },
         true, "run past the end"},
        {"overlapping assets", [](auto& b) { PutU64(b, kEntryB + kOffset, 2); }, true, "overlap"},
        {"duplicate names in another case", [](auto& b) { b[kEntryB + 3] = 'A'; }, true, "used twice"},
        {"unknown kind", [](auto& b) { b[kEntryB] = 9; }, true, "unknown kind 9"},
        {"kind zero", [](auto& b) { b[kEntryA] = 0; }, true, "unknown kind 0"},
        {"invalid asset name", [](auto& b) { b[kEntryB + 3] = '/'; }, true, "not a valid name"},
        {"empty bundle name", [](auto& b) { b[kIndexAt] = 0; }, true, "bundle name is not a valid name"},
        {"index bytes after the last entry",
         [](auto& b) {
             // Declares one more index byte, and the next line inserts it right behind the last
             // entry, at 83. The data moves along with it, so the sizes still add up and the spare
             // byte is the only fault.
             PutU32(b, kIndexSizeAt, kIndexSize + 1);
             b.insert(b.begin() + kIndexAt + kIndexSize, 0);
         },
         true, "1 bytes of its index follow the last asset entry"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.what);
        // Built anew for each case, so damage does not pile up.
        auto bytes = SmallBundle();
        damage.apply(bytes);
        if (damage.fixChecksum) {
            FixChecksum(bytes);
        }
        TestSupport::LogCapture log;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes));
        // Exactly one error, and ASSERT rather than EXPECT, because the lines below read the first
        // entry.
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr("the bundle in memory is refused"));
        EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr(damage.logged));
    }
}

// The stored bytes of an image: encoding, reserved, size, sprite table.
std::vector<std::uint8_t> ImageBytes(std::uint8_t encoding, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t spriteCount, std::vector<std::uint8_t> rest,
                                     std::uint8_t reserved = 0) {
    // Puts together a 16-byte header, four single bytes and three 32-bit numbers, and then the
    // rest unchanged. Nothing is checked, so the numbers may contradict the bytes that follow. In
    // the cases below encoding 1 goes with PNG data and 2 with raw RGBA.
    std::vector<std::uint8_t> out;
    Detail::ByteWriter writer(out);
    writer.U8(encoding);
    writer.U8(reserved);
    writer.U8(0);
    writer.U8(0);
    writer.U32(width);
    writer.U32(height);
    writer.U32(spriteCount);
    // Whatever follows the header: the sprite table first, if there is one, then the pixels.
    writer.Bytes(rest);
    return out;
}

std::vector<std::uint8_t> SpriteBytes(const std::string& name, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                                      std::uint32_t h) {
    // One record of the sprite table: the name with its length, the rectangle as four 32-bit
    // numbers, then seven floats. The rectangle may lie outside any image, which some cases need.
    std::vector<std::uint8_t> out;
    Detail::ByteWriter writer(out);
    writer.String16(name);
    writer.U32(x);
    writer.U32(y);
    writer.U32(w);
    writer.U32(h);
    // Pivot at the centre, 100 pixels per unit, no border.
    for (const float value : {static_cast<float>(w) / 2, static_cast<float>(h) / 2, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f}) {
        writer.F32(value);
    }
    return out;
}

// Takes the first part by value and extends that copy; used to put pixels behind a sprite record.
std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CorruptBundle, DamagedImagesLoadAsNoneWithOneLoggedError) {
    const auto png = AssetsTest::ReadFixture("icons/itemicon.png"); // 4x2
    // 2 * 2 pixels of 4 bytes each. The value does not matter, only that the length is right, so
    // that a case fails for its own fault and not for missing pixels.
    const std::vector<std::uint8_t> rgba2x2(16, 7);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> payload;
        const char* logged;
    };
    // Each payload has one fault. The far sprite tests overflow: 0xFFFFFFFF + 2 wraps to 1 in 32
    // bits, which would pass as inside a 2-pixel image. The plain outside case ends at 1 + 2 = 3.
    // Widths and sizes that are too large come with few or no pixel bytes, so they have to be
    // refused from the header alone.
    const std::vector<Case> cases = {
        {"header cut short", {2, 0, 0, 0, 1}, "image header is cut short"},
        {"unknown encoding", ImageBytes(3, 2, 2, 0, rgba2x2), "pixel encoding 3 is unknown"},
        {"reserved byte set", ImageBytes(2, 2, 2, 0, rgba2x2, 1), "reserved image bytes"},
        {"no width", ImageBytes(2, 0, 2, 0, {}), "empty or larger"},
        {"too wide", ImageBytes(2, 20000, 1, 0, {}), "empty or larger"},
        {"too many pixels", ImageBytes(1, 16384, 16384, 0, png), "empty or larger"},
        {"RGBA bytes missing", ImageBytes(2, 2, 2, 0, std::vector<std::uint8_t>(15)),
         "15 bytes of RGBA pixels where 2x2 needs 16"},
        {"RGBA bytes left over", ImageBytes(2, 2, 2, 0, std::vector<std::uint8_t>(17)), "17 bytes"},
        {"more sprites than bytes", ImageBytes(2, 2, 2, 1000, rgba2x2), "claims 1000 sprites"},
        {"sprite cut short",
         ImageBytes(2, 2, 2, 1,
                    [] {
                        auto s = SpriteBytes("long_name", 0, 0, 1, 1);
                        // Drops half of the last float, and no pixels follow that could be read in
                        // its place.
                        s.resize(s.size() - 2);
                        return s;
                    }()),
         "sprite 0 is cut short"},
        {"sprite outside", ImageBytes(2, 2, 2, 1, Join(SpriteBytes("s", 1, 1, 2, 1), rgba2x2)),
         "reaches outside the image"},
        {"sprite far outside", ImageBytes(2, 2, 2, 1, Join(SpriteBytes("s", 0xFFFFFFFF, 0, 2, 1), rgba2x2)),
         "reaches outside the image"},
        {"empty sprite", ImageBytes(2, 2, 2, 1, Join(SpriteBytes("s", 0, 0, 0, 1), rgba2x2)), "is empty"},
        {"sprite without a name", ImageBytes(2, 2, 2, 1, Join(SpriteBytes("", 0, 0, 1, 1), rgba2x2)),
         "not a valid name"},
        {"PNG that is none", ImageBytes(1, 4, 2, 0, Bytes("not a png at all")), "PNG"},
        {"PNG of another size", ImageBytes(1, 5, 5, 0, png), "the PNG is 4x2, the entry says 5x5"},
        {"PNG cut short", ImageBytes(1, 4, 2, 0, std::vector<std::uint8_t>(png.begin(), png.begin() + 45)), "PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetBundleWriter writer("images");
        // AddEntry stores the bytes without looking into them, which lets a damaged image into a
        // bundle with a correct index and checksum. Opening the bundle succeeds, and the fault
        // comes to light when the image is loaded.
        writer.AddEntry(AssetKind::Image, "picture", c.payload);
        auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
        ASSERT_TRUE(bundle); // the container itself is sound
        TestSupport::LogCapture log;
        EXPECT_FALSE(bundle->LoadSprite("picture"));
        EXPECT_FALSE(bundle->LoadTexture("picture"));
        EXPECT_TRUE(bundle->LoadSpriteWithSubAssets("picture").empty());
        // Three loads of different kinds, one error: the failure is remembered for the entry.
        ASSERT_EQ(log.Count(LogType::Error), 1u); // reported once, not on every load
        EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr("the Image asset 'picture' cannot be loaded"));
        EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr(c.logged));
    }
}

TEST(CorruptBundle, TheWriterRefusesWhatTheReaderWould) {
    AssetBundleWriter writer("w");
    writer.AddText("a", {});
    // Names that differ only in letter case count as the same, as they do when a bundle is read.
    EXPECT_THROW(writer.AddText("A", {}), DuplicateKeyException);
    for (const char* name : {"", "/a", "a/", "a//b", "a\\b"}) {
        EXPECT_THROW(writer.AddText(name, {}), ArgumentException) << name;
    }
    // 2x2 RGBA needs 16 bytes; in the next check the pixels fit, but the sprite is 2 wide in an
    // image 1 wide.
    EXPECT_THROW(writer.AddRgbaImage("x", 2, 2, std::vector<std::uint8_t>(15)), ArgumentException);
    EXPECT_THROW(writer.AddRgbaImage("x", 1, 1, std::vector<std::uint8_t>(4), {{"s", {0, 0, 2, 1}}}),
                 ArgumentException);
    EXPECT_THROW(writer.AddPngImage("x", Bytes("not a png")), ArgumentException);
    EXPECT_THROW(AssetBundleWriter("Bad//Name"), ArgumentException);
    // Just the first "a" counts: an add that throws must leave no half-made entry in the writer.
    EXPECT_EQ(writer.assetCount(), 1u);
}

} // namespace
