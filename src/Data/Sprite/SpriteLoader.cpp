#include "src/Data/Sprite/SpriteLoader.h"

#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/BundleNames.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Files.h"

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
        auto& slot = cache[SpriteLoader::GetKey(atlasPath, sprite->name())];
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

std::string LastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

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
    if (auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFile(atlasPath, true))
        CacheAll(atlasPath, *sprites, true);
}

std::shared_ptr<Engine::Sprite> SpriteLoader::GetSpriteFromAssetBundle(std::string_view atlasPath,
                                                                       std::string_view spriteName) {
    const std::string key = GetKey(atlasPath, spriteName);
    auto& cache = Cache();
    const auto found = cache.find(key);
    if (found != cache.end() && (!found->second || found->second->IsDestroyed())) cache.erase(found);
    if (cache.find(key) == cache.end()) LoadSpriteFromAssetBundle(atlasPath);
    return Cached(key);
}

void SpriteLoader::LoadSpriteFromResources(std::string_view atlasPath) {
    const Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime || atlasPath.empty() || !BundleNames::IsSafe(atlasPath)) return;
    const std::string& root = runtime->Options().resourcesRoot;
    // Probe first: most atlases are not built in, and a missing resource is not worth
    // the engine's warning here.
    if (root.empty() || !Engine::Files::Exists(root + "/" + std::string(atlasPath) + ".bytes")) return;
    const auto resource = Engine::Resources::LoadText(atlasPath);
    if (!resource) return;
    const auto bundle = Engine::AssetBundle::LoadFromMemory(std::span<const std::uint8_t>(resource->bytes()));
    if (!bundle) return;
    CacheAll(atlasPath, bundle->LoadAssetWithSubAssets<Engine::Sprite>(LastPart(atlasPath)), false);
    bundle->Unload(false);
}

std::shared_ptr<Engine::Sprite> SpriteLoader::GetSpriteFromResources(std::string_view atlasPath,
                                                                     std::string_view spriteName) {
    const std::string key = GetKey(atlasPath, spriteName);
    if (Cache().find(key) == Cache().end()) LoadSpriteFromResources(atlasPath);
    return Cached(key);
}

std::shared_ptr<Engine::Sprite> SpriteLoader::GetSpriteFromAssetBundleNoCache(std::string_view atlasPath,
                                                                              std::string_view spriteName) {
    const auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFile(atlasPath, true);
    if (!sprites) return nullptr;
    for (const auto& sprite : *sprites) {
        if (sprite && sprite->name() == spriteName) return sprite;
    }
    return nullptr;
}

void SpriteLoader::ClearSprite() { Cache().clear(); }

std::size_t SpriteLoader::CachedSpriteCount() { return Cache().size(); }
