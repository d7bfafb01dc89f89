#pragma once
// A view that shows part of a larger content rectangle and moves the content
// with the pointer.
//
// The content is a RectTransform below the viewport (the viewport is the
// scroll rect's own rectangle unless the template sets one); horizontal and
// vertical say which axes move. Bounds: the viewport's rectangle, and the
// content's rectangle in the viewport's space, widened to the viewport's size
// on an axis where it is smaller (around the content's pivot).
//
// Dragging: the content follows the pointer from where the drag began. Past
// the bounds, Unrestricted moves freely, Clamped stops at the edge, Elastic
// lets it go on with a rubber-band resistance and springs back after the
// release (a critically damped spring of `elasticity` seconds, three times
// slower while the wheel scrolls). Released inside the bounds, with inertia
// the content keeps its velocity, which decays by decelerationRate per
// second (velocity × rate^dt) and stops below 1 unit per second. The wheel
// moves the content by scrollDelta × scrollSensitivity (y up shows what
// lies above). All motion runs on unscaled time in LateUpdate.
//
// normalizedPosition is the view's place over the content, 0 to 1 on each
// axis: x 0 shows the left end, y 0 the bottom end; when the content is no
// larger than the view the position reads 0 (or 1 when the view sits past
// the content's start). onValueChanged reports the normalised position in the
// LateUpdate after the content or the bounds moved.
//
// Start and the three drag handlers are virtual: a subclass replaces them
// (calling these first), and a child that takes the pointer forwards its
// drags by calling them. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UIEvent<Vector2>;

    const Handle<RectTransform>& content() const noexcept { return m_content; }
    void SetContent(Handle<RectTransform> value) { m_content = value; }
    // The viewport set by the template; viewRect() is what is used.
    const Handle<RectTransform>& viewport() const noexcept { return m_viewport; }
    void SetViewport(Handle<RectTransform> value) { m_viewport = value; }
    Handle<RectTransform> viewRect() const;

    bool horizontal() const noexcept { return m_horizontal; }
    void SetHorizontal(bool value) noexcept { m_horizontal = value; }
    bool vertical() const noexcept { return m_vertical; }
    void SetVertical(bool value) noexcept { m_vertical = value; }
    MovementType movementType() const noexcept { return m_movementType; }
    void SetMovementType(MovementType value) noexcept { m_movementType = value; }
    // Seconds of the spring back; 0.1 by default.
    float elasticity() const noexcept { return m_elasticity; }
    void SetElasticity(float value) noexcept { m_elasticity = value; }
    bool inertia() const noexcept { return m_inertia; }
    void SetInertia(bool value) noexcept { m_inertia = value; }
    // The share of the velocity kept after one second; 0.135 by default.
    float decelerationRate() const noexcept { return m_decelerationRate; }
    void SetDecelerationRate(float value) noexcept { m_decelerationRate = value; }
    float scrollSensitivity() const noexcept { return m_scrollSensitivity; }
    void SetScrollSensitivity(float value) noexcept { m_scrollSensitivity = value; }

    // Units per second of the content, in the viewport's space.
    Vector2 velocity() const noexcept { return m_velocity; }
    void SetVelocity(Vector2 value) noexcept { m_velocity = value; }
    void StopMovement() noexcept { m_velocity = Vector2::Zero(); }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    ScrollRectEvent& onValueChanged() noexcept { return m_onValueChanged; }

    // Whether a drag is under way.
    bool dragging() const noexcept { return m_dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the content, on the axes that scroll only.
    void SetContentAnchoredPosition(Vector2 position);
    void UpdateBounds();
    // How far the content, moved by delta, lies outside the bounds.
    Vector2 CalculateOffset(Vector2 delta) const;

private:
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();
    bool ActiveForDrag() const;

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1.0f;
    ScrollRectEvent m_onValueChanged;

    Vector2 m_velocity{};
    bool m_dragging = false;
    bool m_scrolling = false;
    Vector2 m_pointerStartLocalCursor{};
    Vector2 m_contentStartPosition{};
    Rect m_viewBounds{};
    Rect m_contentBounds{};
    Rect m_prevViewBounds{};
    Rect m_prevContentBounds{};
    Vector2 m_prevPosition{};
    bool m_hasPrevData = false;
};

} // namespace Engine
