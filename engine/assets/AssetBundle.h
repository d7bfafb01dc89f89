#pragma once
// An opened asset bundle: named assets of a container file (BundleFormat.h).
//
//   auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(bytes));  // or LoadFromFile(path)
//   if (!bundle) { /* refused: the reason is logged */ }
//   auto sprites = bundle->LoadAssetWithSubAssets<Engine::Sprite>("itemicon");
//   auto clip = bundle->LoadSound("voice_001");
//   Engine::Template dialog = bundle->LoadAsset<Engine::GameObject>("Dialog");
//   bundle->Unload(true);                  // also destroys what was loaded
//
// Opening checks the whole container (header, checksum, index) before anything
// is handed out; a truncated, oversized or malformed container, as a damaged or
// forged download would be, is refused with a logged error and a null result.
// An asset's own bytes (an image, a manifest) are checked when it is first
// loaded; a bad one logs an error once and loads as none from then on.
//
// Names. An asset is named by its path inside the bundle without extension
// ("icons/itemicon"). A lookup matches that path, or, for a name without "/",
// the last part of the path ("itemicon"), so that the client can name an asset
// after the last part of its bundle's name. ASCII letter case is ignored,
// because the client asks with lower-cased names. Among several assets of the
// kind asked for that match, the full path wins, then the first in index
// order. A name that matches no asset of that kind loads as none, without a log
// entry: callers probe bundles and fall back to built-in resources.
//
// Loaded assets are kept by the bundle: loading the same asset again gives the
// same object until the bundle is unloaded.
//
// Main thread only.

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Templates.h"
#include "engine/core/TextAsset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;

class AssetBundle {
public:
    // Takes the bytes over (the client reads and descrambles a stored bundle
    // in place, then hands the buffer here).
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes);
    // Copies the bytes.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes);
    // Reads the whole file. A missing or unreadable file logs an error and
    // gives null, as a malformed one does.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // The bundle's own name, as recorded by the packer; kept after Unload.
    const std::string& name() const noexcept;
    // The bundles it needs, as recorded; kept after Unload.
    const std::vector<std::string>& dependencies() const noexcept;
    // False once Unload has run.
    bool IsLoaded() const noexcept;

    // Every asset's name (its path without extension), in index order; empty
    // once unloaded.
    std::vector<std::string> GetAllAssetNames() const;
    // The registered scene names of the bundle's scene entries, in index order.
    std::vector<std::string> GetAllScenePaths() const;
    // Whether an asset of any kind answers to the name.
    bool Contains(std::string_view name) const;

    // T is TextAsset (a text), Texture2D, Sprite (the first sprite of the
    // image), GameObject (the object template; an empty Template when none) or
    // AssetBundleManifest.
    template <class T>
    auto LoadAsset(std::string_view name);
    // T is Sprite: every sprite of the image, in stored order; empty when none.
    template <class T>
    auto LoadAssetWithSubAssets(std::string_view name);

    std::shared_ptr<TextAsset> LoadText(std::string_view name);
    // A sound's file bytes, unchanged, under the asset's last name part
    // (engine/audio's AudioClip::LoadFromBundle decodes them into a clip).
    std::shared_ptr<TextAsset> LoadSound(std::string_view name);
    std::shared_ptr<Texture2D> LoadTexture(std::string_view name);
    std::shared_ptr<Sprite> LoadSprite(std::string_view name);
    std::vector<std::shared_ptr<Sprite>> LoadSpriteWithSubAssets(std::string_view name);
    // The template registered at the path the entry names: the same Template
    // that Resources::Load<GameObject> gives for that path. An entry naming a
    // path that nothing registered logs an error and gives an empty Template.
    Template LoadTemplate(std::string_view name);
    std::shared_ptr<AssetBundleManifest> LoadManifest(std::string_view name);

    // Lets go of the container's bytes; loads give none from then on (with an
    // error logged). With unloadAllLoadedObjects, every texture, sprite and
    // manifest loaded from it is destroyed as well (see Asset); without, they
    // stay usable for whoever holds them. Text and sound assets are plain
    // values and are never destroyed. Unloading again does nothing.
    void Unload(bool unloadAllLoadedObjects);

private:
    struct State;
    explicit AssetBundle(std::unique_ptr<State> state);
    static std::shared_ptr<AssetBundle> Open(std::vector<std::uint8_t> bytes, std::string_view source);

    // The entry of that kind that answers to the name, or -1. Logs when the
    // bundle has been unloaded.
    std::int64_t Find(std::string_view name, AssetKind kind) const;
    std::shared_ptr<TextAsset> LoadBytes(std::string_view name, AssetKind kind);
    bool LoadImage(std::size_t index);

    template <class>
    static constexpr bool kUnsupported = false;

    std::unique_ptr<State> m_state;
};

template <class T>
auto AssetBundle::LoadAsset(std::string_view name) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return LoadTemplate(name);
    } else if constexpr (std::is_same_v<T, Sprite>) {
        return LoadSprite(name);
    } else if constexpr (std::is_same_v<T, Texture2D>) {
        return LoadTexture(name);
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return LoadText(name);
    } else if constexpr (std::is_same_v<T, AssetBundleManifest>) {
        return LoadManifest(name);
    } else {
        static_assert(kUnsupported<T>,
                      "AssetBundle::LoadAsset knows TextAsset, Texture2D, Sprite, GameObject and AssetBundleManifest");
    }
}

template <class T>
auto AssetBundle::LoadAssetWithSubAssets(std::string_view name) {
    static_assert(std::is_same_v<T, Sprite>, "AssetBundle::LoadAssetWithSubAssets knows Sprite");
    return LoadSpriteWithSubAssets(name);
}

} // namespace Engine
