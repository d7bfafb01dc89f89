/*
 * Builds the black full-screen overlay that hides a scene change and forwards cover and uncover
 * requests to its animation. The registered recipe puts canvas, overlay child and manager together
 * and hands the manager its transition. On waking, the copy that is kept looks for a front camera
 * to draw through.
 */
#include "src/App/Fade/FadeManager.h"

#include "src/App/Fade/FrontCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

void FadeManager::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto canvas = root->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas->SetSortingOrder(SortingOrder);
        const auto overlay = Engine::GameObject::Create<Engine::RectTransform>("Transition", root->transform());
        const auto rect = overlay->GetComponent<Engine::RectTransform>();
        // Corner-to-corner anchors with a zero size delta stretch the overlay over the whole
        // canvas at any resolution.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        const auto cover = overlay->AddComponent<Engine::Image>();
        cover->SetColor(Engine::Color::black());
        Quarn::Common::Scene::Animation::Transition::SetUpAnimator(overlay);
        const auto transition = overlay->AddComponent<Quarn::Common::Scene::Animation::Transition>();
        root->AddComponent<FadeManager>()->SetTransition(transition);
    });
}

void FadeManager::Awake() {
    if (!KeepOnlyInstance()) return;
    const auto canvas = GetCanvas();
    // A canvas that already has a camera keeps it; a missing front camera is not treated as an
    // error.
    if (canvas && !canvas->worldCamera()) FrontCamera::DrawThrough(canvas);
}

void FadeManager::ZoomIn() {
    if (_transition) _transition->In();
}

void FadeManager::ZoomOut() {
    if (_transition) _transition->Out();
}

Engine::Handle<Engine::Canvas> FadeManager::GetCanvas() const { return GetComponent<Engine::Canvas>(); }
