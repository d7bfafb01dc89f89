/*
 * Exercises the bundle manifest from both ends: built in code or by the packer, written to bytes,
 * and read back through a bundle or straight from the bytes. The entries refer to each other by
 * index, and most checks turn on how those links are followed, counted and bounded. Bad input has
 * two outcomes: building a manifest in code throws ArgumentException, while parsing bytes returns
 * nothing and logs one error. Lookups answer with empty lists or an invalid hash for unknown names
 * and for a destroyed manifest. Two small helpers write manifest bytes by hand, so that counts and
 * indexes can disagree with the data.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/detail/ByteWriter.h"
#include "engine/base/Exceptions.h"
#include "engine/crypto/Md5.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <sstream>

using namespace Engine;
using AssetsTest::Bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Bundles = std::vector<AssetBundleManifest::Bundle>;

// The parse result is dereferenced unchecked, so the argument must be exactly 32 hex digits.
Hash128 HashOf(const std::string& hex) { return *Hash128::Parse(hex); }

TEST(Manifest, ThePackerListsBundlesWithTheirFileHashesAndDependencies) {
    AssetsTest::TempFolder folder;
    folder.Write("common/font.txt", "glyphs");
    folder.Write("chara/icon.txt", "icon");
    const std::string common = folder.Path("out/common");
    const std::string scenes = folder.Path("out/scenes");
    const std::string chara = folder.Path("out/chara");
    const std::string manifestFile = folder.Path("out/manifest");
    std::ostringstream out, err;
    ASSERT_EQ(BundlePack::Run({folder.Path("common"), common}, out, err), 0) << err.str();
    // The dependency is given by bundle name, not by path. The bundles form a chain, chara on
    // scenes on common, which lets the checks below tell direct dependencies from indirect ones.
    ASSERT_EQ(BundlePack::Run({AssetsTest::kFixtureFolder, scenes, "--depend", "common"}, out, err), 0) << err.str();
    // The mixed-case name given here is listed as "sprites/chara" below: the packer lowers it, and
    // the manifest's lookups expect the lowered form.
    ASSERT_EQ(BundlePack::Run({folder.Path("chara"), chara, "--name", "Sprites/Chara", "--depend", "scenes"}, out, err),
              0)
        << err.str();
    // The manifest comes last because it holds a hash of each finished bundle file. Packing a
    // bundle again after this step would leave its recorded hash out of date.
    ASSERT_EQ(BundlePack::Run({"--manifest", manifestFile, common, scenes, chara}, out, err), 0) << err.str();

    // As the client opens it: the manifest bundle as it stands, then the asset
    // "AssetBundleManifest", kept after the bundle is unloaded.
    auto bundle = AssetBundle::LoadFromFile(manifestFile);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "manifest");
    auto manifest = bundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
    ASSERT_TRUE(manifest);
    // Passing false leaves the loaded objects alive, so every query below runs on a manifest whose
    // bundle is already unloaded.
    bundle->Unload(false);
    EXPECT_FALSE(manifest->IsDestroyed());

    EXPECT_THAT(manifest->GetAllAssetBundles(), ElementsAre("common", "scenes", "sprites/chara"));
    for (const auto& [name, file] : {std::pair{"common", common}, {"scenes", scenes}, {"sprites/chara", chara}}) {
        const Hash128 hash = manifest->GetAssetBundleHash(name);
        // The recorded hash is the MD5 of the whole file as it lies on disk, so any changed byte
        // in a bundle changes its hash.
        EXPECT_EQ(hash.ToString(), Crypto::Md5Hex(*Files::ReadAllBytes(file))) << name;
        EXPECT_TRUE(hash.IsValid());
    }
    EXPECT_EQ(manifest->GetAssetBundleHash("Scenes").ToString(), std::string(32, '0')); // names are exact
    EXPECT_FALSE(manifest->GetAssetBundleHash("missing").IsValid());
    EXPECT_THAT(manifest->GetDirectDependencies("sprites/chara"), ElementsAre("scenes"));
    // Dependencies come before the bundles that need them: scenes needs common, so common is
    // listed first, and the bundle asked about is left out.
    EXPECT_THAT(manifest->GetAllDependencies("sprites/chara"), ElementsAre("common", "scenes"));
    EXPECT_THAT(manifest->GetAllDependencies("common"), IsEmpty());
    EXPECT_THAT(manifest->GetAllDependencies("missing"), IsEmpty());
}

TEST(Manifest, AllDependenciesListEachBundleOnceAndSurviveCycles) {
    const Hash128 none;
    const AssetBundleManifest manifest({
        {"a", none, {"b", "c"}},
        {"b", none, {"d", "c"}},
        {"c", none, {"a"}}, // back to the start
        {"d", none, {"d"}}, // itself
    });
    // The order is that of a depth-first walk which lists a bundle after its own dependencies.
    // From a it enters b, then d, whose link to itself is skipped, so d is listed; c leads only
    // back to a and is listed next; then b. The second link to c, from a, adds nothing.
    EXPECT_THAT(manifest.GetAllDependencies("a"), ElementsAre("d", "c", "b"));
    // The same walk from c goes through a to b and d, giving d, b, a. The links back to c are
    // skipped because the starting bundle never lists itself.
    EXPECT_THAT(manifest.GetAllDependencies("c"), ElementsAre("d", "b", "a"));
    EXPECT_THAT(manifest.GetAllDependencies("d"), IsEmpty());

    auto parsed = AssetBundleManifest::Parse(manifest.Serialize());
    ASSERT_TRUE(parsed);
    EXPECT_THAT(parsed->GetDirectDependencies("b"), ElementsAre("d", "c"));
    // Comparing the serialized bytes covers names, hashes and links at once, including the cycles,
    // which must pass through writing and reading unchanged.
    EXPECT_EQ(parsed->Serialize(), manifest.Serialize());
}

TEST(Manifest, UnloadingWithLoadedObjectsDestroysIt) {
    AssetBundleWriter writer("manifest");
    // The hash ends in 1 because an all-zero hash counts as invalid. With zeros, the last check of
    // this test would hold even if the manifest had kept its data.
    writer.AddManifest(AssetBundleManifest(Bundles{{"scenes", HashOf(std::string(31, '0') + "1"), {}}}));
    auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    ASSERT_TRUE(bundle);
    auto manifest = bundle->LoadManifest("assetbundlemanifest");
    ASSERT_TRUE(manifest);
    // A different letter case finds the same asset, and the second load returns the object already
    // loaded rather than a new one.
    EXPECT_EQ(bundle->LoadManifest("AssetBundleManifest"), manifest);
    bundle->Unload(true);
    EXPECT_TRUE(manifest->IsDestroyed());
    // A destroyed manifest still held by a caller can be queried; it answers as if it listed no
    // bundles.
    EXPECT_THAT(manifest->GetAllAssetBundles(), IsEmpty());
    EXPECT_FALSE(manifest->GetAssetBundleHash("scenes").IsValid());
}

// The count is written as given and never compared with what the callback adds, which is how the
// cases below claim five bundles and supply one.
std::vector<std::uint8_t> ManifestBytes(std::uint32_t count, const std::function<void(Detail::ByteWriter&)>& entries) {
    std::vector<std::uint8_t> out;
    Detail::ByteWriter writer(out);
    writer.U32(count);
    entries(writer);
    return out;
}

// Writes one entry in the order the parser reads it: name, 16 hash bytes, dependency count, then
// each dependency as an index into the manifest's own bundle list. Nothing is range-checked here.
void Entry(Detail::ByteWriter& writer, std::string_view name, std::vector<std::uint32_t> dependencies) {
    writer.String16(name);
    writer.Bytes(std::vector<std::uint8_t>(16, 0xAB));
    writer.U32(static_cast<std::uint32_t>(dependencies.size()));
    for (const std::uint32_t index : dependencies) {
        writer.U32(index);
    }
}

TEST(Manifest, MalformedManifestBytesAreRefusedWithALoggedError) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "too short to hold a bundle count"},
        {"more bundles than bytes", ManifestBytes(5, [](auto& w) { Entry(w, "a", {}); }), "claims 5 bundles"},
        {"entry cut short",
         [] {
             auto b = ManifestBytes(2, [](auto& w) {
                 Entry(w, "a", {});
                 Entry(w, "bbbbbbbb", {});
             });
             // Five bytes take away the four-byte dependency count of the second entry and the
             // last byte of its hash. Entries are numbered from 0, hence "entry 1" in the message.
             b.resize(b.size() - 5);
             return b;
         }(),
         "bundle entry 1 is cut short"},
        {"dependency out of range", ManifestBytes(1, [](auto& w) { Entry(w, "a", {1}); }),
         "names dependency 1 of 1 bundles"},
        {"more dependencies than bytes",
         ManifestBytes(1,
                       [](auto& w) {
                           w.String16("a");
                           w.Bytes(std::vector<std::uint8_t>(16));
                           // At four bytes an index, 0x40000000 dependencies need 2^32 bytes,
                           // which wraps to 0 in 32-bit arithmetic. The size check must not be
                           // fooled by that product.
                           w.U32(0x40000000);
                       }),
         "claims more dependencies"},
        {"bytes after the last entry",
         [] {
             auto b = ManifestBytes(1, [](auto& w) { Entry(w, "a", {}); });
             b.push_back(0);
             return b;
         }(),
         "1 bytes follow the last bundle entry"},
        {"a name twice",
         ManifestBytes(2,
                       [](auto& w) {
                           Entry(w, "a", {});
                           // Index 0 is in range for two bundles, so the repeated name is the only
                           // thing wrong with this entry.
                           Entry(w, "a", {0});
                       }),
         "listed twice"},
        {"an empty name", ManifestBytes(1, [](auto& w) { Entry(w, "", {}); }), "not a valid bundle name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps the count of one error tied to this single parse.
        TestSupport::LogCapture log;
        EXPECT_FALSE(AssetBundleManifest::Parse(c.bytes, "the test manifest"));
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr("the test manifest is refused"));
        EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr(c.logged));
    }

    // Inside a bundle: refused once, none from then on.
    AssetBundleWriter writer("manifest");
    // The raw entry goes in without passing through a manifest object, which would refuse to be
    // built wrong. Two bytes cannot hold the four-byte bundle count.
    writer.AddEntry(AssetKind::Manifest, "AssetBundleManifest", Bytes("xx"));
    auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    ASSERT_TRUE(bundle);
    TestSupport::LogCapture log;
    EXPECT_FALSE(bundle->LoadManifest("AssetBundleManifest"));
    EXPECT_FALSE(bundle->LoadManifest("AssetBundleManifest"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST(Manifest, ALongNameNamedByManyDependenciesIsReadWithoutCopyingIt) {
    // Each dependency is four bytes of input pointing to a name of 64 KiB: the
    // manifest must cost what its bytes hold, not a copy of the name for each.
    const std::string longName(65535, 'n');
    // A copy for each dependency would take 4096 × 65535 bytes, about 256 MiB, while the indexes
    // themselves take only 16 KiB.
    constexpr std::uint32_t kDependencies = 4096;
    const auto bytes = ManifestBytes(2, [&](auto& w) {
        Entry(w, longName, {});
        Entry(w, "b", std::vector<std::uint32_t>(kDependencies, 0));
    });
    const auto manifest = AssetBundleManifest::Parse(bytes);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->BundleCount(), 2u);
    // All 4096 links point to the same bundle, so it is listed once; the serialized form below
    // still keeps every repeat.
    EXPECT_THAT(manifest->GetAllDependencies("b"), ElementsAre(longName));
    EXPECT_EQ(manifest->Serialize(), bytes);
}

TEST(Manifest, BuildingOneRefusesUnknownDependenciesAndRepeatedNames) {
    EXPECT_THROW(AssetBundleManifest(Bundles{{"a", {}, {"b"}}}), ArgumentException);
    EXPECT_THROW(AssetBundleManifest(Bundles{{"a", {}, {}}, {"a", {}, {}}}), ArgumentException);
    EXPECT_THROW(AssetBundleManifest(Bundles{{"a/", {}, {}}}), ArgumentException);
}

TEST(Manifest, HashesReadAndWriteAsThirtyTwoHexDigits) {
    const std::string text = "00112233445566778899aabbccddeeff";
    ASSERT_TRUE(Hash128::Parse(text));
    EXPECT_EQ(Hash128::Parse(text)->ToString(), text);
    EXPECT_EQ(Hash128::Parse("00112233445566778899AABBCCDDEEFF"), Hash128::Parse(text));
    EXPECT_EQ(Hash128::Parse(text)->bytes()[1], 0x11);
    for (const char* bad : {"", "0011", "00112233445566778899aabbccddeefg", "00112233445566778899aabbccddeeff0",
                            " 0112233445566778899aabbccddeeff"}) {
        // The last of these texts has the right length but starts with a space, so a parser that
        // skips blanks or checks only the length would let it through.
        EXPECT_FALSE(Hash128::Parse(bad)) << bad;
    }
    EXPECT_EQ(Hash128().ToString(), std::string(32, '0'));
    EXPECT_FALSE(Hash128().IsValid());
}

} // namespace
