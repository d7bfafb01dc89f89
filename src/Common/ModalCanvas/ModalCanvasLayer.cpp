/*
 * Builds and hands out the panels that dialogs are placed under. RegisterTemplates ties each
 * template path to a builder and a sorting order, and the constructor maps each layer to the same
 * paths. GetCanvasPanel follows that map from layer to path to template, instantiates the canvas
 * and remembers its panel, so later calls for the layer return the cached handle. A layer needs an
 * entry both in the registration and in the map.
 */
#include "src/Common/ModalCanvas/ModalCanvasLayer.h"

#include "src/App/Fade/FrontCamera.h"
#include "src/Common/ModalCanvas/ModalCanvas.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Common::ModalCanvas {

namespace {

void RegisterCanvas(std::string_view path, int sortingOrder) {
    if (Engine::Templates::IsRegistered(path)) return;
    // The sorting order is captured by value, so the builder does not depend on this call's
    // parameters still existing when it runs.
    Engine::Templates::Register(std::string(path), [sortingOrder](const Engine::Handle<Engine::GameObject>& root) {
        const auto canvas = root->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas->SetSortingOrder(sortingOrder);
        root->AddComponent<Engine::CanvasScaler>();
        root->AddComponent<ModalCanvas>();
        const auto panel = Engine::GameObject::Create<Engine::RectTransform>("Panel", root->transform());
        const auto rect = panel->GetComponent<Engine::RectTransform>();
        // Anchors at opposite corners with a size delta of zero make the panel fill the canvas at
        // whatever size the screen gives it.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    });
}

// Looks one level down and returns the first match in child order, or an empty handle. A "Panel"
// nested deeper is not found.
Engine::Handle<Engine::GameObject> DirectChild(const Engine::Handle<Engine::GameObject>& object,
                                               std::string_view name) {
    const auto transform = object->transform();
    for (std::size_t i = 0; i < transform->childCount(); ++i) {
        const auto child = transform->GetChild(i);
        if (child && child->gameObject()->name() == name) return child->gameObject();
    }
    return {};
}

} // namespace

void ModalCanvasLayer::RegisterTemplates() {
    RegisterCanvas(NormalTemplatePath, NormalSortingOrder);
    RegisterCanvas(OverTransitionTemplatePath, OverTransitionSortingOrder);
    RegisterCanvas(ErrorTemplatePath, ErrorSortingOrder);
    RegisterCanvas(WebviewTemplatePath, WebviewSortingOrder);
}

// A layer left out here makes GetCanvasPanel throw ArgumentException, even if its template is
// registered.
ModalCanvasLayer::ModalCanvasLayer() {
    canvasPathDict.emplace(Layer::Normal, NormalTemplatePath);
    canvasPathDict.emplace(Layer::OverTransition, OverTransitionTemplatePath);
    canvasPathDict.emplace(Layer::Error, ErrorTemplatePath);
    canvasPathDict.emplace(Layer::Webview, WebviewTemplatePath);
}

Engine::Handle<Engine::GameObject> ModalCanvasLayer::GetCanvasPanel(Layer layer) {
    // The canvases live for the whole run; one that is gone all the same (the
    // runtime that held it has ended) is made again rather than handed out as
    // nothing.
    if (const auto cached = cache.find(layer);
        cached != cache.end() && cached->second && !cached->second->IsDestroying()) {
        return cached->second;
    }
    const auto path = canvasPathDict.find(layer);
    if (path == canvasPathDict.end()) {
        throw Engine::ArgumentException("ModalCanvasLayer: no canvas for layer " +
                                        std::to_string(static_cast<int>(layer)));
    }
    const Engine::Template original = Engine::Resources::Load<Engine::GameObject>(path->second);
    if (!original) {
        throw Engine::InvalidOperationException("ModalCanvasLayer: the canvas template \"" + path->second +
                                                "\" is missing");
    }
    const auto canvasObject = Engine::Instantiate(original);
    const auto panel = DirectChild(canvasObject, "Panel");
    if (!panel) {
        // The canvas already exists at this point; without this, every failed call would leave
        // another one in the scene.
        Engine::Object::Destroy(canvasObject);
        throw Engine::InvalidOperationException("ModalCanvasLayer: the canvas template \"" + path->second +
                                                "\" has no direct child \"Panel\"");
    }
    FrontCamera::DrawThrough(canvasObject->GetComponent<Engine::Canvas>());
    Engine::Object::DontDestroyOnLoad(canvasObject);
    // Stored only after the checks have passed. Assignment replaces a dead handle left from an
    // earlier canvas, where emplace would keep the old entry.
    cache[layer] = panel;
    return panel;
}

} // namespace Quarn::Common::ModalCanvas
