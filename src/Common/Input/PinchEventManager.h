#pragma once
// Turns a two-finger pinch into a value between limits.
//
// Each frame: while a pinch runs, fewer than two touches end it (onEndPinch
// with the value, and nothing more that frame); otherwise the value becomes
// the distance between touches 0 and 1 over per_distance, clamped, and
// onPinching reports it. Then, with exactly two touches, the pinch (re)begins:
// onBeginPinch with both positions, and per_distance is re-based on the
// clamped value, so a value held at a limit moves at once when the fingers
// turn back. With three or more touches a running pinch follows touches 0 and
// 1 without re-basing, and none begins. A re-base that would give a scale of
// 0 or infinity (both fingers on one spot, a value of 0) keeps the old scale.
//
// Which templates carry it and what the callbacks do is up to the templates.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <functional>

class PinchEventManager : public Engine::Component {
public:
    std::function<void(Engine::Vector2, Engine::Vector2)> onBeginPinch;
    std::function<void(float)> onPinching;
    std::function<void(float)> onEndPinch;
    float minValue = 0.0f;
    float maxValue = 2.0f;
    bool isPinch = false;
    // Finger distance in pixels per unit of value.
    float per_distance = 1.0f;

    float nowValue() const noexcept { return _value; }
    void SetNowValue(float value) { SetNewValue(value); }
    // The value clamped to minValue .. maxValue.
    void SetNewValue(float newValue);
    // Stores the limits, then SetNewValue(nowValue).
    void ResetValue(float nowValue, float minValue, float maxValue);

protected:
    void Update() override;

private:
    float _value = 1.0f;
};
