#pragma once
// What the renderer keeps for each graphic beside its mesh: a colour that
// tints the whole graphic on top of its vertex colours (a button's colour
// tint goes here), with its alpha. Added by the graphic when it wakes.
// The alpha the graphic is finally drawn with is GetAlpha() times
// GetInheritedAlpha(), the canvas groups' share. Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

class CanvasRenderer final : public Component {
public:
    Color GetColor() const noexcept { return m_color; }
    void SetColor(Color value) noexcept { m_color = value; }
    float GetAlpha() const noexcept { return m_color.a; }
    void SetAlpha(float value) noexcept { m_color.a = value; }

    // The product of the alphas of the canvas groups over its object.
    float GetInheritedAlpha() const;

private:
    Color m_color{};
};

} // namespace Engine
