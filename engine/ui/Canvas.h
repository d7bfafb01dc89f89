#pragma once
// The root of a UI tree: the object whose rectangle the interface is laid out
// in. Nothing is drawn here; the canvas carries what the interface code reads
// of it: the scale factor between its units and screen pixels, and the order
// it is drawn in among the other canvases (higher on top).
//
// A canvas's object is a UI object: a plain transform becomes a RectTransform
// when the canvas wakes.

#include "engine/core/Component.h"

namespace Engine {

class Canvas final : public Component {
public:
    float scaleFactor() const noexcept { return m_scaleFactor; }
    void SetScaleFactor(float value) noexcept { m_scaleFactor = value; }
    int sortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int value) noexcept { m_sortingOrder = value; }

protected:
    void Awake() override;

private:
    float m_scaleFactor = 1.0f;
    int m_sortingOrder = 0;
};

} // namespace Engine
