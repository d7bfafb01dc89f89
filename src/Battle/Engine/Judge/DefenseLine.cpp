/*
 * Places a line's RectTransform and reports its horizontal edges and centre. Both Initialize forms
 * work out anchors and a position and hand them to Place, which fixes the pivot; the edge and
 * centre getters derive their points from anchored position, pivot and width. Nothing is cached:
 * each call fetches the rectangle through Rect, which throws when there is none.
 */
#include "src/Battle/Engine/Judge/DefenseLine.h"

#include "engine/base/Exceptions.h"

Engine::Handle<Engine::RectTransform> DefenseLine::Rect() const {
    const auto rect = Engine::HandleCast<Engine::RectTransform>(transform());
    if (!rect) {
        throw Engine::InvalidOperationException("DefenseLine: its object has no RectTransform");
    }
    return rect;
}

void DefenseLine::Place(const Engine::Handle<Engine::Transform>& parent, Engine::Vector2 anchorMin,
                        Engine::Vector2 anchorMax, Engine::Vector2 position) {
    const auto rect = Rect();
    // A null parent leaves the line where it hangs. Otherwise the line becomes a sibling of
    // `parent`, not its child, and this precedes SetAsFirstSibling so that the order is set among
    // the new siblings.
    if (parent) {
        rect->SetParent(parent->parent(), false);
    }
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition(position);
    rect->SetAsFirstSibling();
}

void DefenseLine::Initialize(const Engine::Handle<Engine::Transform>& parent, float x, float y, bool) {
    Place(parent, {0.0f, 0.0f}, {0.0f, 0.0f}, {x, y});
}

void DefenseLine::Initialize(const Engine::Handle<Engine::RectTransform>& home, bool) {
    const auto position = home->anchoredPosition();
    // x 100 and width 40 give 120, which is the middle of `home` when its pivot is at its left
    // edge.
    Place(Engine::Handle<Engine::Transform>(home), home->anchorMin(), home->anchorMax(),
          {position.x + home->sizeDelta().x * 0.5f, position.y});
}

// With the pivot at 0.5, x 120 and width 40 give 120 - 20 = 100 here, 140 for the right point and
// 120 for the centre.
float DefenseLine::GetLeftPoint() const {
    const auto rect = Rect();
    return rect->anchoredPosition().x - rect->pivot().x * rect->sizeDelta().x;
}

float DefenseLine::GetRightPoint() const {
    const auto rect = Rect();
    return rect->anchoredPosition().x + (1.0f - rect->pivot().x) * rect->sizeDelta().x;
}

float DefenseLine::GetCenterPoint() const {
    const auto rect = Rect();
    return rect->anchoredPosition().x + (0.5f - rect->pivot().x) * rect->sizeDelta().x;
}

float DefenseLine::GetAnchoredPosition() const { return Rect()->anchoredPosition().x; }

void DefenseLine::SetAnchoredPosition(float x) {
    const auto rect = Rect();
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

void DefenseLine::AddAnchoredPosition(float dx) { SetAnchoredPosition(GetAnchoredPosition() + dx); }
