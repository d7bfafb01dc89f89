#pragma once
// Clips what lies below its object to the rectangle of the graphic on its
// object: drawing (of maskable graphics) and pointer hits. The mask works
// while it is enabled on an active object that carries a graphic; its own
// graphic is drawn only with showMaskGraphic (the default), but clips either
// way. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

namespace Engine {

class Camera;
class GameObject;
class Graphic;

class Mask final : public Component {
public:
    bool showMaskGraphic() const noexcept { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool value) noexcept { m_showMaskGraphic = value; }

    // The graphic on its object, which gives the clipping shape.
    Handle<Graphic> graphic() const;
    // Enabled, active and with a graphic.
    bool MaskEnabled() const;

    // Whether a screen point (pixels, origin lower left) lies inside its
    // rectangle as `eventCamera` sees it (null for a canvas drawn straight on
    // the screen). True when the mask does not work.
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

    // Whether a screen point lies inside every working mask at and above
    // `object`, up to its root canvas or the first nested canvas with its own
    // sorting.
    static bool IsInsideMaskChain(const GameObject& object, Vector2 screenPoint, const Camera* eventCamera);

private:
    bool m_showMaskGraphic = true;
};

} // namespace Engine
