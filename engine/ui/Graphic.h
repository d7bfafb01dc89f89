#pragma once
// Base of the UI components that show something on their rectangle: an image
// or a text. A graphic is data: what it shows, its tint, and whether pointer
// hits stop at it; drawing, layout and events belong to the interface
// framework, not here.
//
// Shown means enabled (the component's own switch) on an active object, as for
// every component. A graphic's object is a UI object: a plain transform
// becomes a RectTransform when the graphic wakes, or when rectTransform() is
// first asked for before that. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    // Multiplies the colours of what is shown; white by default.
    Color color() const noexcept { return m_color; }
    void SetColor(Color value) noexcept { m_color = value; }

    // Whether a pointer hit on the rectangle stops at this graphic; true by
    // default.
    bool raycastTarget() const noexcept { return m_raycastTarget; }
    void SetRaycastTarget(bool value) noexcept { m_raycastTarget = value; }

    // The rectangle of its object, made from the plain transform if need be.
    Handle<RectTransform> rectTransform();

protected:
    Graphic() = default;
    void Awake() override;

private:
    Color m_color{};
    bool m_raycastTarget = true;
};

} // namespace Engine
