/*
 * Starts sprite loads from atlas asset bundles and delivers the result to an image, a callback or
 * both. Requests go through the two AsyncGetSprite overloads, which set up a
 * SpriteAssetBundleDownloader; the helpers for picture families only work out the atlas, sprite
 * name and suffix before calling them. AsyncTryGetSprite adds a second choice by starting another
 * request from the first one's callback when that receives null. Its overload for an image also
 * attaches a loading icon and lets FinishAsyncGetSprite put the sprite in place.
 */
#include "src/Data/Sprite/AsyncSpriteLoader.h"

#include "src/Common/UI/LoadingIconCreator.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"

#include <charconv>
#include <cstdint>

void AsyncSpriteLoader::AsyncGetSprite(SpriteManager::Atlas atlas, std::string spriteName, std::string atlasSuffix,
                                       Engine::Handle<Engine::Image> image, OnFinishLoadSprite onFinish,
                                       bool SetIsSetNativeSize) {
    SpriteAssetBundleDownloader::Builder(atlas, std::move(spriteName))
        .SetAtlasSuffix(std::move(atlasSuffix))
        .SetAttachedImage(image)
        .SetOnFinish(std::move(onFinish))
        .SetIsSetNativeSize(SetIsSetNativeSize)
        .Create();
}

// Attaches no image, so what becomes of the sprite is left to onFinish.
void AsyncSpriteLoader::AsyncGetSprite(SpriteManager::Atlas atlas, std::string spriteName, std::string atlasSuffix,
                                       OnFinishLoadSprite onFinish) {
    SpriteAssetBundleDownloader::Builder(atlas, std::move(spriteName))
        .SetAtlasSuffix(std::move(atlasSuffix))
        .SetOnFinish(std::move(onFinish))
        .Create();
}

// Both tries use the same atlas, each with its own suffix. onFinish is not told of a failed first
// try; it gets the result of the last request made, which may be null.
void AsyncSpriteLoader::AsyncTryGetSprite(SpriteManager::Atlas atlas, std::string firstSearchKey,
                                          std::string firstSearchAtlasSuffix, std::string nextSerchKey,
                                          std::string nextSerchAtlasSuffix, OnFinishLoadSprite onFinish) {
    // Without a first key there is nothing to try, so the next key is requested directly and its
    // result is final.
    if (firstSearchKey.empty()) {
        AsyncGetSprite(atlas, std::move(nextSerchKey), std::move(nextSerchAtlasSuffix), std::move(onFinish));
        return;
    }
    // The lambda owns the next key, its suffix and the callback, because the load may finish after
    // this function has returned.
    AsyncGetSprite(atlas, std::move(firstSearchKey), std::move(firstSearchAtlasSuffix),
                   [atlas, nextSerchKey = std::move(nextSerchKey),
                    nextSerchAtlasSuffix = std::move(nextSerchAtlasSuffix),
                    onFinish = std::move(onFinish)](std::shared_ptr<Engine::Sprite> sprite) {
                       if (sprite) {
                           if (onFinish) onFinish(std::move(sprite));
                           return;
                       }
                       // The captures are copied, not moved: the lambda is not mutable, so they
                       // are const inside it.
                       AsyncGetSprite(atlas, nextSerchKey, nextSerchAtlasSuffix, onFinish);
                   });
}

void AsyncSpriteLoader::AsyncTryGetSprite(SpriteManager::Atlas atlas, std::string firstSearchKey,
                                          std::string firstSearchAtlasSuffix, std::string nextSerchKey,
                                          std::string nextSerchAtlasSuffix, Engine::Handle<Engine::Image> image,
                                          bool isSetNativeSize) {
    // Attached before the request starts, so that the callback can capture the icon's handle and
    // remove the icon later.
    const Engine::Handle<Engine::GameObject> loadingUI =
        Quarn::Common::UI::LoadingIconCreator::AttachLoadingUI(Engine::HandleCast<Engine::Component>(image));
    // Copies for the error message. The keys themselves are moved into the call below, and the
    // order in which its arguments are evaluated is unspecified, so the lambda could otherwise
    // capture emptied strings.
    std::string first = firstSearchKey;
    std::string next = nextSerchKey;
    AsyncTryGetSprite(atlas, std::move(firstSearchKey), std::move(firstSearchAtlasSuffix), std::move(nextSerchKey),
                      std::move(nextSerchAtlasSuffix), [=](const std::shared_ptr<Engine::Sprite>& sprite) {
                          // Reports an error only when the last try gave no sprite; an image that
                          // is gone by then counts as finished.
                          if (!FinishAsyncGetSprite(image, sprite, loadingUI, isSetNativeSize)) {
                              Engine::Log::Error(Engine::Format("spriteが取得出来なかった : atlas:{0} suffix:{1}, {2}",
                                                                SpriteManager::AtlasName(atlas), first, next));
                          }
                      });
}

// The result tells whether a sprite was loaded, not whether it was shown.
bool AsyncSpriteLoader::FinishAsyncGetSprite(const Engine::Handle<Engine::Image>& image,
                                             const std::shared_ptr<Engine::Sprite>& loadSprite,
                                             const Engine::Handle<Engine::GameObject>& loadingUI,
                                             bool isSetNativeSize) {
    if (!loadSprite) return false;
    // The image may have been destroyed while the load ran. There is nothing left to fill, and
    // answering true keeps the caller from logging a missing sprite.
    if (!image) return true;
    if (loadingUI) Engine::Object::Destroy(loadingUI);
    image->SetSprite(loadSprite);
    // Comes after SetSprite, because the size to take is that of the sprite just set.
    if (isSetNativeSize) image->SetNativeSize();
    return true;
}

void AsyncSpriteLoader::AsyncGetSurvivalBannerSprite(int stageMode, Engine::Handle<Engine::Image> image,
                                                     OnFinishLoadSprite onFinish) {
    // stageMode 2 asks for "quest_banner_survival_top_2"; the suffix stays empty.
    AsyncGetSprite(Atlas::SurvivalBanner, Engine::Format("quest_banner_survival_top_{0}", stageMode), "", image,
                   std::move(onFinish));
}

// -- picture families

void AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(int imageId, Engine::Handle<Engine::Image> image,
                                                    OnFinishLoadSprite onFinish) {
    // One name serves as both sprite name and atlas suffix: imageId 101 gives "chara_icon_101" for
    // each.
    const std::string name = Engine::Format("chara_icon_{0}", imageId);
    AsyncGetSprite(Atlas::CharaIcon, name, name, image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetCharaBigSprite(int imageId, Engine::Handle<Engine::Image> image,
                                                   OnFinishLoadSprite onFinish) {
    const std::string name = "chara_big_" + std::to_string(imageId);
    AsyncGetSprite(Atlas::CharaBig, name, name, image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetCutinCharaSprite(const std::string& spriteName, Engine::Handle<Engine::Image> image,
                                                     OnFinishLoadSprite onFinish) {
    AsyncGetSprite(Atlas::CharaCutin, spriteName, spriteName, image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetBattleBgSprite(const std::string& battleBgName, int suffixId,
                                                   Engine::Handle<Engine::Image> image, OnFinishLoadSprite onFinish) {
    // The suffix has a folder level that the sprite name lacks: "forest" with suffixId 2 gives
    // sprite "forest_2" and suffix "forest/forest_2".
    const std::string name = Engine::Format("{0}_{1}", battleBgName, suffixId);
    AsyncGetSprite(Atlas::BattleBg, name, battleBgName + "/" + name, image, std::move(onFinish));
}

// Returns what follows the last separator: "home_banner_12" split at '_' gives "12". A text
// without the separator comes back whole, and one that ends in it gives the empty text.
std::string AsyncSpriteLoadHelper::GetSubstringName(std::string_view text, char separator) {
    const std::size_t at = text.rfind(separator);
    return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

// Banners and bundles both count from 1. With N banners per atlas, numbers 1 to N give bundle 1
// and N + 1 gives bundle 2; subtracting 1 before the division is what keeps N itself in bundle 1.
int AsyncSpriteLoadHelper::HomeBannerBundleNumber(int bannerNumber) {
    // In 64 bits: a number from a server file name may be the smallest int.
    // Division truncating toward zero; the result always fits an int again.
    return static_cast<int>((static_cast<std::int64_t>(bannerNumber) - 1) / HomeBannerNumPerAtlas + 1);
}

// Only the number at the end of the file name is used; the sprite name and the bundle path are
// both rebuilt from it.
void AsyncSpriteLoadHelper::AsyncGetHomeBannerSprite(std::string_view iFileName, Engine::Handle<Engine::Image> image,
                                                     OnFinishLoadSprite onFinish) {
    const std::string number = GetSubstringName(iFileName, '_');
    int n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // from_chars reports no error for "12b": it reads 12 and stops at the b, so end must also be
    // compared with the end of the text. A text without digits or a number too large for an int
    // sets ec.
    if (ec != std::errc() || end != number.data() + number.size()) {
        // A banner file name from the server without its number: nothing to show.
        Engine::Log::Error("AsyncGetHomeBannerSprite: \"" + std::string(iFileName) + "\" has no banner number");
        // Runs before this function returns, unlike a load that finishes later, so a caller
        // waiting for the result still gets an answer.
        if (onFinish) onFinish(nullptr);
        return;
    }
    const int k = HomeBannerBundleNumber(n);
    // The sprite is named by the banner number, its folder and bundle by the group number k. The
    // final true asks for the image to take the sprite's native size.
    AsyncGetSprite(Atlas::HomeBanner, Engine::Format("home_ui_banner_btn_{0}", n),
                   Engine::Format("home_banner_{0}/home_banner_{1}", k, k), image, std::move(onFinish), true);
}

void AsyncSpriteLoadHelper::AsyncGetLoadingCountrySprite(const std::string& countryId,
                                                         Engine::Handle<Engine::Image> image,
                                                         OnFinishLoadSprite onFinish) {
    // countryId is appended as text, so leading zeros in it are kept.
    AsyncGetSprite(Atlas::Loading, "loading_country_" + countryId, "", image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetTitleAttentionSprite(int no, Engine::Handle<Engine::Image> image,
                                                         OnFinishLoadSprite onFinish) {
    AsyncGetSprite(Atlas::TitleAttention, Engine::Format("title_attention_img_{0}", no), "", image,
                   std::move(onFinish));
}

// The caller picks the atlas here, while the other helpers of this class each use a fixed one.
void AsyncSpriteLoadHelper::AsyncGetUnitFrameSprite(SpriteManager::Atlas frameAtlas, std::string frameName,
                                                    Engine::Handle<Engine::Image> image, OnFinishLoadSprite onFinish) {
    AsyncGetSprite(frameAtlas, std::move(frameName), "", image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetGachaBannerTitleSprite(const std::string& spriteName,
                                                           Engine::Handle<Engine::Image> image,
                                                           OnFinishLoadSprite onFinish) {
    AsyncGetSprite(Atlas::GachaBannerTitle, spriteName, spriteName, image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetGachaPickupSprite(int imageId, Engine::Handle<Engine::Image> image,
                                                      OnFinishLoadSprite onFinish) {
    // Sprite name and suffix are the same again: imageId 7 gives "gacha_pickup_7" for both.
    const std::string name = Engine::Format("gacha_pickup_{0}", imageId);
    AsyncGetSprite(Atlas::GachaUnitFeature, name, name, image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetSkillEffectStatusIcon(std::string spriteName, Engine::Handle<Engine::Image> image,
                                                          OnFinishLoadSprite onFinish) {
    AsyncGetSprite(Atlas::SkillEffectStatusIcon, std::move(spriteName), "", image, std::move(onFinish));
}

void AsyncSpriteLoadHelper::AsyncGetEventTopBanner(int eventId, Engine::Handle<Engine::Image> image,
                                                   OnFinishLoadSprite onFinish) {
    // Only the sprite name depends on the event: eventId 12 asks for "quest_banner_event_top_12"
    // with an empty suffix.
    AsyncGetSprite(Atlas::EventQuestBanner, Engine::Format("quest_banner_event_top_{0}", eventId), "", image,
                   std::move(onFinish));
}
