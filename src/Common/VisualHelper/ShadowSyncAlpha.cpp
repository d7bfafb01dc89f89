/*
 * Looks up the shadows and the renderer once at the start, then compares alphas each frame, so the
 * shadows are written only on a change. Shadows added later are not in the list.
 */
#include "src/Common/VisualHelper/ShadowSyncAlpha.h"

#include "engine/core/GameObject.h"

void ShadowSyncAlpha::Start() {
    m_ShadowList = GetComponents<Engine::Shadow>();
    m_Renderer = GetComponent<Engine::CanvasRenderer>();
    if (const Engine::CanvasRenderer* renderer = m_Renderer.Get()) {
        m_Alpha = renderer->GetColor().a;
    }
}

void ShadowSyncAlpha::LateUpdate() {
    const Engine::CanvasRenderer* renderer = m_Renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    const float a = renderer->GetColor().a;
    if (a == m_Alpha) {
        return;
    }
    m_Alpha = a;
    for (const auto& shadow : m_ShadowList) {
        if (Engine::Shadow* effect = shadow.Get()) {
            Engine::Color color = effect->effectColor();
            // The square makes shadows fade faster than the graphic: alpha 0.5 gives 0.25.
            color.a = a * a;
            effect->SetEffectColor(color);
        }
    }
}
