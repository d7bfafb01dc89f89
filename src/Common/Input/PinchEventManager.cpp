#include "src/Common/Input/PinchEventManager.h"

#include "src/Common/Input/TouchUtil.h"

#include <algorithm>
#include <cmath>

namespace {

float TouchDistance() { return (TouchUtil::GetTouchPosition(0) - TouchUtil::GetTouchPosition(1)).Magnitude(); }

} // namespace

void PinchEventManager::SetNewValue(float newValue) {
    // Not std::clamp: limits set the wrong way round must not be undefined.
    _value = std::min(std::max(newValue, minValue), maxValue);
}

void PinchEventManager::ResetValue(float nowValue, float minValueIn, float maxValueIn) {
    minValue = minValueIn;
    maxValue = maxValueIn;
    SetNewValue(nowValue);
}

void PinchEventManager::Update() {
    const int count = TouchUtil::GetTouchCount();
    if (isPinch) {
        if (count < 2) {
            isPinch = false;
            if (onEndPinch) {
                onEndPinch(_value);
            }
            return;
        }
        SetNewValue(TouchDistance() / per_distance);
        if (onPinching) {
            onPinching(_value);
        }
    }
    if (count == 2) {
        isPinch = true;
        if (onBeginPinch) {
            onBeginPinch(TouchUtil::GetTouchPosition(0), TouchUtil::GetTouchPosition(1));
        }
        // Two fingers on one spot, or a value of 0, would make the scale 0 or
        // infinite and every later value NaN; the scale then stays as it was.
        const float rebased = TouchDistance() / _value;
        if (std::isfinite(rebased) && rebased > 0.0f) {
            per_distance = rebased;
        }
    }
}
