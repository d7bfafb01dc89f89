#pragma once
// A selectable with an on/off state that a click flips. Its `graphic` (the
// check mark) shows the state: its CanvasRenderer's alpha is 1 when on, 0
// when off, faded over 0.1 s of unscaled time with the Fade transition.
//
// In a ToggleGroup at most one toggle is on: turning one on turns the others
// off, and unless the group allows switching off, the last one on cannot be
// turned off by a click or SetIsOn(false). onValueChanged reports each change
// of the state; SetIsOnWithoutNotify changes it without reporting (the group's
// rule still holds, and the toggles it turns off do not report either). Main
// thread only.

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };
    using ToggleEvent = UIEvent<bool>;

    bool isOn() const noexcept { return m_isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleEvent& onValueChanged() noexcept { return m_onValueChanged; }

    const Handle<ToggleGroup>& group() const noexcept { return m_group; }
    // Leaves the old group and joins the new one (null: none).
    void SetGroup(Handle<ToggleGroup> value);

    const Handle<Graphic>& graphic() const noexcept { return m_graphic; }
    void SetGraphic(Handle<Graphic> value);
    ToggleTransition toggleTransition() const noexcept { return m_toggleTransition; }
    void SetToggleTransition(ToggleTransition value) noexcept { m_toggleTransition = value; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);

    bool m_isOn = false;
    ToggleEvent m_onValueChanged;
    Handle<ToggleGroup> m_group;
    Handle<Graphic> m_graphic;
    ToggleTransition m_toggleTransition = ToggleTransition::Fade;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    float m_fadeElapsed = 0.0f;
    bool m_fading = false;
};

} // namespace Engine
