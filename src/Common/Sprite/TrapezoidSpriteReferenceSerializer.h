#pragma once
// Binds the trapezoid image on its object to a sprite named in the template.
//
// ExpectSpriteName is split at every "@" into p0 … pn. From p0 its first folder
// is dropped when p0 holds "sprites/" or "Sprites/"; the folder part of what is
// left (up to and including its last "/") followed by p1 is the atlas path,
// pn the sprite name: "Sprites/a/b/c@d@e" loads sprite "e" of atlas "a/b/d".
// Without a name or without a trapezoid image the component removes itself; a
// name without "@" is logged and binds nothing; a sprite that is not found
// leaves the image without one (the sprite manager warns).
//
// Binds when it wakes if AutoBind is set.
//
// Main thread only.

#include "src/Common/Sprite/TrapezoidImage.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

class TrapezoidSpriteReferenceSerializer : public Engine::Component {
public:
    // Set in the template.
    std::string ExpectSpriteName;
    bool AutoBind = true;

    void BindeSprite();

    // The atlas path and sprite name a name stands for; false for a name
    // without "@".
    static bool SplitName(const std::string& name, std::string& atlasPath, std::string& spriteName);

protected:
    void Awake() override;

private:
    Engine::Handle<TrapezoidImage> m_Image;
};
