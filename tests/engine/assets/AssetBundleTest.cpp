/*
 * Packs a fixture folder or a few hand-made entries into a bundle, opens it and checks what comes
 * out: names, text and sound bytes, sprites with their pixels, and registered templates. Most
 * tests go through OpenFixture; those about lookup order and raw pixels build their own bundle
 * with AssetBundleWriter, and one goes through the command line packer and a real file. A lookup
 * that finds nothing returns empty without a log entry, while an unloaded bundle, an unreadable
 * file or an unregistered template logs an error, and LogCapture tells the two apart.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <sstream>

using namespace Engine;
using AssetsTest::Bytes;
using AssetsTest::ReadFixture;
using ::testing::ElementsAre;

namespace {

// RGBA of the fixture's itemicon.png, 4x2: row 0 red, green, blue (alpha 128),
// white (alpha 0); row 1 green, red, white, blue.
const std::vector<std::uint8_t> kRed = {255, 0, 0, 255};
const std::vector<std::uint8_t> kGreen = {0, 255, 0, 255};
const std::vector<std::uint8_t> kBlue = {0, 0, 255, 128};
const std::vector<std::uint8_t> kWhite = {255, 255, 255, 0};

// Strings RGBA pixels together in the order given, row by row, so an expected image reads like its
// picture.
std::vector<std::uint8_t> Pixels(std::initializer_list<std::vector<std::uint8_t>> pixels) {
    std::vector<std::uint8_t> out;
    for (const auto& pixel : pixels) {
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

std::shared_ptr<AssetBundle> OpenFixture() {
    auto bundle = AssetBundle::LoadFromMemory(AssetsTest::PackedFixture());
    // ASSERT_TRUE cannot stand here: it returns without a value, and this function returns the
    // bundle.
    EXPECT_TRUE(bundle);
    return bundle;
}

TEST(AssetBundle, PacksEveryFileOfTheFolderAsOneAssetNamedByItsPath) {
    auto packed = AssetsTest::PackedFixture();
    EXPECT_EQ(packed, AssetsTest::PackedFixture()); // the same folder packs to the same bytes

    // Loaded from a copy: the bundle must not read the caller's buffer later.
    auto bundle = AssetBundle::LoadFromMemory(std::span<const std::uint8_t>(packed));
    std::fill(packed.begin(), packed.end(), std::uint8_t{0});
    ASSERT_TRUE(bundle);
    // Packed as "Sprites/Test": bundle names are put in lower case, while the asset names below
    // keep their capitals and lose the file extension.
    EXPECT_EQ(bundle->name(), "sprites/test");
    EXPECT_THAT(bundle->dependencies(), ElementsAre("common"));
    EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("icons/Banner", "icons/itemicon", "scenes/Battle",
                                                        "sounds/voices/voice_001", "templates/Dialog", "text/hello"));
    EXPECT_THAT(bundle->GetAllScenePaths(), ElementsAre("Battle"));
    EXPECT_EQ(bundle->LoadText("hello")->text(), "Hello, bundle\n");
}

TEST(AssetBundle, LoadsTextsAndSoundsAsTheirFileBytes) {
    auto bundle = OpenFixture();
    auto text = bundle->LoadAsset<TextAsset>("text/hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->name(), "hello");
    EXPECT_EQ(text->text(), "Hello, bundle\n");
    EXPECT_EQ(text->bytes(), ReadFixture("text/hello.txt"));

    auto sound = bundle->LoadSound("voice_001");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->name(), "voice_001");
    EXPECT_EQ(sound->bytes(), ReadFixture("sounds/voices/voice_001.wav"));
}

TEST(AssetBundle, CutsAnImageIntoItsSpritesWithTheirPixels) {
    auto bundle = OpenFixture();
    auto sprites = bundle->LoadAssetWithSubAssets<Sprite>("itemicon");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->name(), "item_icon_1");
    EXPECT_EQ(sprites[0]->rect(), (SpriteRect{0, 0, 2, 2}));
    // The sprite is the left half of a 4x2 image, so each of its rows is cut out of a longer one:
    // red and green from row 0, green and red from row 1.
    EXPECT_EQ(sprites[0]->CopyPixels(), Pixels({kRed, kGreen, kGreen, kRed}));
    EXPECT_EQ(sprites[1]->name(), "item_icon_2");
    EXPECT_EQ(sprites[1]->CopyPixels(), Pixels({kBlue, kWhite, kWhite, kBlue}));
    EXPECT_EQ(sprites[0]->texture(), sprites[1]->texture()); // one texture, two rectangles

    auto texture = bundle->LoadAsset<Texture2D>("itemicon");
    ASSERT_TRUE(texture);
    // Asking for the texture gives the object the sprites already use, not a second decoded copy.
    EXPECT_EQ(texture, sprites[0]->texture());
    EXPECT_EQ(texture->name(), "itemicon");
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(bundle->LoadAsset<Sprite>("itemicon"), sprites[0]); // the first sprite, the same object

    // An image without a sprite table is one sprite named after it; RGB gains opaque alpha.
    auto banner = bundle->LoadAssetWithSubAssets<Sprite>("banner");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]->name(), "Banner");
    EXPECT_EQ(banner[0]->rect(), (SpriteRect{0, 0, 3, 1}));
    EXPECT_EQ(banner[0]->CopyPixels(), (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}));
}

TEST(AssetBundle, RawRgbaImagesLoadAsStored) {
    AssetBundleWriter writer("raw");
    writer.AddRgbaImage("pair", 2, 1, Pixels({kRed, kBlue}), {{"right", {1, 0, 1, 1}}});
    auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    ASSERT_TRUE(bundle);
    auto sprite = bundle->LoadSprite("pair");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "right");
    // The rectangle starts at x = 1 and is one pixel wide, so it holds the second pixel alone; the
    // texture still has both.
    EXPECT_EQ(sprite->CopyPixels(), kBlue);
    EXPECT_EQ(sprite->texture()->pixels(), Pixels({kRed, kBlue}));
}

TEST(AssetBundle, TemplateEntriesGiveTheRegisteredTemplate) {
    // Declared ahead of the handles and bundles in this test, so it is destroyed after them.
    Runtime runtime(std::make_unique<ManualClock>());
    Templates::Register("Templates/Common/Dialog", [](const Handle<GameObject>&) {});
    auto bundle = OpenFixture();

    const Template fromBundle = bundle->LoadAsset<GameObject>("dialog");
    ASSERT_TRUE(fromBundle);
    // The entry holds just the template's name. The lookup among the registered templates happens
    // on loading, so the result equals what Find returns.
    EXPECT_TRUE(fromBundle == Templates::Find("Templates/Common/Dialog"));
    EXPECT_EQ(fromBundle.name(), "Dialog");

    Templates::Unregister("Templates/Common/Dialog");
    TestSupport::LogCapture log;
    // The same bundle gave this template a moment ago. It is looked up afresh on each load, so a
    // template that has been unregistered is not served from an earlier result.
    EXPECT_FALSE(bundle->LoadTemplate("Dialog"));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "names the object template 'Templates/Common/Dialog', which is not registered"));
}

TEST(AssetBundle, FindsAssetsByPathOrLastPartInAnyLetterCase) {
    auto bundle = OpenFixture();
    TestSupport::LogCapture log;
    // Covers the full path, the last part, and both in other letter cases; Contains has to agree
    // with the loader on each.
    for (const char* name : {"icons/itemicon", "itemicon", "ITEMICON", "Icons/ItemIcon"}) {
        EXPECT_TRUE(bundle->LoadSprite(name)) << name;
        EXPECT_TRUE(bundle->Contains(name)) << name;
    }
    // Not a path of the bundle, a path cut short, an extension, or the wrong kind.
    for (const char* name : {"missing", "", "cons/itemicon", "other/itemicon", "icons", "itemicon.png", "hello"}) {
        // "cons/itemicon" is the tail of "icons/itemicon" as plain text, so a match has to begin
        // at a slash or at the start of the name. "hello" exists, but as a text.
        EXPECT_FALSE(bundle->LoadSprite(name)) << name;
    }
    EXPECT_FALSE(bundle->LoadText("itemicon"));
    EXPECT_FALSE(bundle->LoadSound("hello"));
    EXPECT_FALSE(bundle->LoadManifest("hello"));
    EXPECT_TRUE(log.Entries().empty()); // a miss is no error: callers fall back to built-in resources
}

// The names collide on purpose. A request first narrows the entries to the wanted kind, then
// prefers an entry whose whole name matches, and last takes the first whose final part does.
TEST(AssetBundle, AmongMatchingNamesTheFullPathWinsThenIndexOrder) {
    AssetBundleWriter writer("icons");
    writer.AddRgbaImage("a/icon", 1, 1, kRed);
    writer.AddRgbaImage("b/icon", 1, 1, kGreen);
    // Has the full name "icon" but is a text, so it must win for LoadText and be passed over by
    // LoadSprite.
    writer.AddText("icon", Bytes("top"));
    writer.AddRgbaImage("b/picture", 1, 1, kBlue);
    writer.AddRgbaImage("picture", 1, 1, kWhite);
    auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    ASSERT_TRUE(bundle);

    EXPECT_EQ(bundle->LoadText("icon")->text(), "top");
    EXPECT_EQ(bundle->LoadSprite("icon")->CopyPixels(), kRed); // "icon" itself is no image: the first "*/icon"
    EXPECT_EQ(bundle->LoadSprite("b/icon")->CopyPixels(), kGreen);
    EXPECT_EQ(bundle->LoadSprite("picture")->CopyPixels(), kWhite); // the full path before an earlier last part
}

TEST(AssetBundle, LoadsFromTheFileThePackerWrote) {
    AssetsTest::TempFolder folder;
    const std::string file = folder.Path("out/sprites___test");
    std::ostringstream out, err;
    // The folder "out" does not exist yet; the packer has to create it.
    ASSERT_EQ(BundlePack::Run({AssetsTest::kFixtureFolder, file, "--name", "sprites/test"}, out, err), 0) << err.str();

    auto bundle = AssetBundle::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "sprites/test");
    EXPECT_EQ(bundle->LoadSprite("item_icon_1"), nullptr); // sprite names are no asset names
    EXPECT_EQ(bundle->LoadSprite("itemicon")->name(), "item_icon_1");

    TestSupport::LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(folder.Path("missing")));
    EXPECT_TRUE(log.Contains(LogType::Error, "there is no bundle file"));
    EXPECT_FALSE(AssetBundle::LoadFromFile(folder.Path("out"))); // a folder
    // One error for each of the two failed opens, the missing file and the folder.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST(AssetBundle, UnloadKeepsOrDestroysWhatWasLoaded) {
    // Both rounds run the same checks, and most expectations compare with the flag itself: what
    // was loaded is destroyed exactly when the flag is true.
    for (const bool unloadAllLoadedObjects : {false, true}) {
        SCOPED_TRACE(unloadAllLoadedObjects);
        auto bundle = OpenFixture();
        auto sprite = bundle->LoadSprite("itemicon");
        auto texture = bundle->LoadTexture("itemicon");
        auto text = bundle->LoadText("hello");
        ASSERT_TRUE(sprite && texture && text);
        // Compares the pointers: a second load must return the shared object, not an equal copy.
        EXPECT_EQ(bundle->LoadText("hello"), text); // loaded once, then shared

        bundle->Unload(unloadAllLoadedObjects);
        EXPECT_FALSE(bundle->IsLoaded());
        EXPECT_EQ(sprite->IsDestroyed(), unloadAllLoadedObjects);
        EXPECT_EQ(texture->IsDestroyed(), unloadAllLoadedObjects);
        EXPECT_EQ(texture->pixels().empty(), unloadAllLoadedObjects);
        EXPECT_EQ(sprite->CopyPixels().empty(), unloadAllLoadedObjects);
        EXPECT_EQ(text->text(), "Hello, bundle\n"); // plain values stay
        EXPECT_EQ(bundle->name(), "sprites/test");
        EXPECT_TRUE(bundle->GetAllAssetNames().empty());
        // The entries are gone after either kind of unload, although the bundle's own name stays
        // readable.
        EXPECT_FALSE(bundle->Contains("hello"));

        TestSupport::LogCapture log;
        EXPECT_FALSE(bundle->LoadSprite("itemicon"));
        EXPECT_TRUE(log.Contains(LogType::Error, "the bundle has been unloaded"));
        // Matters in the round that kept its objects: a later Unload(true) must not destroy what
        // the first call left alive.
        bundle->Unload(true); // again: nothing happens
        EXPECT_EQ(sprite->IsDestroyed(), unloadAllLoadedObjects);
    }
}

} // namespace
