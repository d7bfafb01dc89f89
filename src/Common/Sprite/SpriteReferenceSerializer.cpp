/*
 * Turns the stored name into an atlas path and a sprite name, and puts the looked-up sprite on the
 * image. BindeSprite can run repeatedly, since a redirected name no longer matches the redirect
 * test.
 */
#include "src/Common/Sprite/SpriteReferenceSerializer.h"

#include "src/App/Utility/TransformExtensions.h"
#include "src/Data/Sprite/SpriteManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void SpriteReferenceSerializer::Awake() {
    if (AutoBind) {
        BindeSprite();
    }
}

void SpriteReferenceSerializer::BindeSprite() {
    const Engine::Handle<Engine::Image> image = GetComponent<Engine::Image>();
    if (ExpectSpriteName.empty() || !image) {
        Engine::Object::Destroy(this);
        return;
    }
    if (ExpectSpriteName.find(kBattleAtlasName) != std::string::npos) {
        // The path constant is a prefix of the text just found, so this search cannot fail. Only
        // the part up to "@" is replaced, and the sprite name survives.
        const std::size_t at = ExpectSpriteName.find(kBattleAtlasPath);
        ExpectSpriteName.replace(at, kBattleAtlasPath.size(), kOldBattleAtlasPath);
    }
    const std::size_t firstAt = ExpectSpriteName.find('@');
    const std::size_t lastAt = ExpectSpriteName.rfind('@');
    // "a/b@c@d" gives path "a/b" and name "d". Without "@", firstAt is npos and the whole text
    // serves as both.
    const std::string atlasPath = ExpectSpriteName.substr(0, firstAt);
    const std::string spriteName = lastAt == std::string::npos ? ExpectSpriteName : ExpectSpriteName.substr(lastAt + 1);

    image->SetSprite(SpriteManager::GetSprite(SpriteManager::Atlas::None, spriteName, atlasPath));
    image->SetType(ImageType);
    if (!image->sprite()) {
        Engine::Log::ErrorFormat("spriteが無かった : {0}\n {1}", spriteName,
                                 TransformExtensions::GetHierarchyPath(*transform()));
    }
}
