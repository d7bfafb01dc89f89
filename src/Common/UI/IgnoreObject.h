#pragma once
// A button that lets every touch through: as the raycast filter of its object
// it turns every point down, so touches reach what lies behind it.

#include "engine/ui/Button.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace Common::UI {

class IgnoreObject : public Engine::Button, public Engine::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Engine::Vector2, const Engine::Camera*) const override { return false; }
};

} // namespace Common::UI
