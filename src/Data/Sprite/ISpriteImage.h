#pragma once
// What the sprite loaders need of an image that shows a sprite: a component (so it
// can be hidden, enabled again, and carry the loading indicator under its object)
// that takes a sprite and can size itself to the sprite's native size. The screens'
// image components implement it.

#include <memory>

namespace Engine {
class Sprite;
} // namespace Engine

class ISpriteImage {
public:
    virtual ~ISpriteImage() = default;

    virtual void SetSprite(std::shared_ptr<Engine::Sprite> sprite) = 0;
    // Sizes the image to its sprite's own size.
    virtual void SetNativeSize() = 0;
};
