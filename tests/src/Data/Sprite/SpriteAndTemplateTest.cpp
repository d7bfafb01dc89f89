// Sprites by atlas and templates by family: the stored bundle or the built-in
// resource, the per-scene caches, and the requests that download a missing bundle.

#include "tests/src/Data/AssetBundle/BundleFixture.h"

#include "src/Common/UI/LoadingIconCreator.h"
#include "src/Data/Sprite/AsyncSpriteLoader.h"
#include "src/Data/Sprite/SpriteLoader.h"
#include "src/Data/Sprite/SpriteManager.h"
#include "src/Data/Template/SceneObjectAssetBundleDownloader.h"
#include "src/Data/Template/SceneObjectManager.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace BundleTests {
namespace {

using Atlas = SpriteManager::Atlas;
using Quarn::Common::UI::LoadingIconCreator;

// Looks up sprites and templates through their managers and async loaders, against bundles stored
// on disk, resources built into a temporary folder, and a content server that can be told to fail.
// What is stored or built in is delivered within the call itself; what is merely listed must first
// be downloaded while the test pumps frames. The sprite and template caches live for a scene, so
// tests clear them where a second lookup should reach the source again. Several tests end by
// checking the server's request log, which shows whether a download was tried at all.
const std::string kItemIcon = "sprites/01_permanent/itemicon/itemicon";
const std::string kCharaIcon = "sprites/02_update/chara/chara_icon/chara_icon_1001";
const std::string kMotion = "templates/charamotion/chara_1001";

// Publishes one bundle for each kind of asset under test and offers helpers to place assets
// elsewhere. The last argument of SpriteSheet comes back as the x position of the sprite: 0 in the
// published item sheet and 2 in the built-in ones. Tests read rect().x to tell which source a
// sprite came from.
class SpriteTest : public BundleFixture {
protected:
    void SetUp() override {
        content.AddBundle(kItemIcon, SpriteSheet("itemicon", {"item_icon_1"}, 0));
        content.AddBundle(kCharaIcon, SpriteSheet("chara_icon_1001", {"chara_icon_1001"}));
        content.AddBundle(kMotion, {TemplateEntry("chara_1001", "Test/CharaMotion")});
        content.Publish();
        // The registered builders do nothing, because the tests need the template paths to be
        // known but not the contents of the objects.
        Engine::Templates::Register("Templates/Common/LoadingUI", [](const Engine::Handle<Engine::GameObject>&) {});
        Engine::Templates::Register("Test/CharaMotion", [](const Engine::Handle<Engine::GameObject>&) {});
        Engine::Templates::Register("Templates/Battle/Effects/DamageEffect",
                                    [](const Engine::Handle<Engine::GameObject>&) {});
    }

    // A built-in sprite sheet at the resource path (as the packer writes it).
    void BuiltIn(const std::string& path, const std::vector<std::string>& sprites) {
        // The last part of the path becomes the sheet name. A path without a slash works too: npos
        // + 1 wraps round to 0, and the whole path is the name.
        const auto slash = path.rfind('/');
        const auto bytes = PackBundle(path, SpriteSheet(path.substr(slash + 1), sprites, 2));
        const auto file = Resources() / (path + ".bytes");
        std::filesystem::create_directories(file.parent_path());
        Engine::Files::WriteAllBytes(file.string(), bytes);
    }

    // A built-in sheet in source form (picture and sprite table) in the resource folder.
    void BuiltInSource(const std::string& folder, const std::vector<PackedFile>& files) {
        // The path of each file is kept relative to the folder, so its sprite table ends up beside
        // its picture. The folders have to exist before the bytes are written.
        for (const PackedFile& file : files) {
            const auto path = Resources() / folder / file.path;
            std::filesystem::create_directories(path.parent_path());
            Engine::Files::WriteAllBytes(path.string(),
                                         std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()));
        }
    }

    Engine::Handle<Engine::Image> MakeImage() {
        return Engine::GameObject::Create("Image")->AddComponent<Engine::Image>();
    }

    // Enters bundles in the local checksum list without storing their files. That is the state in
    // which a bundle counts as known but missing and gets downloaded. The tests call this before
    // ReadyAssetManager. A failed assertion leaves just this helper, not the test that called it.
    void ListLocally(const std::vector<std::string>& names) {
        BundleCrcMap pairs;
        for (const auto& name : names) pairs.Set(name, content.Crc(name));
        ASSERT_TRUE(AssetManager::CreateCRCList(pairs, false));
    }
};

TEST_F(SpriteTest, AStoredBundleTakesPrecedenceOverTheBuiltInResource) {
    BuiltIn("Sprites/01_permanent/itemicon/itemicon", {"item_icon_1", "built_in_only"});
    const auto builtIn = SpriteManager::GetSprite(Atlas::InAppItemIcon, "item_icon_1");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->rect().x, 2) << "no bundle stored yet";

    // Without this the cached built-in sprite would be returned again, and the newly stored bundle
    // would not be seen.
    SpriteLoader::ClearSprite();
    StoreLocally(kItemIcon);
    const auto stored = SpriteManager::GetSprite(Atlas::InAppItemIcon, "item_icon_1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rect().x, 0);
    // The stored sheet lacks this sprite, so it comes from the built-in sheet with x = 2. The
    // fallback is decided for each sprite, not for the atlas as a whole.
    const auto other = SpriteManager::GetSprite(Atlas::InAppItemIcon, "built_in_only");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->rect().x, 2);
    // The first sprite found under a key stays for the scene.
    EXPECT_EQ(SpriteManager::GetSprite(Atlas::InAppItemIcon, "item_icon_1"), stored);
    EXPECT_EQ(SpriteManager::GetSpriteNoCache(Atlas::InAppItemIcon, "item_icon_1")->rect().x, 0);
    // Atlas None takes the whole path as the suffix.
    EXPECT_EQ(SpriteManager::GetSprite(Atlas::None, "item_icon_1", "Sprites/01_permanent/itemicon/itemicon"), stored);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

TEST_F(SpriteTest, UnknownAtlasesAndMissingSpritesAreLoggedUnlessIgnored) {
    // 99 is no value of the enum. The lookup has to report it and return null instead of relying
    // on a path being there.
    EXPECT_FALSE(SpriteManager::GetSprite(static_cast<Atlas>(99), "x"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "対応するPathがDictionaryに存在しません 99"));
    log.Clear();
    // The last argument silences the warning for a missing sprite; the same lookup without it logs
    // one below. Neither asks the server, since this path looks only at what is already on the
    // device.
    EXPECT_FALSE(SpriteManager::GetSprite(Atlas::SkillIcon, "missing", "", false, true));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
    EXPECT_FALSE(SpriteManager::GetSprite(Atlas::SkillIcon, "missing"));
    EXPECT_TRUE(log.Contains(
        Engine::LogType::Warning,
        "Spriteが存在しません AtlasPath:sprites/01_permanent/common/skillicon/skillicon SpriteName:missing"));
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(SpriteTest, ASpriteWhoseBundleWasReleasedIsLoadedAgain) {
    StoreLocally(kItemIcon);
    const auto first = SpriteManager::GetSprite(Atlas::InAppItemIcon, "item_icon_1");
    ASSERT_TRUE(first);
    // Releasing the bundle destroys its sprites while the cache still points to one. The next
    // lookup has to notice the destroyed sprite and load it anew. Holding on to the first pointer
    // keeps its address from being reused, so the comparison below is meaningful.
    AssetManager::ClearAllTemporaryAssetBundles();
    ASSERT_TRUE(first->IsDestroyed());
    const auto again = SpriteManager::GetSprite(Atlas::InAppItemIcon, "item_icon_1");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->IsDestroyed());
}

TEST_F(SpriteTest, CacheKeys) {
    // The slash is added only where the path does not already end in one, so both spellings share
    // one cache entry. A blank name logs an error and leaves the path alone as the key.
    EXPECT_EQ(SpriteLoader::GetKey("a/b/", "s"), "a/b/s");
    EXPECT_EQ(SpriteLoader::GetKey("a/b", "s"), "a/b/s");
    EXPECT_EQ(SpriteLoader::GetKey("", "s"), "s");
    EXPECT_EQ(SpriteLoader::GetKey("a/b", " \t"), "a/b");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "spriteName が 空だぞ！"));
}

TEST_F(SpriteTest, AUnitIconWhoseBundleIsStoredShowsAtOnce) {
    StoreLocally(kCharaIcon);
    auto image = MakeImage();
    std::shared_ptr<Engine::Sprite> heard;
    // The callback runs before this call returns, so no frames are pumped. With nothing to wait
    // for, no loading indicator is attached either.
    AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(1001, image, [&](auto sprite) { heard = sprite; });
    ASSERT_TRUE(heard);
    EXPECT_EQ(image->sprite(), heard);
    EXPECT_TRUE(image->enabled());
    EXPECT_FALSE(LoadingIconCreator::SearchLoadingUI(image));
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(SpriteTest, AMissingUnitIconIsDownloadedBehindALoadingIndicator) {
    ListLocally({kCharaIcon});
    (void)ReadyAssetManager();
    auto image = MakeImage();
    // The optional keeps three outcomes apart: empty while nothing was reported, holding null
    // after a failure, and holding a sprite after success. PumpUntil waits for the first report,
    // whichever it is.
    std::optional<std::shared_ptr<Engine::Sprite>> heard;
    AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(1001, image, [&](auto sprite) { heard = sprite; });
    EXPECT_FALSE(heard);
    // The image is switched off while the download runs and comes back together with its sprite,
    // so no empty picture is shown.
    EXPECT_FALSE(image->enabled());
    const auto indicator = LoadingIconCreator::SearchLoadingUI(image);
    ASSERT_TRUE(indicator);
    // A second attach returns the indicator that is already there, so several requests for one
    // image do not pile up icons.
    EXPECT_EQ(LoadingIconCreator::AttachLoadingUI(image), indicator) << "never two indicators";

    PumpUntil([&] { return heard.has_value(); });
    ASSERT_TRUE(*heard);
    EXPECT_EQ((*heard)->name(), "chara_icon_1001");
    EXPECT_EQ(image->sprite(), *heard);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(content.BundleRequestLog(), std::vector<std::string>{kCharaIcon});
    // The indicator is looked for one frame later, as its removal need not be complete when the
    // callback runs.
    Frame();
    EXPECT_FALSE(LoadingIconCreator::SearchLoadingUI(image));
}

TEST_F(SpriteTest, AFailedDownloadLeavesTheImageHiddenAndTellsNone) {
    ListLocally({kCharaIcon});
    (void)ReadyAssetManager();
    // Every attempt fails, so a retry could not rescue the download. The caller then hears null
    // once the loader gives up.
    content.FailAlways(kCharaIcon, Fault::Http500);
    auto image = MakeImage();
    std::optional<std::shared_ptr<Engine::Sprite>> heard;
    AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(1001, image, [&](auto sprite) { heard = sprite; });
    PumpUntil([&] { return heard.has_value(); });
    EXPECT_FALSE(*heard);
    EXPECT_FALSE(image->enabled());
    // The indicator stays on after a failure. The log names both the sprite path and the scene,
    // which helps to find the caller.
    EXPECT_TRUE(LoadingIconCreator::SearchLoadingUI(image));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "画像取れなかった\npath: `sprites/02_update/chara/chara_icon/chara_icon_1001`"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "scene: `Home`"));
}

TEST_F(SpriteTest, AnImageGoneWhileItsSpriteLoadedIsLeftAloneAndTheCallerStillHears) {
    ListLocally({kCharaIcon});
    (void)ReadyAssetManager();
    auto image = MakeImage();
    std::optional<std::shared_ptr<Engine::Sprite>> heard;
    AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(1001, image, [&](auto sprite) { heard = sprite; });
    // The image is destroyed between the request and its answer, and the frame lets that take
    // effect. The loader may then no longer touch the image, but the caller still receives the
    // sprite.
    Engine::Object::Destroy(image->gameObject());
    Frame();
    PumpUntil([&] { return heard.has_value(); });
    EXPECT_TRUE(*heard);
}

TEST_F(SpriteTest, NamesFromMasterDataNeverLeaveTheStore) {
    (void)ReadyAssetManager();
    std::optional<std::shared_ptr<Engine::Sprite>> heard;
    // The name would lead out of the bundle folder. It is refused before any request is made, and
    // the callback hears null within the call. The empty image handle is allowed: the result then
    // goes to the callback alone.
    AsyncSpriteLoadHelper::AsyncGetCutinCharaSprite("../../../outside", {}, [&](auto sprite) { heard = sprite; });
    ASSERT_TRUE(heard.has_value());
    EXPECT_FALSE(*heard);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is not a bundle name the client stores"));
    // Gives a request that might have been queued the chance to go out before the log is checked.
    Frame();
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(SpriteTest, AFolderAtlasWithoutSuffixTakesEverySheetBuiltIntoTheFolder) {
    const std::string folder = "sprites/01_permanent/title/attention/";
    // The folder holds four cases: a sheet in source form, a packed sheet, a sheet one level
    // deeper and a picture that cannot be read. The first two have to be found and the third must
    // not be, while the fourth may cost no more than one error.
    BuiltInSource(folder, SpriteSheet("attention", {"title_attention_img_1", "title_attention_img_2"}, 2));
    BuiltIn(folder + "packed", {"title_attention_img_9"});
    BuiltInSource(folder + "deeper", SpriteSheet("deep", {"title_attention_img_7"}));
    BuiltInSource(folder, {{"broken.png", "no picture"}});
    (void)ReadyAssetManager();

    auto image = MakeImage();
    std::optional<std::shared_ptr<Engine::Sprite>> heard;
    AsyncSpriteLoadHelper::AsyncGetTitleAttentionSprite(2, image, [&](auto sprite) { heard = sprite; });
    ASSERT_TRUE(heard.has_value()) << "built in: no download to wait for";
    ASSERT_TRUE(*heard);
    EXPECT_EQ((*heard)->name(), "title_attention_img_2");
    EXPECT_EQ((*heard)->rect().x, 2);
    EXPECT_EQ(image->sprite(), *heard);
    EXPECT_TRUE(image->enabled());
    // Cached under the folder path and the sprite name, beside the packed sheet's sprite.
    EXPECT_EQ(SpriteLoader::GetSpriteFromResources(folder, "title_attention_img_2"), *heard);
    EXPECT_TRUE(SpriteManager::GetSprite(Atlas::TitleAttention, "title_attention_img_9"));
    // The unreadable sheet is told about and spoils none of the others.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "built-in sprite sheet \"" + folder + "broken\""));
    // The last argument silences the warning, as this sprite is expected to be missing.
    EXPECT_FALSE(SpriteManager::GetSprite(Atlas::TitleAttention, "title_attention_img_7", "", false, true))
        << "only sheets directly in the folder";
    Frame();
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(SpriteTest, AFolderAtlasThatIsNotBuiltInFailsOnceWithoutAskingTheServer) {
    (void)ReadyAssetManager();
    // Drops whatever was logged during start-up, so that the count of one error below covers this
    // request alone.
    log.Clear();
    auto image = MakeImage();
    std::optional<std::shared_ptr<Engine::Sprite>> heard;
    // The loader puts loading_country_ in front of the given name, so country_1 is looked for as
    // loading_country_country_1.
    AsyncSpriteLoadHelper::AsyncGetLoadingCountrySprite("country_1", image, [&](auto sprite) { heard = sprite; });
    ASSERT_TRUE(heard.has_value());
    EXPECT_FALSE(*heard);
    EXPECT_FALSE(image->enabled());
    // A path that ends in a slash names a folder and cannot be a bundle name. Trying it as a
    // bundle would log a refusal on top of the one expected error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u) << "no refused bundle names";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "画像取れなかった\npath: `Sprites/01_permanent/common/loading/loading/`\n"
                             "name: `loading_country_country_1`"));
    // A folder path that steps outside the resources finds nothing either.
    EXPECT_FALSE(SpriteManager::GetSprite(Atlas::None, "attention", "../resources/", false, true));
    Frame();
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(SpriteTest, TheSplashAndLoadingPicturesAreBuiltIn) {
    for (const char* folder : {"sprites/01_permanent/title/attention", "Sprites/01_permanent/common/loading/loading"}) {
        std::filesystem::create_directories(Resources() / folder);
        // Copies the pictures the project ships into the test's resource folder. Without a
        // recursive option, copy takes the files directly in the folder and leaves subfolders out.
        std::filesystem::copy(std::filesystem::path(QUARN_RESOURCES_DIR) / folder, Resources() / folder);
    }
    // Each of the five numbers must lead to a shipped picture, so removing or renaming one of them
    // fails here. A plain pointer is enough to hold the result, because a missing call and a null
    // sprite are equally wrong.
    for (int number = 1; number <= 5; ++number) {
        std::shared_ptr<Engine::Sprite> heard;
        AsyncSpriteLoadHelper::AsyncGetTitleAttentionSprite(number, {}, [&](auto sprite) { heard = sprite; });
        ASSERT_TRUE(heard) << number;
        EXPECT_EQ(heard->name(), "title_attention_img_" + std::to_string(number));
    }
    std::shared_ptr<Engine::Sprite> country;
    AsyncSpriteLoadHelper::AsyncGetLoadingCountrySprite("country_2", {}, [&](auto sprite) { country = sprite; });
    ASSERT_TRUE(country);
    EXPECT_EQ(country->name(), "loading_country_country_2");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(SpriteTest, HomeBannersLieThirtyToABundle) {
    // The values follow (n - 1) / 30 + 1 with division towards zero: 30 gives 29 / 30 + 1 = 1, and
    // 31 gives 30 / 30 + 1 = 2. For 0 the quotient is 0 and the result 1, while -30 gives -1 + 1 =
    // 0. For the smallest int, n - 1 no longer fits into 32 bits, so the subtraction needs a wider
    // type to reach -71582787.
    const std::pair<int, int> banners[] = {{1, 1},
                                           {30, 1},
                                           {31, 2},
                                           {60, 2},
                                           {61, 3},
                                           {0, 1},
                                           {-30, 0},
                                           {std::numeric_limits<int>::max(), 71582789},
                                           {std::numeric_limits<int>::min(), -71582787}};
    for (const auto& [n, k] : banners) EXPECT_EQ(AsyncSpriteLoadHelper::HomeBannerBundleNumber(n), k) << n;

    // Banner 31 is the first one in bundle 2. The name home_banner_31 is translated twice: into
    // the bundle home_banner_2 and into the sprite home_ui_banner_btn_31.
    const std::string bundle = "sprites/02_update/home/home_banner/home_banner_2/home_banner_2";
    content.AddBundle(bundle, SpriteSheet("home_banner_2", {"home_ui_banner_btn_31"}));
    StoreLocally(bundle);
    auto image = MakeImage();
    // Called without a callback, so the image is the only place where the result shows.
    AsyncSpriteLoadHelper::AsyncGetHomeBannerSprite("home_banner_31", image);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name(), "home_ui_banner_btn_31");
    // Sized to the sprite.
    const Engine::Vector2 native{static_cast<float>(image->sprite()->width()),
                                 static_cast<float>(image->sprite()->height())};
    EXPECT_EQ(image->rectTransform()->sizeDelta(), native);
}

TEST_F(SpriteTest, TheTutorialGuideNeedsAnEightDigitUnitId) {
    // 1234567 has seven digits, one too few. The lookup returns null and logs the id instead of
    // searching for a sprite.
    EXPECT_FALSE(SpriteManager::GetTutorialGuideChara(1234567));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "unitIdが正しくありません : 1234567"));
}

TEST_F(SpriteTest, TryTheFirstKeyThenTheSecond) {
    StoreLocally(kItemIcon);
    std::vector<std::string> heard;
    // The first request names a sprite that does not exist, the second passes an empty name. Both
    // move on to the second key. The vector also counts the calls, so a callback that reported the
    // failed first try as well would show up as an extra entry.
    AsyncSpriteLoader::AsyncTryGetSprite(Atlas::InAppItemIcon, "absent", "", "item_icon_1", "",
                                         [&](auto sprite) { heard.push_back(sprite ? sprite->name() : "none"); });
    AsyncSpriteLoader::AsyncTryGetSprite(Atlas::InAppItemIcon, "", "", "item_icon_1", "",
                                         [&](auto sprite) { heard.push_back(sprite ? sprite->name() : "none"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"item_icon_1", "item_icon_1"}));
}

// -- templates

TEST_F(SpriteTest, ABuiltInTemplateIsCachedForTheScene) {
    auto manager = SceneObjectManager::Instance();
    const auto first = manager->LoadSceneObject(SceneObjectManager::TemplatePath::DamageEffect, "", false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.path(), "Templates/Battle/Effects/DamageEffect");
    // The second load must return the same template and add no entry, so the cache count stays at
    // 1.
    EXPECT_EQ(manager->LoadSceneObject(SceneObjectManager::TemplatePath::DamageEffect, "", false), first);
    EXPECT_EQ(manager->CachedCount(), 1u);
    // The paths come from a table and not from the enum names: ParryEffect leads to
    // OnePunchKillingEffect. A renamed enum value therefore does not change which template is
    // loaded.
    EXPECT_EQ(manager->GetTemplatePath(SceneObjectManager::TemplatePath::ParryEffect),
              "Templates/Battle/Effects/OnePunchKillingEffect");
    EXPECT_EQ(manager->GetTemplatePath(SceneObjectManager::TemplatePath::CostUnitReinforceTextEffext),
              "Templates/Battle/Effects/CostUnitReinforceTextEffect");
    // 40 is no value of the enum. The path lookup gives an empty result, and the load gives an
    // empty template.
    EXPECT_FALSE(manager->GetTemplatePath(static_cast<SceneObjectManager::TemplatePath>(40)));
    EXPECT_FALSE(manager->LoadSceneObject(static_cast<SceneObjectManager::TemplatePath>(40), "", false));
}

TEST_F(SpriteTest, AStoredMotionIsHandedOverDuringCreate) {
    StoreLocally(kMotion);
    std::optional<Engine::Template> heard;
    // The finish callback has to be set before Create, because with a stored bundle it already
    // runs inside that call.
    SceneObjectAssetBundleDownloader::Builder()
        .SetTemplatePath(SceneObjectManager::TemplatePath::CharaMotion)
        .SetTemplateSuffix("1001")
        .SetOnFinish([&](Engine::Template motion) { heard = motion; })
        .Create();
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->path(), "Test/CharaMotion");

    // After the scene change the path is looked up again, not served from the cache.
    SceneObjectManager::Instance()->Clear();
    AssetManager::ClearAllTemporaryAssetBundles();
    Engine::Files::Delete(LocalFile(kMotion));
    EXPECT_FALSE(
        SceneObjectManager::Instance()->LoadSceneObject(SceneObjectManager::TemplatePath::CharaMotion, "1001", false));
}

TEST_F(SpriteTest, AMissingMotionIsDownloadedFirstAndAFailedOneGivesNone) {
    ListLocally({kMotion});
    (void)ReadyAssetManager();
    // The callback writes into the caller's variable by reference and may run frames later. The
    // variable therefore has to outlive the download, which is why each test step pumps until it
    // is filled.
    auto request = [&](std::optional<Engine::Template>& heard) {
        SceneObjectAssetBundleDownloader::Builder()
            .SetTemplatePath(SceneObjectManager::TemplatePath::CharaMotion)
            .SetTemplateSuffix("1001")
            .SetOnFinish([&heard](Engine::Template motion) { heard = motion; })
            .Create();
    };
    // Cuts off one answer only, so the second request further down gets a whole bundle.
    content.FailNext(kMotion, Fault::Truncated);
    std::optional<Engine::Template> failed;
    request(failed);
    // The bundle is not on the device, so Create returns before the result is known.
    EXPECT_FALSE(failed.has_value());
    PumpUntil([&] { return failed.has_value(); });
    EXPECT_FALSE(*failed);

    std::optional<Engine::Template> heard;
    request(heard);
    PumpUntil([&] { return heard.has_value(); });
    EXPECT_TRUE(*heard);
    // One request for the truncated answer and one for the good one. The first call did not ask
    // again by itself, and its failure did not keep the second call from asking the server.
    EXPECT_EQ(content.BundleRequests(kMotion), 2);
}

} // namespace
} // namespace BundleTests
