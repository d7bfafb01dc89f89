// Sprites' pivot, pixels per unit and border: through the writer and the
// reader, from bundles of the first format, and from bundle-pack's sprite
// tables.

#include "AssetsTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/detail/ByteWriter.h"
#include "engine/base/Exceptions.h"
#include "engine/crypto/Crc32.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <limits>
#include <sstream>

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// Four rows of four pixels at four bytes each make the 64 bytes that a 4 × 4 RGBA image needs.
const std::vector<std::uint8_t> kRgba4x4(64, 9);

// The sprite of that name cut from the image asset `image`; null when none.
std::shared_ptr<Sprite> SpriteOf(AssetBundle& bundle, const std::string& image, const std::string& name) {
    // One image asset can yield several sprites, so the name is compared on each; the first match
    // wins.
    for (auto& sprite : bundle.LoadSpriteWithSubAssets(image)) {
        if (sprite->name() == name) {
            return sprite;
        }
    }
    return nullptr;
}

TEST(SpriteShape, PivotPixelsPerUnitAndBorderRoundTrip) {
    AssetBundleWriter writer("atlas");
    writer.AddRgbaImage("sheet", 4, 4, kRgba4x4,
                        {{"plain", {0, 0, 4, 2}},
                         {"framed", {0, 2, 3, 2}, Vector2{0.5f, -1.25f}, 200.0f, SpriteBorder{1.0f, 0.0f, 1.0f, 0.5f}},
                         // A border wider than its sprite is kept as given; the image that slices it shrinks it.
                         {"wide", {0, 0, 2, 2}, std::nullopt, 100.0f, SpriteBorder{3.0f, 0.0f, 3.0f, 0.0f}}});
    auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    ASSERT_TRUE(bundle);
    const auto plain = SpriteOf(*bundle, "sheet", "plain");
    ASSERT_TRUE(plain);
    // The default pivot is in pixels from the sprite's own corner, not a fraction: half of 4 × 2
    // is (2, 1).
    EXPECT_EQ(plain->pivot(), (Vector2{2.0f, 1.0f})) << "the centre by default";
    EXPECT_EQ(plain->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(plain->border().IsEmpty());
    const auto framed = SpriteOf(*bundle, "sheet", "framed");
    ASSERT_TRUE(framed);
    // A pivot may lie outside its sprite, as this negative y does, and must come back unclamped.
    EXPECT_EQ(framed->pivot(), (Vector2{0.5f, -1.25f}));
    EXPECT_EQ(framed->pixelsPerUnit(), 200.0f);
    EXPECT_EQ(framed->border(), (SpriteBorder{1.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(SpriteOf(*bundle, "sheet", "wide")->border(), (SpriteBorder{3.0f, 0.0f, 3.0f, 0.0f}));
    // Texture coordinates: rows counted from the top, coordinates from the bottom.
    EXPECT_EQ(framed->uvMin(), (Vector2{0.0f, 0.0f}));
    // The sprite covers rows 2 and 3 of 4 from the top, which is the lower half of the image, so v
    // runs from 0 to 0.5. Its 3 columns of 4 give u up to 0.75.
    EXPECT_EQ(framed->uvMax(), (Vector2{0.75f, 0.5f}));
}

// A bundle of the first format, written byte by byte: sprites without shape.
std::vector<std::uint8_t> FirstFormatBundle() {
    std::vector<std::uint8_t> image;
    Detail::ByteWriter payload(image);
    payload.U8(2); // RGBA
    payload.U8(0);
    payload.U8(0);
    payload.U8(0);
    payload.U32(4);
    payload.U32(4);
    payload.U32(1);
    payload.String16("old");
    // The rectangle as x, y, width and height. In this format the pixels follow at once, with no
    // pivot, pixels per unit or border between them.
    for (const std::uint32_t n : {1u, 1u, 2u, 3u}) {
        payload.U32(n);
    }
    payload.Bytes(kRgba4x4);
    AssetBundleWriter writer("legacy");
    writer.AddEntry(AssetKind::Image, "sheet", image);
    auto bytes = writer.Serialize();
    // The writer produces the current format, so the format number at offset 8 is overwritten with
    // 1 to make the reader take the older layout.
    AssetsTest::PutU32(bytes, 8, 1);
    // The stored checksum is then set to the CRC of everything from kHeaderSize to the end of the
    // bundle.
    AssetsTest::PutU32(bytes, BundleFormat::kCrcOffset,
                       Crypto::Crc32(std::span<const std::uint8_t>(bytes).subspan(BundleFormat::kHeaderSize)));
    return bytes;
}

TEST(SpriteShape, BundlesOfTheFirstFormatStillRead) {
    TestSupport::LogCapture log;
    auto bundle = AssetBundle::LoadFromMemory(FirstFormatBundle());
    ASSERT_TRUE(bundle);
    const auto sprite = SpriteOf(*bundle, "sheet", "old");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), (SpriteRect{1, 1, 2, 3}));
    // Without a stored pivot the reader falls back to the centre, here half of 2 × 3, just as the
    // writer does for a sprite given no shape.
    EXPECT_EQ(sprite->pivot(), (Vector2{1.0f, 1.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(sprite->border().IsEmpty());
    // Reading the older format is an ordinary path, so it must not log an error.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(SpriteShape, ShapesThatAreNoNumbersAreRefusedOnceAndTheWriterWillNotWriteThem) {
    // NaN compares false with everything, so a plain "less than zero" test would accept it. The
    // cases therefore put it in both the pivot and the border.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<float> shape; // pivot x, y, pixels per unit, left, bottom, right, top
        const char* logged;
    };
    const Case cases[] = {
        {"pivot not a number", {nan, 0, 100, 0, 0, 0, 0}, "pivot that is not a number"},
        {"pivot infinite", {0, inf, 100, 0, 0, 0, 0}, "pivot that is not a number"},
        {"no pixels per unit", {0, 0, 0, 0, 0, 0, 0}, "pixels per unit"},
        {"negative pixels per unit", {0, 0, -5, 0, 0, 0, 0}, "pixels per unit"},
        {"negative border", {0, 0, 100, 0, -1, 0, 0}, "negative or non-numeric border"},
        {"border not a number", {0, 0, 100, 0, 0, 0, nan}, "negative or non-numeric border"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image;
        Detail::ByteWriter payload(image);
        payload.U8(2);
        payload.U8(0);
        payload.U8(0);
        payload.U8(0);
        payload.U32(4);
        payload.U32(4);
        payload.U32(1);
        payload.String16("s");
        for (const std::uint32_t n : {0u, 0u, 4u, 4u}) {
            payload.U32(n);
        }
        // The seven shape values sit between the rectangle and the pixels, in the order given at
        // the field above. They are written raw, since the image writer would throw on them.
        for (const float value : c.shape) {
            payload.F32(value);
        }
        payload.Bytes(kRgba4x4);
        AssetBundleWriter writer("bad");
        writer.AddEntry(AssetKind::Image, "sheet", image);
        auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
        // The bundle itself opens, because the shape is only examined when a sprite is loaded from
        // the image.
        ASSERT_TRUE(bundle);
        TestSupport::LogCapture log;
        EXPECT_FALSE(bundle->LoadSprite("sheet"));
        // The second load fails as well but adds no message: the refusal is remembered, and the
        // count below stays at one.
        EXPECT_FALSE(bundle->LoadSprite("sheet"));
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(c.logged));

        // Indexes 3 to 6 are the border's left, bottom, right and top; 0 to 2 are the pivot and
        // the pixels per unit used below.
        const SpriteBorder border{c.shape[3], c.shape[4], c.shape[5], c.shape[6]};
        AssetBundleWriter refusing("bad");
        // The same values must be refused on the writing side too, so that no bundle is made which
        // the reader would then reject.
        EXPECT_THROW(refusing.AddRgbaImage("sheet", 4, 4, kRgba4x4,
                                           {{"s", {0, 0, 4, 4}, Vector2{c.shape[0], c.shape[1]}, c.shape[2], border}}),
                     ArgumentException);
    }
}

TEST(SpriteShape, SpriteTablesTakeOptionalPivotAndBorderColumns) {
    const auto png = AssetsTest::ReadFixture("icons/itemicon.png"); // 4x2
    AssetsTest::TempFolder folder;
    folder.Write("in/atlas.png", std::string(png.begin(), png.end()));
    // The table shares its base name with the picture, which ties the two together. Columns are
    // optional only in whole groups: four numbers, six with a pivot, ten with a border as well. In
    // the last row 2 1 is the pivot and 1 0 1.5 0 the border.
    folder.Write("in/atlas.sprites", "# name x y w h [pivotX pivotY [left bottom right top]]\n"
                                     "plain 0 0 2 2\n"
                                     "pivoted 2 0 2 2 0.5 1.5\n"
                                     "framed 0 0 4 2 2 1 1 0 1.5 0\n");
    auto bundle = AssetBundle::LoadFromMemory(BundlePack::PackFolder(folder.Path("in"), "atlas", {}));
    ASSERT_TRUE(bundle);
    // No pivot columns means the centre of the 2 × 2 rectangle.
    EXPECT_EQ(SpriteOf(*bundle, "atlas", "plain")->pivot(), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(SpriteOf(*bundle, "atlas", "pivoted")->pivot(), (Vector2{0.5f, 1.5f}));
    EXPECT_TRUE(SpriteOf(*bundle, "atlas", "pivoted")->border().IsEmpty());
    EXPECT_EQ(SpriteOf(*bundle, "atlas", "framed")->border(), (SpriteBorder{1.0f, 0.0f, 1.5f, 0.0f}));

    // The fifth row has a border of 1 + 1.5 = 2.5 across a sprite 2 wide. The packer refuses that,
    // although the bundle writer keeps such a border as given.
    const std::pair<const char*, const char*> bad[] = {
        {"a 0 0 2 2 1\n", "line 1"},       // a pivot of one number
        {"a 0 0 2 2 1 1 0 0\n", "line 1"}, // a border of two numbers
        {"a 0 0 2 2 x 1\n", "the pivot must be two numbers"},
        {"a 0 0 2 2 1 1 0 -1 0 0\n", "none negative"},
        {"a 0 0 2 2 1 1 1 0 1.5 0\n", "wider or taller than the sprite"},
        {"a 0 0 2 2 nan 1\n", "the pivot must be two numbers"},
    };
    for (const auto& [line, message] : bad) {
        SCOPED_TRACE(line);
        // Only the table is replaced; the picture from above stays in the folder, so the table
        // alone can make the packing fail.
        folder.Write("in/atlas.sprites", line);
        try {
            BundlePack::PackFolder(folder.Path("in"), "atlas", {});
            // Reached only when the packer accepts the bad table, since a refusal jumps to the
            // handler.
            ADD_FAILURE() << "packed";
        } catch (const BundlePack::PackError& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
            // The message must name the table file as well as the fault, so that someone packing
            // many files can find it.
            EXPECT_THAT(error.what(), HasSubstr("atlas.sprites"));
        }
    }
}

} // namespace
