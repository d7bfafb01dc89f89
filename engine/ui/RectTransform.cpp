/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and back again when the position is the value written. Parent rect, anchor point and own rect
 * are cached and worked out on demand, each rectangle asking its parent's. A setter first drops
 * the caches its change makes stale, then stores local positions anew down through the child
 * rectangles. That order matters, since placing reads the caches again.
 */
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

} // namespace

// ParentRect and Place are inlined where they are used; the anchored
// position's own placement is inline in the header.
[[gnu::always_inline]] inline Rect RectTransform::ParentRect() const noexcept {
    if (!ParentRectKnown()) {
        FindParentRect();
    }
    return m_parentRect;
}

void RectTransform::FindParentRect() const noexcept {
    // A zero rectangle when the parent is no rectangle or there is none.
    const auto* parentRect = Detail::FastCast<const RectTransform>(parentTransform());
    m_parentRect = parentRect ? parentRect->rect() : Rect{};
    // Stored together with the parent rect, so one flag vouches for both.
    m_anchorReference = AnchorReference(m_parentRect);
    m_parentRectKnown = true;
}

void RectTransform::SetAnchoredPositionFindingParentRect(Vector2 value) noexcept {
    m_anchoredPosition = value;
    FindParentRect();
    StoreLocalPositionXY(m_anchorReference + value);
}

// The point of the anchor box that the pivot fractions pick.
Vector2 RectTransform::AnchorReference(const Rect& parent) const noexcept {
    // With anchors 0 and 1 on an axis and pivot 0.25, the fraction is 0.25: in a parent running
    // from -200 to 200 the point is -100.
    const Vector2 anchor = m_anchorMin + Times(m_anchorMax - m_anchorMin, m_pivot);
    return parent.min() + Times(parent.size(), anchor);
}

Rect RectTransform::RectWithin(const Rect& parent) const noexcept {
    // A parent 400 wide, anchors 0 and 1, size delta -20 and pivot 0.5 give width 380 and x -190.
    const Vector2 size = Times(parent.size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::FindRect() const noexcept {
    m_rect = RectWithin(ParentRect());
    m_rectKnown = true;
    return m_rect;
}

void RectTransform::ForgetRectAndBelow() noexcept {
    if (!m_rectKnown) {
        return;
    }
    m_rectKnown = false;
    ForgetChildrenGeometry();
}

void RectTransform::ForgetChildrenGeometry() noexcept {
    const std::size_t count = childCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* child = Detail::FastCast<RectTransform>(GetChild(i).Get())) {
            // Needed apart from the next call, which returns early when the child's own rect is
            // unknown; the child may still remember a parent rect from being positioned.
            child->ForgetAnchorReference();
            child->ForgetRectAndBelow();
        }
    }
}

[[gnu::always_inline]] inline void RectTransform::Place(const Rect& parent) noexcept {
    const Vector2 at = AnchorReference(parent) + m_anchoredPosition;
    StoreLocalPositionXY(at);
}

void RectTransform::PlaceChildren() noexcept {
    const std::size_t count = childCount();
    if (count == 0) {
        return;
    }
    // Read after the caches were dropped, so the children are placed in the new rectangle; one
    // value serves them all.
    const Rect own = rect();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* child = Detail::FastCast<RectTransform>(GetChild(i).Get())) {
            child->Place(own);
            child->PlaceChildren();
        }
    }
}

void RectTransform::PlaceSelfAndChildren() noexcept {
    Place(ParentRect());
    PlaceChildren();
}

void RectTransform::TakeAnchoredPositionFromLocal() noexcept {
    // Called for its side effect: it brings m_anchorReference up to date before the subtraction
    // below.
    ParentRect();
    const Vector3 local = localPosition();
    m_anchoredPosition = Vector2{local.x, local.y} - m_anchorReference;
}

void RectTransform::SetAnchorMin(Vector2 value) noexcept {
    // Runs before the assignment because it compares the old value with the new one.
    GeometryChanged(m_anchorMin, value);
    m_anchorMin = value;
    ForgetAnchorReference();
    PlaceSelfAndChildren();
}

void RectTransform::SetAnchorMax(Vector2 value) noexcept {
    GeometryChanged(m_anchorMax, value);
    m_anchorMax = value;
    ForgetAnchorReference();
    PlaceSelfAndChildren();
}

void RectTransform::SetPivot(Vector2 value) noexcept {
    GeometryChanged(m_pivot, value);
    m_pivot = value;
    ForgetAnchorReference();
    PlaceSelfAndChildren();
}

Vector3 RectTransform::anchoredPosition3D() const noexcept {
    return {m_anchoredPosition.x, m_anchoredPosition.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) noexcept {
    const Vector3 local = localPosition();
    // Only z is new here; x and y go back unchanged, as SetAnchoredPosition works them out next.
    StoreLocalPosition({local.x, local.y, value.z});
    SetAnchoredPosition(value.xy());
}

void RectTransform::SetSizeDelta(Vector2 value) noexcept {
    GeometryChanged(m_sizeDelta, value);
    m_sizeDelta = value;
    // The size delta plays no part in this rectangle's own local position, so only the children
    // are placed again.
    PlaceChildren();
}

Vector2 RectTransform::offsetMin() const noexcept { return m_anchoredPosition - Times(m_sizeDelta, m_pivot); }

void RectTransform::SetOffsetMin(Vector2 value) noexcept {
    const Vector2 change = value - offsetMin();
    m_sizeDelta -= change;
    // Weighting by 1 - pivot keeps the upper-right corner still. With size delta 100, pivot 0.5
    // and position 0, moving the offset from -50 to -70 gives size delta 120 and position -10, and
    // offsetMax stays 50.
    m_anchoredPosition += Times(change, Vector2::One() - m_pivot);
    // The size delta moved by exactly this change, so comparing it with zero tells whether the
    // size differs.
    GeometryChanged(change, Vector2{});
    PlaceSelfAndChildren();
}

Vector2 RectTransform::offsetMax() const noexcept {
    return m_anchoredPosition + Times(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) noexcept {
    const Vector2 change = value - offsetMax();
    m_sizeDelta += change;
    // The mirror of SetOffsetMin: weighting by the pivot keeps offsetMin where it was.
    m_anchoredPosition += Times(change, m_pivot);
    GeometryChanged(change, Vector2{});
    PlaceSelfAndChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) noexcept {
    const Vector2 parentSize = ParentRect().size();
    Vector2 delta = m_sizeDelta;
    if (axis == Axis::Horizontal) {
        // In a parent 400 wide with anchors 0.25 and 0.75 the box is 200, so a size of 150 needs a
        // delta of -50.
        delta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    } else {
        delta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    }
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const noexcept {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const noexcept {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

void RectTransform::OnLocalPositionWritten() noexcept { TakeAnchoredPositionFromLocal(); }

void RectTransform::OnParentChanged(bool positionWritten) noexcept {
    // Another parent rect, and so maybe another size for this rectangle and
    // those below it. The children of a transform just put in place worked
    // theirs out inside a plain transform, not from this rect(): they forget
    // it whatever this one knew.
    ForgetAnchorReference();
    m_rectKnown = false;
    ForgetChildrenGeometry();
    // Decides which side wins: a written local position yields the anchored one, otherwise the
    // kept anchored position yields the local one.
    if (positionWritten) {
        TakeAnchoredPositionFromLocal();
    } else {
        Place(ParentRect());
    }
    // A stretched rectangle changes size with its parent.
    PlaceChildren();
}

} // namespace Engine
