#pragma once
// A skeleton's data with the sprites its skins name: what a graphic shows.
//
// From a bundle: the skeleton is a text asset in our skeleton format
// (engine/assets/SkeletonFormat.md, packed by bundle-pack from a ".skeleton"
// file) and its sprites are those of the image asset the data names as its
// atlas, in the same bundle. From the built-in resources: the text of
// Resources::LoadText(path) (a ".json" file there), with the sprites given.
// A missing or refused text, or a missing atlas, logs one error and gives
// null.
//
// All sprites a graphic draws come from one texture (an atlas); a sprite of
// another texture is not drawn (see SkeletonGraphic). Main thread only.

#include "engine/skeletal/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class AssetBundle;
class Sprite;

class SkeletonDataAsset {
public:
    SkeletonDataAsset(std::shared_ptr<const SkeletonData> data, std::vector<std::shared_ptr<Sprite>> sprites);

    static std::shared_ptr<SkeletonDataAsset> LoadFromBundle(AssetBundle& bundle, std::string_view name);
    static std::shared_ptr<SkeletonDataAsset> LoadFromResources(std::string_view path,
                                                                std::vector<std::shared_ptr<Sprite>> sprites);

    const std::shared_ptr<const SkeletonData>& data() const noexcept { return m_data; }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const noexcept { return m_sprites; }
    // The sprite of that name (exactly); null when there is none.
    const std::shared_ptr<Sprite>& FindSprite(std::string_view name) const noexcept;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<std::shared_ptr<Sprite>> m_sprites;
    // Index into m_sprites by name; the first of a name wins.
    std::unordered_map<std::string_view, std::size_t> m_byName;
};

} // namespace Engine
