#pragma once
// A component that decides whether a pointer hit on its object (or on an
// object below it) counts.

#include "engine/core/Vector.h"

namespace Engine {

class Camera;

// Asked by the raycast, for every component on a hit graphic's object and its
// ancestors: false lets the pointer pass through to what lies behind.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

} // namespace Engine
