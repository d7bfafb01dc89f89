#pragma once
// Entry points of asynchronous sprite requests (SpriteAssetBundleDownloader), and
// one helper per picture family that builds the atlas, the sprite name and the
// atlas suffix of that family.
//
// Main thread only.

#include "src/Data/Sprite/SpriteAssetBundleDownloader.h"
#include "src/Data/Sprite/SpriteManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>

class AsyncSpriteLoader : public SpriteManager {
public:
    using OnFinishLoadSprite = AsyncSpriteLoaderTypes::OnFinishLoadSprite;

    static void AsyncGetSprite(SpriteManager::Atlas atlas, std::string spriteName, std::string atlasSuffix,
                               Engine::Handle<Engine::Image> image, OnFinishLoadSprite onFinish,
                               bool SetIsSetNativeSize = false);
    static void AsyncGetSprite(SpriteManager::Atlas atlas, std::string spriteName, std::string atlasSuffix,
                               OnFinishLoadSprite onFinish);

    // The first key's sprite, or else the second key's; the first is skipped when
    // its key is empty.
    static void AsyncTryGetSprite(SpriteManager::Atlas atlas, std::string firstSearchKey,
                                  std::string firstSearchAtlasSuffix, std::string nextSerchKey,
                                  std::string nextSerchAtlasSuffix, OnFinishLoadSprite onFinish);
    // The same into an image under a loading indicator.
    static void AsyncTryGetSprite(SpriteManager::Atlas atlas, std::string firstSearchKey,
                                  std::string firstSearchAtlasSuffix, std::string nextSerchKey,
                                  std::string nextSerchAtlasSuffix, Engine::Handle<Engine::Image> image,
                                  bool isSetNativeSize);
    // False without a sprite; true at once when the image is gone; otherwise removes
    // the indicator, shows the sprite (sized when asked) and returns true.
    static bool FinishAsyncGetSprite(const Engine::Handle<Engine::Image>& image,
                                     const std::shared_ptr<Engine::Sprite>& loadSprite,
                                     const Engine::Handle<Engine::GameObject>& loadingUI, bool isSetNativeSize);

    static void AsyncGetSurvivalBannerSprite(int stageMode, Engine::Handle<Engine::Image> image,
                                             OnFinishLoadSprite onFinish = {});
};

class AsyncSpriteLoadHelper : public AsyncSpriteLoader {
public:
    static void AsyncGetCharaIconSprite(int imageId, Engine::Handle<Engine::Image> image,
                                        OnFinishLoadSprite onFinish = {});
    static void AsyncGetCharaBigSprite(int imageId, Engine::Handle<Engine::Image> image,
                                       OnFinishLoadSprite onFinish = {});
    static void AsyncGetCutinCharaSprite(const std::string& spriteName, Engine::Handle<Engine::Image> image,
                                         OnFinishLoadSprite onFinish = {});
    static void AsyncGetBattleBgSprite(const std::string& battleBgName, int suffixId,
                                       Engine::Handle<Engine::Image> image, OnFinishLoadSprite onFinish = {});
    // Banner n lies in the bundle k = (n - 1) / 30 + 1 of the home banner folder.
    static void AsyncGetHomeBannerSprite(std::string_view iFileName, Engine::Handle<Engine::Image> image,
                                         OnFinishLoadSprite onFinish = {});
    static void AsyncGetLoadingCountrySprite(const std::string& countryId, Engine::Handle<Engine::Image> image,
                                             OnFinishLoadSprite onFinish = {});
    static void AsyncGetTitleAttentionSprite(int no, Engine::Handle<Engine::Image> image,
                                             OnFinishLoadSprite onFinish = {});
    // The frame sprite of a unit's rank, given as the atlas and name its rank value holds.
    static void AsyncGetUnitFrameSprite(SpriteManager::Atlas frameAtlas, std::string frameName,
                                        Engine::Handle<Engine::Image> image, OnFinishLoadSprite onFinish = {});
    static void AsyncGetGachaBannerTitleSprite(const std::string& spriteName, Engine::Handle<Engine::Image> image,
                                               OnFinishLoadSprite onFinish = {});
    static void AsyncGetGachaPickupSprite(int imageId, Engine::Handle<Engine::Image> image,
                                          OnFinishLoadSprite onFinish = {});
    static void AsyncGetSkillEffectStatusIcon(std::string spriteName, Engine::Handle<Engine::Image> image,
                                              OnFinishLoadSprite onFinish = {});
    static void AsyncGetEventTopBanner(int eventId, Engine::Handle<Engine::Image> image,
                                       OnFinishLoadSprite onFinish = {});

    // The text after the last occurrence of the separator, or the whole text.
    static std::string GetSubstringName(std::string_view text, char separator);
    // The home banner bundle number of banner n.
    static int HomeBannerBundleNumber(int bannerNumber);
};
