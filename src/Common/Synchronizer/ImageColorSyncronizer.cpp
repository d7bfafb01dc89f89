/*
 * Writes colours into the base renderer and leaves it to the inherited colorUpdate to carry them
 * to the targets.
 */
#include "src/Common/Synchronizer/ImageColorSyncronizer.h"

void ImageColorSyncronizer::ChangeCanvasRendererColor(float iColor_r, float iColor_g, float iColor_b, float iColor_a) {
    if (Engine::CanvasRenderer* base = m_BaseCanvasRenderer.Get()) {
        base->SetColor(Engine::Color{iColor_r, iColor_g, iColor_b, iColor_a});
    }
}

void ImageColorSyncronizer::OnValidateColor() {
    if (Engine::CanvasRenderer* base = m_BaseCanvasRenderer.Get()) {
        base->SetColor(_color);
    }
    colorUpdate();
}

// Without this the targets would keep their old colour until the next LateUpdate.
void ImageColorSyncronizer::OnEnable() { colorUpdate(); }
