#pragma once
// Binds the image on its object to a sprite named in the template, so that
// templates need no direct sprite references and the sprite may come from an
// asset bundle.
//
// ExpectSpriteName is an atlas path and a sprite name joined by "@"
// ("sprites/01_permanent/common/button/button@btn_ok"): split at every "@",
// the first piece is the atlas path and the last the sprite name, looked up
// through the sprite manager (cached). A name with the old battle atlas path
// "sprites/01_permanent/02_battle/battle@battle..." is redirected, once, to the
// copy under ".../02_battle/old/battle" and the new name is kept. Without a
// name or without an image the component removes itself; a sprite that is not
// found is logged with the object's path and leaves the image without one.
//
// Binds when it wakes if AutoBind is set; the scene transition binds every one
// of a newly loaded scene again.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>

class SpriteReferenceSerializer : public Engine::Component {
public:
    static constexpr std::string_view kBattleAtlasName = "sprites/01_permanent/02_battle/battle@battle";
    static constexpr std::string_view kBattleAtlasPath = "sprites/01_permanent/02_battle/battle@";
    static constexpr std::string_view kOldBattleAtlasPath = "sprites/01_permanent/02_battle/old/battle@";

    // Set in the template.
    std::string ExpectSpriteName;
    Engine::Image::Type ImageType = Engine::Image::Type::Simple;
    bool AutoBind = true;

    void BindeSprite();

protected:
    void Awake() override;
};
