/*
 * Keeps an on/off state in step with an optional group and shows it through a graphic's alpha.
 * Clicks and both setters go through Set, which may refuse to turn off the group's last toggle,
 * then stores the state, has the group turn the others off, starts the effect and calls the
 * listeners. PlayEffect either writes the alpha at once or records a fade that Update advances.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace Engine {

namespace {

// Seconds the check mark takes to fade in or out.
constexpr float kFadeSeconds = 0.1f;

} // namespace

void Toggle::SetGroup(Handle<ToggleGroup> value) {
    if (m_group && isActiveAndEnabled()) {
        m_group->UnregisterToggle(Handle<Toggle>(this));
    }
    m_group = value;
    if (m_group && isActiveAndEnabled()) {
        // Registering comes before notifying, since the others may only turn off once the group's
        // list holds this toggle as on.
        m_group->RegisterToggle(Handle<Toggle>(this));
        if (m_isOn) {
            m_group->NotifyToggleOn(Handle<Toggle>(this));
        }
    }
}

void Toggle::SetGraphic(Handle<Graphic> value) {
    m_graphic = value;
    PlayEffect(true);
}

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value) {
        return;
    }
    ToggleGroup* group = m_group.Get();
    if (!value && group && group->isActiveAndEnabled() && !group->allowSwitchOff() && !group->m_forceOff) {
        const auto on = group->ActiveToggles();
        const bool another =
            std::any_of(on.begin(), on.end(), [this](const Handle<Toggle>& t) { return t.Get() != this; });
        if (!another) {
            return; // the group keeps one on
        }
    }
    // Stored before the group is told: each other toggle's Set(false) must already find this one
    // on, or it would refuse as the last one.
    m_isOn = value;
    if (value && group && group->isActiveAndEnabled()) {
        group->NotifyToggleOn(Handle<Toggle>(this), notify);
    }
    PlayEffect(m_toggleTransition == ToggleTransition::None);
    if (notify) {
        m_onValueChanged.Invoke(m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (m_group) {
        m_group->RegisterToggle(Handle<Toggle>(this));
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (m_group) {
        m_group->UnregisterToggle(Handle<Toggle>(this));
    }
    Selectable::OnDisable();
}

void Toggle::Update() {
    Selectable::Update();
    if (!m_fading) {
        return;
    }
    m_fadeElapsed += Time::UnscaledDeltaTime();
    // Capped so a long frame lands on the target: 0.05 s elapsed gives 0.5, 0.25 s gives 1 and
    // ends the fade.
    const float t = std::min(m_fadeElapsed / kFadeSeconds, 1.0f);
    if (Graphic* graphic = m_graphic.Get()) {
        graphic->canvasRenderer()->SetAlpha(m_fadeFrom + (m_fadeTo - m_fadeFrom) * t);
    }
    m_fading = t < 1.0f;
}

void Toggle::PlayEffect(bool instant) {
    Graphic* graphic = m_graphic.Get();
    if (!graphic) {
        m_fading = false;
        return;
    }
    const float target = m_isOn ? 1.0f : 0.0f;
    const Handle<CanvasRenderer> renderer = graphic->canvasRenderer();
    if (instant || !isActiveAndEnabled()) {
        m_fading = false;
        renderer->SetAlpha(target);
        return;
    }
    // Starting from the current alpha avoids a jump when the state flips mid-fade, for example
    // from 0.4 back to 0.
    m_fadeFrom = renderer->GetAlpha();
    m_fadeTo = target;
    m_fadeElapsed = 0.0f;
    m_fading = true;
}

} // namespace Engine
