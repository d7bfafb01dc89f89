#pragma once
// Fits a background picture to the reference screen (1334 × 750): the image
// takes its sprite's native size and is scaled by 1334 and 750 over the
// sprite texture's width and height, so that any background texture fills the
// screen. The battle and home backgrounds use it.

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace Quarn::Common::UI {

class BackGroundImageSizeAdjuster {
public:
    static constexpr float kReferenceWidth = 1334.0f;
    static constexpr float kReferenceHeight = 750.0f;

    explicit BackGroundImageSizeAdjuster(Engine::Handle<Engine::Image> image) : _backGround(std::move(image)) {}

    // Without a sprite: logs "back ground sprite is empty." and changes nothing.
    void Adjust();

private:
    Engine::Handle<Engine::Image> _backGround;
};

} // namespace Quarn::Common::UI
