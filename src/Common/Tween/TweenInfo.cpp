/*
 * Turns a played fraction into a value and writes it to the target. GetValue eases vectors axis by
 * axis for the transform entries, while alpha and registered members ease their own values. Each
 * Update computes from the stored start and end, not from the previous frame, so no error builds
 * up and a tween can run backwards.
 */
#include "src/Common/Tween/TweenInfo.h"

#include <cmath>
#include <limits>

namespace {

float Component(const MyTweenTypes::Easing& easing, float start, float end, float v) {
    return start == end ? end : easing(start, end, v);
}

// Toward zero; values beyond the range of an int32 (or not a number) end at its
// bounds (or 0) instead of being undefined.
std::int32_t TruncateToInt32(float value) {
    // NaN has to be caught first: it fails both range tests and would reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483648 is the first float above the int32 range, since the int32 maximum has no exact
    // float. The lower bound does, so -2147483648 itself passes on to the cast.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

float AsFloat(const Engine::MemberValue& value) {
    switch (value.kind) {
    case Engine::MemberKind::Int32:
        return static_cast<float>(value.i);
    case Engine::MemberKind::Double:
        return static_cast<float>(value.d);
    default:
        return value.f[0];
    }
}

} // namespace

Engine::Vector3 TweenInfoV3::GetValue(float v) const {
    return {Component(easing, sv3.x, ev3.x, v), Component(easing, sv3.y, ev3.y, v), Component(easing, sv3.z, ev3.z, v)};
}

void TweenInfoMove::Update(float v) {
    if (Engine::Transform* target = ownerT.Get()) {
        target->SetLocalPosition(GetValue(v));
    }
}

void TweenInfoRotate::Update(float v) {
    if (Engine::Transform* target = ownerT.Get()) {
        target->SetLocalEulerAngles(GetValue(v));
    }
}

void TweenInfoScale::Update(float v) {
    if (Engine::Transform* target = ownerT.Get()) {
        target->SetLocalScale(GetValue(v));
    }
}

Engine::Vector2 TweenInfoV2::GetValue(float v) const {
    return {Component(easing, sv2.x, ev2.x, v), Component(easing, sv2.y, ev2.y, v)};
}

void TweenInfoMove2D::Update(float v) {
    if (Engine::RectTransform* target = ownerT.Get()) {
        target->SetAnchoredPosition(GetValue(v));
    }
}

void TweenInfoAlpha::Update(float v) {
    if (Engine::CanvasRenderer* target = widget.Get()) {
        // Reads the colour anew each time, so red, green or blue changed elsewhere during the fade
        // are kept.
        Engine::Color color = target->GetColor();
        color.a = easing(start, end, v);
        target->SetColor(color);
    }
}

void TweenInfoCommon::Update(float v) {
    const Engine::MemberEntry* member = field != nullptr ? field : prop;
    if (member == nullptr || owner == nullptr) {
        return;
    }
    // Copied from the start so that the kind and type information travel with the new value.
    Engine::MemberValue value = start;
    switch (start.kind) {
    case Engine::MemberKind::Vector2:
    case Engine::MemberKind::Vector3:
    case Engine::MemberKind::Color:
    case Engine::MemberKind::Quaternion:
        // Quaternion components are eased one by one like any others, with no normalising here.
        for (int axis = 0; axis < 4; ++axis) {
            value.f[axis] = Component(easing, start.f[axis], end.f[axis], v);
        }
        break;
    case Engine::MemberKind::Single:
        value.f[0] = easing(start.f[0], end.f[0], v);
        break;
    case Engine::MemberKind::Double:
        // Easings work in float, so the double is narrowed for the calculation.
        value.d = static_cast<double>(easing(static_cast<float>(start.d), static_cast<float>(end.d), v));
        break;
    case Engine::MemberKind::Int32:
        // From 0 to 3 with a linear easing, v = 0.5 gives 1.5 and writes 1; the 3 appears only at
        // v = 1.
        value.i = TruncateToInt32(easing(AsFloat(start), AsFloat(end), v));
        break;
    case Engine::MemberKind::Other:
        return; // refused when added
    }
    member->set(owner, value);
}
