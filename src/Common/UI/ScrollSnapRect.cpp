/*
 * Turns a scroll view into pages that snap into place. SetStatus derives the page spacing and the
 * thresholds the other methods read, so it must run again when the page counts change. A finished
 * drag picks its page in SnapCheck, and the ShowNext methods pick theirs through SetSnapRect; both
 * set _targetPosition, and Update eases the view there and reports the arrival. SetDefaultPosition
 * and InitializePosition jump without easing.
 */
#include "src/Common/UI/ScrollSnapRect.h"

#include "src/Debug/CustomDebug.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

float SqrDistance(Engine::Vector2 a, Engine::Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void Call(const ScrollSnapRect::PageAction& action, int h, int v) {
    if (action) action(h, v);
}

} // namespace

void ScrollSnapRect::SetStatus(int horizontalPages, int verticalPages, float pagerPerDistance) {
    _horizontalContentsNum = horizontalPages;
    _verticalContentsNum = verticalPages;
    _pagerPerDistance = pagerPerDistance;

    // The arrival radius in normalized units. With a single page on a scrolling axis it is 1, so a
    // smaller displacement snaps back in one step.
    float smooth = 0.009f;
    if (horizontalPages == 1 && horizontal()) {
        smooth = 1.0f;
    } else if (verticalPages == 1 && vertical()) {
        smooth = 1.0f;
    }
    // Kept squared because SqrDistance, which it is compared with, takes no square root.
    _sqrSmoothDistance = smooth * smooth;

    // The normalized gap between neighbouring pages: 5 pages lie at 0, 0.25, 0.5, 0.75 and 1. A
    // single page would divide by zero, hence the 0.
    _hPerPage = horizontalPages == 1 ? 0.0f : 1.0f / static_cast<float>(horizontalPages - 1);
    _vPerPage = verticalPages == 1 ? 0.0f : 1.0f / static_cast<float>(verticalPages - 1);
    // A count of 0 makes the distance unreachable.
    const auto distance = [pagerPerDistance](int pages) {
        return pages == 0 ? 1000.0f : std::clamp(pagerPerDistance / static_cast<float>(pages), 0.0f, 1000.0f);
    };
    // How far a drag must go to turn the page: 0.2 over 4 pages gives 0.05 of the scroll range.
    _pagerDistanceX = distance(horizontalPages);
    _pagerDistanceY = distance(verticalPages);
}

void ScrollSnapRect::Start() {
    Engine::ScrollRect::Start();
    SetStatus(_horizontalContentsNum, _verticalContentsNum, 0.2f);
    _targetPosition = GetSnapPosition();
}

Engine::Vector2 ScrollSnapRect::GetTargetPosition(int h, int v) {
    const Engine::Vector2 current = normalizedPosition();
    // An axis that does not scroll or has no pages keeps its current position, so a snap leaves it
    // where it is.
    const float x = horizontal() && _horizontalContentsNum > 0 ? _hPerPage * static_cast<float>(h) : current.x;
    const float y = vertical() && _verticalContentsNum > 0 ? _vPerPage * static_cast<float>(v) : current.y;
    return {x, y};
}

void ScrollSnapRect::Update() {
    if (_dragging) return;
    const Engine::Vector2 current = normalizedPosition();
    // A target set by SetSnapRect starts the motion without _isSnapable, because the position then
    // differs from it.
    if (!_isSnapable && current == _targetPosition) return;
    // The share of the remaining way covered this frame, about a sixth at 60 frames per second;
    // the cap of 1 stops a long frame from overshooting.
    const float t = std::min(Engine::Time::DeltaTime() * 10.0f, 1.0f);
    const Engine::Vector2 next{current.x + (_targetPosition.x - current.x) * t,
                               current.y + (_targetPosition.y - current.y) * t};
    SetNormalizedPosition(next);
    if (SqrDistance(next, _targetPosition) < _sqrSmoothDistance) {
        _isSnapable = false;
        // Easing alone only draws nearer to the target, so the last step sets it exactly.
        SetNormalizedPosition(_targetPosition);
        Call(FinishSnapAction, HorizontalIndex, VerticalIndex);
    }
}

void ScrollSnapRect::OnBeginDrag(Engine::PointerEventData& eventData) {
    Engine::ScrollRect::OnBeginDrag(eventData);
    // SnapCheck measures the length and direction of the drag from this point.
    _inPosition = normalizedPosition();
    _dragging = true;
    _isSnapable = false;
    Call(BeginDragAction, HorizontalIndex, VerticalIndex);
}

void ScrollSnapRect::OnEndDrag(Engine::PointerEventData& eventData) {
    Engine::ScrollRect::OnEndDrag(eventData);
    // Runs before the distance test below, which must compare with the newly chosen target.
    SnapCheck();
    _isSnapable = true;
    _dragging = false;
    const Engine::Vector2 current = normalizedPosition();
    if (SqrDistance(current, _targetPosition) < _sqrSmoothDistance) {
        SetNormalizedPosition(_targetPosition);
        Call(FinishSnapAction, HorizontalIndex, VerticalIndex);
    }
    Call(EndDragAction, HorizontalIndex, VerticalIndex);
}

void ScrollSnapRect::SnapCheck() {
    const Engine::Vector2 current = normalizedPosition();
    const bool turnH = _horizontalContentsNum >= 2 && std::abs(_inPosition.x - current.x) >= _pagerDistanceX;
    const bool turnV = _verticalContentsNum >= 2 && std::abs(_inPosition.y - current.y) >= _pagerDistanceY;
    if (!turnH && !turnV) return;
    const auto step = [](int index, float difference, int count) {
        // A negative difference means the position grew during the drag: from 0.25 to 0.35 it is
        // -0.1 and the index goes up by one. The result is then held between the first and last
        // page.
        index += difference < 0.0f ? 1 : -1;
        if (index < 0) return 0;
        return index > count - 1 ? count - 1 : index;
    };
    HorizontalIndex = step(HorizontalIndex, _inPosition.x - current.x, _horizontalContentsNum);
    VerticalIndex = step(VerticalIndex, _inPosition.y - current.y, _verticalContentsNum);
    _targetPosition = GetSnapPosition();
    CustomDebug::Log("SnapCheck:" + std::to_string(HorizontalIndex), CustomDebug::magenta());
}

void ScrollSnapRect::SetSnapRect(int newH, int newV) {
    HorizontalIndex = newH;
    VerticalIndex = newV;
    // The callback runs while _targetPosition still holds the old target, though both indices are
    // already new.
    Call(TargetedPositionAction, newH, newV);
    _targetPosition = GetTargetPosition(newH, newV);
}

void ScrollSnapRect::SetDefaultPosition(int h, int v) {
    HorizontalIndex = h;
    VerticalIndex = v;
    const Engine::Vector2 position = GetTargetPosition(h, v);
    // Target and position are set together, which leaves Update no distance to ease.
    _inPosition = _targetPosition = position;
    SetNormalizedPosition(position);
    Call(InitializeAction, h, v);
}

void ScrollSnapRect::InitializePosition(Engine::Vector2 position) {
    _inPosition = _targetPosition = position;
    SetNormalizedPosition(position);
    Call(InitializeAction, HorizontalIndex, VerticalIndex);
}

void ScrollSnapRect::ShowNextRight(bool isBackFirst) {
    CustomDebug::Log("MoveLeftBefore:" + std::to_string(HorizontalIndex), CustomDebug::cyan());
    const int n = _horizontalContentsNum;
    // With 3 pages, index 2 is the last: isBackFirst wraps it to 0, otherwise it stays at 2.
    if (HorizontalIndex + 1 >= n && isBackFirst) {
        SetSnapRect(0, VerticalIndex);
    } else {
        SetSnapRect(std::min(HorizontalIndex + 1, n - 1), VerticalIndex);
        CustomDebug::Log("MoveLeftAfter:" + std::to_string(HorizontalIndex), CustomDebug::cyan());
    }
}

void ScrollSnapRect::ShowNextLeft(bool isBackEnd) {
    const int n = _horizontalContentsNum;
    // The mirror case: from page 0, isBackEnd wraps to the last page, otherwise the index stays at
    // 0.
    if (HorizontalIndex < 1 && isBackEnd) {
        SetSnapRect(n - 1, VerticalIndex);
    } else {
        SetSnapRect(std::max(HorizontalIndex - 1, 0), VerticalIndex);
    }
}

void ScrollSnapRect::ShowNextBottom() {
    // The vertical moves have no wrapping option and stop at the end pages.
    SetSnapRect(HorizontalIndex, std::min(VerticalIndex + 1, _verticalContentsNum - 1));
}

void ScrollSnapRect::ShowNextTop() { SetSnapRect(HorizontalIndex, std::max(VerticalIndex - 1, 0)); }
