/*
 * Resolves the stored name in two stages: SplitName works on text alone and writes its outputs
 * only on success, then BindeSprite looks the sprite up and hands it to the image. The image is
 * fetched anew at each bind.
 */
#include "src/Common/Sprite/TrapezoidSpriteReferenceSerializer.h"

#include "src/Data/Sprite/SpriteManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

#include <vector>

void TrapezoidSpriteReferenceSerializer::Awake() {
    if (AutoBind) {
        BindeSprite();
    }
}

bool TrapezoidSpriteReferenceSerializer::SplitName(const std::string& name, std::string& atlasPath,
                                                   std::string& spriteName) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = name.find('@', from);
        // A name without "@" yields one piece, and a trailing "@" yields an empty last piece,
        // hence an empty sprite name.
        pieces.push_back(name.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) {
            break;
        }
        from = at + 1;
    }
    if (pieces.size() < 2) {
        return false;
    }
    std::string q = pieces[0];
    if (q.find("sprites/") != std::string::npos || q.find("Sprites/") != std::string::npos) {
        // Cuts through the first "/", wherever the match was: "Sprites/a/b/c" becomes "a/b/c".
        q.erase(0, q.find('/') + 1);
    }
    const std::size_t lastSlash = q.rfind('/');
    const std::string folder = lastSlash == std::string::npos ? std::string() : q.substr(0, lastSlash + 1);
    // The last part of p0 gives way to p1. With only two pieces p1 serves twice: "a/b@c" gives
    // atlas "a/c" and sprite "c". Without a "/" the atlas is p1 alone.
    atlasPath = folder + pieces[1];
    spriteName = pieces.back();
    return true;
}

void TrapezoidSpriteReferenceSerializer::BindeSprite() {
    m_Image = GetComponent<TrapezoidImage>();
    if (ExpectSpriteName.empty() || !m_Image) {
        Engine::Object::Destroy(this);
        return;
    }
    std::string atlasPath;
    std::string spriteName;
    if (!SplitName(ExpectSpriteName, atlasPath, spriteName)) {
        Engine::Log::ErrorFormat("TrapezoidSpriteReferenceSerializer: '{0}' names no atlas (no '@')", ExpectSpriteName);
        // Unlike the case of an empty name, the component stays and the image keeps its present
        // sprite.
        return;
    }
    m_Image->SetSprite(SpriteManager::GetSprite(SpriteManager::Atlas::None, spriteName, atlasPath));
    m_Image->SetAllDirty();
}
