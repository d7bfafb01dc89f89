/*
 * Registers builders that put a SkeletonGraphic on a template's root object. The bundle path loads
 * the asset first and then hands it to Register, whose builder keeps the asset and options for as
 * long as it is itself kept.
 */
#include "engine/skeletal/SkeletonTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace Engine {

void SkeletonTemplates::Register(std::string path, std::shared_ptr<SkeletonDataAsset> asset, Options options) {
    Templates::Register(std::move(path),
                        [asset = std::move(asset), options = std::move(options)](const Handle<GameObject>& root) {
                            auto graphic = root->AddComponent<SkeletonGraphic>();
                            // The skin and animation must be set before the data, because
                            // SetSkeletonDataAsset reads them while it runs.
                            graphic->SetInitialSkinName(options.skin);
                            graphic->SetStartingAnimation(options.animation, options.loop);
                            graphic->SetSkeletonDataAsset(asset);
                        });
}

bool SkeletonTemplates::RegisterFromBundle(AssetBundle& bundle, std::string_view family, std::string_view skeletonName,
                                           Options options) {
    std::string path = std::string(family) + "/" + std::string(skeletonName);
    // Asked before loading, so a repeated call costs no load; its options are then ignored.
    if (Templates::IsRegistered(path)) {
        return true;
    }
    auto asset = SkeletonDataAsset::LoadFromBundle(bundle, skeletonName);
    if (!asset) {
        return false;
    }
    Register(std::move(path), std::move(asset), std::move(options));
    return true;
}

} // namespace Engine
