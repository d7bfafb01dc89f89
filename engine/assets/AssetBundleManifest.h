#pragma once
// The bundle manifest: every bundle of the content server with its content
// hash and the bundles it needs.
//
// It travels as the asset "AssetBundleManifest" (kind Manifest) of a bundle
// of its own, which the client downloads and opens as it stands:
//
//   auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(bytes));
//   auto manifest = bundle ? bundle->LoadAsset<Engine::AssetBundleManifest>(
//                                Engine::AssetBundleManifest::kAssetName) : nullptr;
//   bundle->Unload(false);   // the manifest stays usable
//   manifest->GetAssetBundleHash("scenes").ToString();
//
// Bundle names are compared exactly, letter case included. Main thread only.

#include "engine/assets/Asset.h"
#include "engine/assets/Hash128.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class AssetBundleManifest final : public Asset {
public:
    static constexpr std::string_view kAssetName = "AssetBundleManifest";

    struct Bundle {
        std::string name;
        Hash128 hash;
        // Direct dependencies, by name.
        std::vector<std::string> dependencies;
    };

    // Throws ArgumentException for a name that breaks the name rule
    // (BundleFormat.h), a name listed twice, or a dependency on a bundle that
    // is not listed.
    explicit AssetBundleManifest(std::vector<Bundle> bundles);

    // The manifest stored in these bytes (the Manifest layout of
    // BundleFormat.h); null, with an error logged that names `source`, when the
    // bytes are not a well-formed manifest.
    static std::shared_ptr<AssetBundleManifest> Parse(std::span<const std::uint8_t> bytes,
                                                      std::string_view source = "manifest");
    // The stored form of these bundles, in this order; throws as the
    // constructor does.
    static std::vector<std::uint8_t> Serialize(const std::vector<Bundle>& bundles);
    std::vector<std::uint8_t> Serialize() const;

    // Every bundle name, in stored order.
    std::vector<std::string> GetAllAssetBundles() const;
    // The bundle's hash; the "no hash" value (all zeros) for a name not listed.
    Hash128 GetAssetBundleHash(std::string_view name) const;
    // The dependencies recorded for the bundle; empty for a name not listed.
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    // Every bundle it needs, directly or through others, each once: depth
    // first, in recorded order, a bundle before the ones that need it.
    // The bundle itself is never listed, even inside a cycle.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

    // How many bundles it lists; 0 once destroyed.
    std::size_t BundleCount() const noexcept { return m_entries.size(); }

private:
    // A bundle as stored: its dependencies are the indices of other entries,
    // so that a dependency costs four bytes however long the name it points to.
    struct Entry {
        std::string name;
        Hash128 hash;
        std::vector<std::uint32_t> dependencies;
    };

    struct FromEntries {};
    AssetBundleManifest(FromEntries, std::vector<Entry> entries);

    void OnDestroy() override;
    // Fills the name index; throws ArgumentException for a name that breaks
    // the name rule or is listed twice.
    void IndexNames();
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::uint32_t> m_byName;
};

} // namespace Engine
