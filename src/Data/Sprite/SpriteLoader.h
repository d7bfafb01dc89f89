#pragma once
// The per-scene sprite cache and its two fillers.
//
// The cache maps a key (GetKey: the full atlas path and the sprite name) to a
// sprite. The first time a sprite of a packed texture is asked for, every sprite of
// that texture goes into the cache, from the stored bundle of the atlas path or from
// the built-in resources. Sprites of both kinds share the keys. A cached sprite
// whose bundle was unloaded with its assets reads as destroyed and is loaded again.
// The scene transition empties the cache at every scene change.
//
// Built-in sprites: the sheet at the atlas path among the built-in resources,
// either packed ("<path>.bytes", a bundle container as the packing tool writes
// one, not scrambled, whose packed texture bears the path's last segment as its
// name) or in source form ("<path>.png" with its sprite table "<path>.sprites"
// beside it, see engine/assets/SpriteSheet.h; without a table the whole picture is one sprite).
// A path ending in "/" is a folder: every built-in sheet directly in it goes into
// the cache under that path ("<folder>/" + sprite name). Such a path names no
// bundle, so the bundle filler leaves it alone.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Sprite;
} // namespace Engine

class SpriteLoader {
public:
    SpriteLoader() = delete;

    static std::shared_ptr<Engine::Sprite> GetSpriteFromAssetBundle(std::string_view atlasPath,
                                                                    std::string_view spriteName);
    static std::shared_ptr<Engine::Sprite> GetSpriteFromResources(std::string_view atlasPath,
                                                                  std::string_view spriteName);
    // The sprite from the stored bundle, without reading or filling the cache.
    static std::shared_ptr<Engine::Sprite> GetSpriteFromAssetBundleNoCache(std::string_view atlasPath,
                                                                           std::string_view spriteName);

    // Put every sprite of the packed texture into the cache.
    static void LoadSpriteFromAssetBundle(std::string_view atlasPath);
    static void LoadSpriteFromResources(std::string_view atlasPath);

    // atlasPath + "/" + spriteName, without a second "/" when the path is empty or
    // ends with one. A sprite name that is empty or only blanks is logged and the
    // key is the path alone.
    static std::string GetKey(std::string_view atlasPath, std::string_view spriteName);

    // Whether the atlas path ends in "/": a folder of built-in sheets, which no
    // bundle is named after.
    static bool IsFolder(std::string_view atlasPath) { return !atlasPath.empty() && atlasPath.back() == '/'; }

    static void ClearSprite();
    static std::size_t CachedSpriteCount();
};
