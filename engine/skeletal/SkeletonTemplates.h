#pragma once
// Object templates that show a skeletal model. A model's bundle holds its
// skeleton (a text asset in our skeleton format), its atlas image and a
// template entry naming the path the template is registered under
// ("Templates/CharaMotion/chara_100101"); the family registers that path, so
// that the bundle's template, or Resources::Load<GameObject> of the path,
// builds the model:
//
//   SkeletonTemplates::RegisterFromBundle(*bundle, "Templates/CharaMotion", "chara_100101");
//   Engine::Template model = bundle->LoadAsset<Engine::GameObject>("chara_100101");
//
// An instance is a root object with a SkeletonGraphic showing the data (with
// the family's skin and starting animation), its follower bones as children.
// No code comes from a bundle: the builder is ours, the bundle only names
// data. Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AssetBundle;
class SkeletonDataAsset;

// The skin put on and the animation started on track 0 ("" for none).
struct SkeletonTemplateOptions {
    std::string skin;
    std::string animation;
    bool loop = true;
};

class SkeletonTemplates {
public:
    using Options = SkeletonTemplateOptions;

    // Registers `path` (throws as Templates::Register does when it is taken).
    static void Register(std::string path, std::shared_ptr<SkeletonDataAsset> asset, Options options = {});
    // Loads the skeleton `skeletonName` of the bundle and registers it at
    // "<family>/<skeletonName>". A skeleton that cannot be loaded logs one
    // error and registers nothing (false); a path already registered is
    // left as it is (true).
    static bool RegisterFromBundle(AssetBundle& bundle, std::string_view family, std::string_view skeletonName,
                                   Options options = {});
};

} // namespace Engine
