/*
 * Hands each preload request on to the sprite loaders, the model creator or the engine's resource
 * store, and keeps nothing between calls. A load returns before its outcome is known to the
 * caller, which learns it only through the callback moved into the request.
 */
#include "src/Battle/Presentation/Initializer/BattlePreloadLoader.h"

#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Data/Sprite/AsyncSpriteLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

#include <utility>

namespace AppBattle {

void BattlePreloadLoader::LoadBattleBg(const std::string& battleBgName, int part, OnSprite onFinish) {
    AsyncSpriteLoadHelper::AsyncGetBattleBgSprite(battleBgName, part, {}, std::move(onFinish));
}

void BattlePreloadLoader::LoadCharaIcon(int imageId, OnSprite onFinish) {
    AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(imageId, {}, std::move(onFinish));
}

// The creator is held here only by a temporary shared pointer. The motion it delivers is dropped
// and only the object passed on; an empty callback is tolerated, but then nobody receives the
// object to destroy it.
void BattlePreloadLoader::LoadModel(int skeletonImageId, bool isEnemy, OnModel onFinish) {
    std::make_shared<Units::UnitInstanceCreator>(skeletonImageId, isEnemy)
        ->AsyncLoad([onFinish = std::move(onFinish)](Engine::Handle<Engine::GameObject> object,
                                                     const Units::IUnitInstanceCreator::MotionPtr&) {
            if (onFinish) onFinish(object);
        });
}

void BattlePreloadLoader::ReleaseUnusedAssets() { (void)Engine::Resources::UnloadUnusedAssets(); }

} // namespace AppBattle
