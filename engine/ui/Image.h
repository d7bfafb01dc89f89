#pragma once
// A graphic that shows a sprite on its rectangle, stretched to it. Without a
// sprite it shows a plain rectangle of its colour.
//
// The sprite is shared with the cache it came from; the image does not own it.
// A sprite destroyed with its bundle stays set until someone sets another.
// Screens may derive their own images (to take sprites from their loaders).
// Main thread only.

#include "engine/ui/Graphic.h"

#include <memory>
#include <utility>

namespace Engine {

class Sprite;

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const noexcept { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) noexcept { m_sprite = std::move(value); }

    // Sizes the rectangle to the sprite's own size in pixels (one pixel a
    // canvas unit): the upper-right anchor moves onto the lower-left one, so
    // the size delta is the size itself; the pivot's anchored position stays.
    // Does nothing without a sprite.
    void SetNativeSize();

private:
    std::shared_ptr<Sprite> m_sprite;
};

} // namespace Engine
