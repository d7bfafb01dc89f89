/*
 * Gives an image a single loading indicator and finds it again by its tag. AttachLoadingUI first
 * asks SearchLoadingUI for an indicator among the image's direct children and instantiates the
 * template when there is none. The tag on the child is the only record; the class keeps no state.
 */
#include "src/Common/UI/LoadingIconCreator.h"

#include "engine/base/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

#include <string>

namespace Quarn::Common::UI {

Engine::Handle<Engine::GameObject> LoadingIconCreator::SearchLoadingUI(const Engine::Handle<Engine::Component>& image) {
    const Engine::Component* target = image.Get();
    if (!target) return {};
    const Engine::Transform& transform = *target->transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        const Engine::Handle<Engine::Transform> child = transform.GetChild(i);
        if (child && child->gameObject()->CompareTag(AssetLoadingUITag)) return child->gameObject();
    }
    return {};
}

Engine::Handle<Engine::GameObject> LoadingIconCreator::AttachLoadingUI(const Engine::Handle<Engine::Component>& image) {
    // Tested before the search, because SearchLoadingUI returns null both for a missing image and
    // for one without an indicator.
    if (!image) {
        Engine::Log::Error("LoadingIconCreator: the image is gone; no loading indicator is attached.");
        return {};
    }
    if (auto existing = SearchLoadingUI(image)) return existing;

    const Engine::Template original = Engine::Templates::Find(LoadingUITemplatePath);
    if (!original) {
        Engine::Log::Error("LoadingIconCreator: the object template \"" + std::string(LoadingUITemplatePath) +
                           "\" is not registered; no loading indicator is attached.");
        return {};
    }
    Engine::Handle<Engine::GameObject> indicator = Engine::Instantiate(original, image->transform());
    indicator->GetTransform().SetLocalPosition(Engine::Vector3{});
    // The next search finds the indicator by this tag; without it a second attach would add
    // another.
    indicator->SetTag(std::string(AssetLoadingUITag));
    return indicator;
}

} // namespace Quarn::Common::UI
