#pragma once
// The renderer colour synchroniser of images: as CanvasRendererColorSynchronizer,
// and it also copies when it is enabled. `_color` is the colour given to the base
// while scene content is edited.

#include "src/Common/Synchronizer/CanvasRendererColorSynchronizer.h"

class ImageColorSyncronizer : public CanvasRendererColorSynchronizer {
public:
    Engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};

    // Sets the base renderer's colour; the targets follow at the next copy.
    void ChangeCanvasRendererColor(float iColor_r, float iColor_g, float iColor_b, float iColor_a);

    // Gives the base renderer `_color` and copies it at once (scene editing).
    void OnValidateColor();

protected:
    void OnEnable() override;
};
