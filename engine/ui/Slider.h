#pragma once
// A selectable value between minValue and maxValue that the pointer sets by
// pressing and dragging along its rectangle.
//
// The value is clamped to the range and, with wholeNumbers, rounded half to
// even. The fill rectangle's anchors cover 0 .. the normalised value along
// the slider's direction; the handle's anchors sit at the normalised value.
// The pointer is mapped onto the handle's parent rectangle (else the fill's
// parent): its position along the axis, as a fraction of that rectangle, is
// the normalised value. The drag follows the pointer at once, without the
// event system's drag threshold. onValueChanged reports each change;
// SetValueWithoutNotify does not. Main thread only.

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UIEvent<float>;

    const Handle<RectTransform>& fillRect() const noexcept { return m_fillRect; }
    void SetFillRect(Handle<RectTransform> value);
    const Handle<RectTransform>& handleRect() const noexcept { return m_handleRect; }
    void SetHandleRect(Handle<RectTransform> value);
    Direction direction() const noexcept { return m_direction; }
    void SetDirection(Direction value);

    float minValue() const noexcept { return m_minValue; }
    void SetMinValue(float value);
    float maxValue() const noexcept { return m_maxValue; }
    void SetMaxValue(float value);
    bool wholeNumbers() const noexcept { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const noexcept { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    SliderEvent& onValueChanged() noexcept { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const noexcept;
    bool reverseValue() const noexcept;

    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    SliderEvent m_onValueChanged;
};

} // namespace Engine
