#pragma once
// What the battle's preloading loads through: the battle background parts and
// unit icons of the sprite loader, the unit motion models of the model creator,
// and the engine's release of unused assets. BattlePreloadLoader is the one the
// battle uses; every load calls back once, also when nothing was found.
//
// Main thread only.

#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Sprite;
} // namespace Engine

namespace AppBattle {

class IBattlePreloadLoader {
public:
    // Hears the sprite, or null when there is none.
    using OnSprite = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    // Hears the model's new scene object, or an empty handle when it could not
    // be made. The caller owns the object.
    using OnModel = std::function<void(Engine::Handle<Engine::GameObject>)>;

    virtual ~IBattlePreloadLoader() = default;

    // Part `part` (1 to 3) of the background `battleBgName`: the sprite
    // "{name}_{part}" of the background atlas.
    virtual void LoadBattleBg(const std::string& battleBgName, int part, OnSprite onFinish) = 0;
    // The icon "chara_icon_{imageId}" of the unit icon atlas.
    virtual void LoadCharaIcon(int imageId, OnSprite onFinish) = 0;
    // The motion model of that skeleton image, an ally's or an enemy's.
    virtual void LoadModel(int skeletonImageId, bool isEnemy, OnModel onFinish) = 0;
    // Asks the engine to let go of assets nothing uses any more; not waited for.
    virtual void ReleaseUnusedAssets() = 0;
};

// Through AsyncSpriteLoadHelper, UnitInstanceCreator and Engine::Resources.
// Names go to the sprite loader and the template manager as they are: both
// refuse a name that could leave the bundle store or the resources folder.
class BattlePreloadLoader final : public IBattlePreloadLoader {
public:
    void LoadBattleBg(const std::string& battleBgName, int part, OnSprite onFinish) override;
    void LoadCharaIcon(int imageId, OnSprite onFinish) override;
    void LoadModel(int skeletonImageId, bool isEnemy, OnModel onFinish) override;
    void ReleaseUnusedAssets() override;
};

} // namespace AppBattle
