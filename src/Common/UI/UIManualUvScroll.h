#pragma once
// Scrolls an image's texture by hand: the image gets its own copy of its
// material, whose "_UvPositionX" and "_UvPositionY" (read by the UV-scroll
// shader) UpdateUvScroll sets. The home and battle backgrounds use it.

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"

#include <memory>

namespace Common::UI {

class UIManualUvScroll {
public:
    static constexpr const char* kUvPositionX = "_UvPositionX";
    static constexpr const char* kUvPositionY = "_UvPositionY";

    // An image without a material of its own gets a copy of the UI default.
    explicit UIManualUvScroll(Engine::Handle<Engine::Image> image);

    void UpdateUvScroll(float u, float v);

private:
    Engine::Handle<Engine::Image> _image;
    std::shared_ptr<Engine::Material> _material;
};

} // namespace Common::UI
