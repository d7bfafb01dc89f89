/*
 * Switches the target's size delta between defaultSize and a flattened copy of it, with state_id
 * telling which pose is shown. Start must have resolved the handles and stored the rest size
 * before the poses make sense. If other code resizes the rectangle, ResetSize has to follow, or
 * the next toggle brings the old size back.
 */
#include "src/Common/Sprite/BoundMotion.h"

#include "engine/core/Time.h"

namespace {

constexpr float kSquashedHeight = 0.975f;
constexpr float kPoseSeconds = 1.0f;

} // namespace

void BoundMotion::ResolveTarget() {
    if (!target) {
        target = GetComponent<Engine::Image>();
    }
    if (target && !targetR) {
        targetR = target->rectTransform();
    }
}

// Call it in the rest pose (state_id 0): it stores whatever height it finds.
void BoundMotion::ResetSize() {
    ResolveTarget();
    if (targetR) {
        defaultSize = targetR->sizeDelta();
    }
}

void BoundMotion::Start() {
    ResolveTarget();
    if (!targetR) {
        return;
    }
    // Bottom centre, keeping the rectangle where it is.
    const Engine::Vector2 pivot = targetR->pivot();
    const Engine::Vector2 size = targetR->sizeDelta();
    const Engine::Vector2 at = targetR->anchoredPosition();
    targetR->SetPivot({0.5f, 0.0f});
    // Offsets the pivot change: with pivot (0, 0.5) and size (100, 40), x grows by 50 and y drops
    // by 20.
    targetR->SetAnchoredPosition({at.x - (pivot.x - 0.5f) * size.x, at.y - size.y * pivot.y});
    defaultSize = size;
}

void BoundMotion::Update() {
    if (!target || !targetR) {
        return;
    }
    timer += Engine::Time::DeltaTime();
    if (timer <= kPoseSeconds) {
        return;
    }
    timer = 0.0f;
    if (state_id == 0) {
        targetR->SetSizeDelta({defaultSize.x, defaultSize.y * kSquashedHeight});
        state_id = 1;
    } else {
        targetR->SetSizeDelta(defaultSize);
        state_id = 0;
    }
}
