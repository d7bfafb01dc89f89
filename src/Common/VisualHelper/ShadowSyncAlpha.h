#pragma once
// Fades the shadow effects on its object with its canvas renderer: once a frame,
// after the updates, when the renderer's alpha has changed since it was last
// seen, every shadow keeps its red, green and blue and takes the square of that
// alpha. Until the alpha first changes the shadows stay as they are.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Shadow.h"

#include <vector>

class ShadowSyncAlpha : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::Shadow>> m_ShadowList;
    Engine::Handle<Engine::CanvasRenderer> m_Renderer;
    float m_Alpha = 0.0f;

protected:
    void Start() override;
    void LateUpdate() override;
};
