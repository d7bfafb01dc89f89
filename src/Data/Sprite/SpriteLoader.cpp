/*
 * Finds sprites by key in one shared cache and fills it a whole sheet at a time. A cached lookup
 * builds the key, loads the sheet only when the key is missing, and then reads the cache again, so
 * a sprite the sheet lacks simply comes back as none. Bundle sheets come through AssetManager,
 * built-in ones through Engine::Resources, and both pass through CacheAll, which decides whether
 * an existing entry gives way. The lookup without cache bypasses all of this and searches the
 * bundle's sprites directly.
 */
#include "src/Data/Sprite/SpriteLoader.h"

#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/BundleNames.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

#include <array>
#include <unordered_map>

namespace {

std::unordered_map<std::string, std::shared_ptr<Engine::Sprite>>& Cache() {
    static Engine::ProcessGlobal<std::unordered_map<std::string, std::shared_ptr<Engine::Sprite>>> cache{
        "the sprite cache"};
    return cache.Get();
}

// Bundle sprites replace entries of the same key; built-in ones only fill keys that
// are free, so a sprite of a stored bundle is never displaced by the built-in copy.
void CacheAll(std::string_view atlasPath, const std::vector<std::shared_ptr<Engine::Sprite>>& sprites, bool replace) {
    auto& cache = Cache();
    for (const auto& sprite : sprites) {
        if (!sprite) continue;
        // Indexing creates an empty slot for a new key, which the next line then always fills.
        auto& slot = cache[SpriteLoader::GetKey(atlasPath, sprite->name())];
        // An entry whose sprite was destroyed counts as free, so a built-in sprite may take its
        // place.
        if (replace || !slot || slot->IsDestroyed()) slot = sprite;
    }
}

std::shared_ptr<Engine::Sprite> Cached(const std::string& key) {
    const auto found = Cache().find(key);
    return found == Cache().end() ? nullptr : found->second;
}

bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

// For example, "sprites/01_permanent/common/skillicon/skillicon" gives "skillicon"; a path without
// a slash is returned whole.
std::string LastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

constexpr std::array<std::string_view, 1> kPackedExtension = {".bytes"};
constexpr std::array<std::string_view, 1> kPictureExtension = {".png"};
constexpr std::array<std::string_view, 1> kTableExtension = {".sprites"};
// The table extension is left out because a table only describes the cuts of a picture and is no
// sheet by itself.
constexpr std::array<std::string_view, 2> kSheetExtensions = {".bytes", ".png"};

// The sprites of the built-in sheet at `path`, packed or in source form; none
// when there is no such sheet. A sheet that does not read is logged.
std::vector<std::shared_ptr<Engine::Sprite>> LoadBuiltInSheet(std::string_view path) {
    const std::string name = LastPart(path);
    // The packed form wins over the source form. If its bytes do not open as a bundle, the result
    // is empty and the picture is not tried.
    if (const auto packed = Engine::Resources::LoadBytes(path, kPackedExtension)) {
        const auto bundle = Engine::AssetBundle::LoadFromMemory(std::span<const std::uint8_t>(packed->bytes()));
        if (!bundle) return {};
        auto sprites = bundle->LoadAssetWithSubAssets<Engine::Sprite>(name);
        // Passing false releases the bundle but keeps the sprites just taken from it, which the
        // caller is about to cache.
        bundle->Unload(false);
        return sprites;
    }
    const auto picture = Engine::Resources::LoadBytes(path, kPictureExtension);
    if (!picture) return {};
    try {
        std::vector<Engine::AssetBundleWriter::SpriteDefinition> table;
        if (const auto cuts = Engine::Resources::LoadBytes(path, kTableExtension)) {
            table = Engine::SpriteSheet::ParseTable(cuts->text());
        }
        return Engine::SpriteSheet::Load(name, picture->bytes(), table);
    } catch (const Engine::ArgumentException& error) {
        Engine::Log::Error("SpriteLoader: the built-in sprite sheet \"" + std::string(path) +
                           "\" does not read: " + error.what());
        return {};
    }
}

} // namespace

// Path "a/b" and name "c" give "a/b/c", and so does path "a/b/". Capitals are kept, so the same
// path in another case makes a different key.
std::string SpriteLoader::GetKey(std::string_view atlasPath, std::string_view spriteName) {
    if (IsBlank(spriteName)) {
        Engine::Log::Error("spriteName が 空だぞ！");
        return std::string(atlasPath);
    }
    std::string key(atlasPath);
    if (!key.empty() && key.back() != '/') key += '/';
    key += spriteName;
    return key;
}

void SpriteLoader::LoadSpriteFromAssetBundle(std::string_view atlasPath) {
    if (IsFolder(atlasPath)) return;
    // When AssetManager yields no sprites, the cache stays as it was.
    if (auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFile(atlasPath, true))
        CacheAll(atlasPath, *sprites, true);
}

std::shared_ptr<Engine::Sprite> SpriteLoader::GetSpriteFromAssetBundle(std::string_view atlasPath,
                                                                       std::string_view spriteName) {
    const std::string key = GetKey(atlasPath, spriteName);
    auto& cache = Cache();
    const auto found = cache.find(key);
    // A destroyed entry must go before the next check, which would otherwise take it for a hit and
    // return the dead sprite.
    if (found != cache.end() && (!found->second || found->second->IsDestroyed())) cache.erase(found);
    // Misses are not remembered: asking again for an absent sprite asks AssetManager again. A key
    // already filled by a built-in sprite counts as a hit.
    if (cache.find(key) == cache.end()) LoadSpriteFromAssetBundle(atlasPath);
    return Cached(key);
}

void SpriteLoader::LoadSpriteFromResources(std::string_view atlasPath) {
    // Nothing is loaded without a current runtime, nor for an empty path, such as that of
    // Atlas::None without a suffix.
    if (!Engine::Runtime::TryCurrent() || atlasPath.empty()) return;
    if (!IsFolder(atlasPath)) {
        if (BundleNames::IsSafe(atlasPath)) CacheAll(atlasPath, LoadBuiltInSheet(atlasPath), false);
        return;
    }
    // A folder: every built-in sheet directly in it. Most atlases are not built
    // in, so a folder that does not exist is no error.
    const std::string_view folder = atlasPath.substr(0, atlasPath.size() - 1);
    if (!BundleNames::IsSafe(folder)) return;
    for (const std::string& name : Engine::Resources::ListFolder(folder, kSheetExtensions)) {
        const std::string sheet = std::string(atlasPath) + name;
        // The sheet is read from its own path but cached under the folder's, because lookups use
        // the folder path. For folder "a/" and listed name "b", sheet "a/b" is read and its sprite
        // "c" gets the key "a/c". If two sheets hold a sprite of the same name, the first one
        // listed stays.
        if (BundleNames::IsSafe(sheet)) CacheAll(atlasPath, LoadBuiltInSheet(sheet), false);
    }
}

std::shared_ptr<Engine::Sprite> SpriteLoader::GetSpriteFromResources(std::string_view atlasPath,
                                                                     std::string_view spriteName) {
    const std::string key = GetKey(atlasPath, spriteName);
    if (Cache().find(key) == Cache().end()) LoadSpriteFromResources(atlasPath);
    return Cached(key);
}

// Compares the bare sprite name exactly and returns the first match. No key is built, so a blank
// name is not logged here.
std::shared_ptr<Engine::Sprite> SpriteLoader::GetSpriteFromAssetBundleNoCache(std::string_view atlasPath,
                                                                              std::string_view spriteName) {
    if (IsFolder(atlasPath)) return nullptr;
    const auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFile(atlasPath, true);
    if (!sprites) return nullptr;
    for (const auto& sprite : *sprites) {
        if (sprite && sprite->name() == spriteName) return sprite;
    }
    return nullptr;
}

// Drops only the cache's references; a sprite that a screen still holds through its shared_ptr is
// not freed by this.
void SpriteLoader::ClearSprite() { Cache().clear(); }

// Counts entries, including those whose sprite was destroyed but has not been looked up since.
std::size_t SpriteLoader::CachedSpriteCount() { return Cache().size(); }
