#pragma once
// The transform of a UI object: a rectangle placed inside its parent's
// rectangle by anchors.
//
// Make a UI object with `GameObject::Create<RectTransform>(name, parent)`, or
// turn an object's plain transform into a rectangle with
// `AddComponent<RectTransform>()` (it keeps its place; see Transform.h), as a
// template's builder does for the root it is given.
// `transform()` of a UI object is this rectangle, found with
// `HandleCast<RectTransform>(transform)` or `GetComponent<RectTransform>()`.
//
// Values, all in the parent's local space except the pivot and anchors:
//   anchorMin, anchorMax   corners of the anchor box, as fractions of the
//                          parent rectangle (0, 0) lower left, (1, 1) upper right;
//   pivot                  the point the rectangle is placed and scaled by, as
//                          a fraction of its own size;
//   anchoredPosition       where the pivot sits, relative to the point of the
//                          anchor box that the pivot fractions pick;
//   sizeDelta              the size beyond the anchor box's size (the size
//                          itself when both anchors are one point).
// New rectangles have both anchors and the pivot at (0.5, 0.5), anchored
// position (0, 0) and size delta (100, 100).
//
// Geometry, with P the parent rectangle (its rect(), or a zero rectangle at
// the origin when the parent is no rectangle or there is none) and ⊙ the
// component-wise product:
//   anchor box       A0 = P.min + P.size ⊙ anchorMin,  A1 = P.min + P.size ⊙ anchorMax
//   size             S  = (A1 − A0) + sizeDelta
//   rect()           (x, y) = −pivot ⊙ S, (width, height) = S: the rectangle in
//                    its own local space, the pivot at the origin
//   localPosition    (x, y) = A0 + (A1 − A0) ⊙ pivot + anchoredPosition; z is
//                    its own (anchoredPosition3D's z)
//   offsetMin        anchoredPosition − sizeDelta ⊙ pivot: the lower-left corner
//                    relative to A0
//   offsetMax        anchoredPosition + sizeDelta ⊙ (1 − pivot): the upper-right
//                    corner relative to A1
// The anchored values are what the rectangle keeps: when the parent's
// rectangle changes, or the object moves to another parent keeping its local
// values, the local position follows from them. Writing the local (or world)
// position through Transform sets the anchored position that gives it.
// Rotation and scale play no part in these values; they apply on top, as for
// every transform. Main thread only.

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cstdint>

namespace Engine {

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const noexcept { return m_anchorMin; }
    void SetAnchorMin(Vector2 value) noexcept;
    Vector2 anchorMax() const noexcept { return m_anchorMax; }
    void SetAnchorMax(Vector2 value) noexcept;
    Vector2 pivot() const noexcept { return m_pivot; }
    void SetPivot(Vector2 value) noexcept;
    Vector2 anchoredPosition() const noexcept { return m_anchoredPosition; }
    // Always inline: the battle places its units and numbers this way every
    // frame, and a call costs as much as the write.
    [[gnu::always_inline]] void SetAnchoredPosition(Vector2 value) noexcept {
        if (!ParentRectKnown()) {
            SetAnchoredPositionFindingParentRect(value);
            return;
        }
        m_anchoredPosition = value;
        // As Place(ParentRect()) does, with the anchor box's point remembered.
        // The children sit relative to the pivot, so they do not move locally.
        StoreLocalPositionXY(m_anchorReference + value);
    }
    // The anchored position with the local z.
    Vector3 anchoredPosition3D() const noexcept;
    void SetAnchoredPosition3D(Vector3 value) noexcept;
    Vector2 sizeDelta() const noexcept { return m_sizeDelta; }
    void SetSizeDelta(Vector2 value) noexcept;

    // Setting a corner offset moves that corner only: the size delta and the
    // anchored position change together, the other corner stays.
    Vector2 offsetMin() const noexcept;
    void SetOffsetMin(Vector2 value) noexcept;
    Vector2 offsetMax() const noexcept;
    void SetOffsetMax(Vector2 value) noexcept;

    // Inline while it is as last worked out, as the lane's units ask for it
    // every frame.
    Rect rect() const noexcept { return m_rectKnown ? m_rect : FindRect(); }
    // Makes the size along one axis `size`, keeping the anchors and the pivot's
    // anchored position: sizeDelta = size − the anchor box's size on that axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size) noexcept;

    // A count that moves with every write that changes an anchor, the pivot or
    // the size delta to a value that compares unequal, for a cache of what it
    // read of them.
    std::uint64_t GeometryChanges() const noexcept { return m_geometryChanges; }

    // The rectangle's corners, lower left, upper left, upper right, lower right:
    // in its own local space (z 0), and through every transform up to the world.
    std::array<Vector3, 4> GetLocalCorners() const noexcept;
    std::array<Vector3, 4> GetWorldCorners() const noexcept;

protected:
    void OnLocalPositionWritten() noexcept override;
    void OnParentChanged(bool positionWritten) noexcept override;

private:
    friend class GameObject;
    RectTransform() = default;

    Rect ParentRect() const noexcept;
    // Works out rect() and remembers it.
    [[gnu::noinline]] Rect FindRect() const noexcept;
    bool ParentRectKnown() const noexcept { return m_parentRectKnown; }
    // Works out ParentRect() and the anchor box's point in it.
    [[gnu::noinline]] void FindParentRect() const noexcept;
    // SetAnchoredPosition once the parent rect is out of date: all of it out
    // of line, so that the inline write calls nothing.
    [[gnu::noinline]] void SetAnchoredPositionFindingParentRect(Vector2 value) noexcept;
    Vector2 AnchorReference(const Rect& parent) const noexcept;
    Rect RectWithin(const Rect& parent) const noexcept;
    // The local position from the anchored values inside `parent`.
    void Place(const Rect& parent) noexcept;
    // Places the rectangles among the children anew after this rectangle changed.
    void PlaceChildren() noexcept;
    void PlaceSelfAndChildren() noexcept;
    void TakeAnchoredPositionFromLocal() noexcept;

    // A write that can change this rectangle's size (anchors, pivot, size
    // delta): its remembered rect() is out of date, and so is what the
    // rectangles below worked out from it. Only the rectangles below depend on
    // it, through a chain of rectangles (a plain transform's children have no
    // parent rectangle).
    void GeometryChanged() noexcept {
        ++m_geometryChanges;
        ForgetRectAndBelow();
    }
    // The same when a value it depends on goes from `before` to `after`.
    void GeometryChanged(Vector2 before, Vector2 after) noexcept {
        if (before != after) {
            GeometryChanged();
        }
    }
    // Forgets rect() and, for every rectangle child, the parent rect and
    // what lies below it. A rect() not known has nothing below worked out from
    // it: a child's parent rect or rect is worked out only through this
    // rect(), and forgetting this rect() forgets them.
    void ForgetRectAndBelow() noexcept;
    void ForgetChildrenGeometry() noexcept;

    // What placing by the anchored position reads comes first, together
    // behind the transform's own values.
    //
    // Whether ParentRect() is as last worked out (m_parentRect): every unit
    // placed on a lane each frame reads it. It is forgotten by a change to the
    // parent's rect (above), by a move of this rectangle to another parent and
    // when a rectangle takes the place of the parent's plain transform (both
    // reach OnParentChanged: this one's, or the one put in place); other
    // changes to the trees' shape leave it as it is.
    mutable bool m_parentRectKnown = false;
    // Whether m_rect is rect() as last worked out.
    mutable bool m_rectKnown = false;
    // AnchorReference(m_parentRect), worked out with it; an anchor or the
    // pivot written (even with a value that compares equal: the bits may
    // differ) makes both be worked out again.
    mutable Vector2 m_anchorReference{};
    void ForgetAnchorReference() noexcept { m_parentRectKnown = false; }
    Vector2 m_anchoredPosition{};
    mutable Rect m_parentRect{};
    mutable Rect m_rect{};

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    std::uint64_t m_geometryChanges = 0;
};

} // namespace Engine
