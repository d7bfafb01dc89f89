/*
 * Joins a parsed skeleton to its sprites and looks those sprites up by name. Both loaders fetch a
 * text, parse it under the last part of the given name and give null as soon as a step fails; the
 * bundle one also fetches the sprites of the atlas the data names, while the other takes them from
 * the caller. The constructor builds the name index from the final sprite list, and FindSprite
 * reads it.
 */
#include "engine/skeletal/SkeletonDataAsset.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Sprite.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"

#include <cassert>
#include <utility>

namespace Engine {

SkeletonDataAsset::SkeletonDataAsset(std::shared_ptr<const SkeletonData> data,
                                     std::vector<std::shared_ptr<Sprite>> sprites)
    : m_data(std::move(data)), m_sprites(std::move(sprites)) {
    assert(m_data);
    for (std::size_t i = 0; i < m_sprites.size(); ++i) {
        if (m_sprites[i]) {
            // emplace keeps an entry that is there already: names a, b, a give a at 0 and b at 1.
            // The keys are views, so the name text must outlive the map.
            m_byName.emplace(m_sprites[i]->name(), i);
        }
    }
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::LoadFromBundle(AssetBundle& bundle, std::string_view name) {
    const auto text = bundle.LoadText(name);
    if (!text) {
        Log::ErrorFormat("Skeleton \"{0}\" is not in bundle \"{1}\"", name, bundle.name());
        return nullptr;
    }
    auto data = SkeletonData::Load(text->text(), std::string(BundleFormat::LastPart(name)));
    if (!data) {
        return nullptr;
    }
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Data that names no atlas loads with an empty sprite list.
    if (!data->atlas().empty()) {
        sprites = bundle.LoadSpriteWithSubAssets(data->atlas());
        if (sprites.empty()) {
            Log::ErrorFormat("Skeleton \"{0}\": its atlas \"{1}\" is not in bundle \"{2}\"", data->name(),
                             data->atlas(), bundle.name());
            return nullptr;
        }
    }
    return std::make_shared<SkeletonDataAsset>(std::move(data), std::move(sprites));
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::LoadFromResources(std::string_view path,
                                                                        std::vector<std::shared_ptr<Sprite>> sprites) {
    // A missing resource is warned about by Resources itself.
    const auto text = Resources::LoadText(path);
    if (!text) {
        Log::ErrorFormat("Skeleton \"{0}\" is not among the built-in resources", path);
        return nullptr;
    }
    auto data = SkeletonData::Load(text->text(), std::string(BundleFormat::LastPart(path)));
    if (!data) {
        return nullptr;
    }
    return std::make_shared<SkeletonDataAsset>(std::move(data), std::move(sprites));
}

const std::shared_ptr<Sprite>& SkeletonDataAsset::FindSprite(std::string_view name) const noexcept {
    // A reference is returned, so a miss needs a null that outlives the call.
    static const std::shared_ptr<Sprite> none;
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? none : m_sprites[found->second];
}

} // namespace Engine
