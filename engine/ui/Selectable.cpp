/*
 * Turns pointer, selection and interactability changes into one state and carries the target
 * graphic's tint to that state's colour. The event handlers set or clear a flag and then call
 * EvaluateAndTransition, which asks currentSelectionState for the state and passes the scaled
 * colour to StartColorTween. That either applies the colour at once or records a fade, which
 * Update advances each frame through ApplyTint. Update also polls interactability, since a canvas
 * group higher up can change it without a call reaching this object.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {

namespace {

// Every channel, alpha included, is held to 0 .. 1 after scaling, so a multiplier above 1
// saturates: 0.8 times 2 gives 1.0, not 1.6.
Color Scaled(Color color, float multiplier) {
    auto clamp = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return {clamp(color.r * multiplier), clamp(color.g * multiplier), clamp(color.b * multiplier),
            clamp(color.a * multiplier)};
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

void Selectable::SetInteractable(bool value) {
    // Setting the same value again must not restart a fade under way.
    if (m_interactable == value) {
        return;
    }
    m_interactable = value;
    if (!value) {
        // A press cannot outlive interactability; otherwise the widget would come back as Pressed
        // when it is switched on again.
        m_pointerDown = false;
        const Handle<EventSystem> events = EventSystem::current();
        // Gives up the selection only if this object holds it, so another widget's selection
        // stays.
        if (events && events->currentSelectedGameObject() == gameObject()) {
            events->SetSelectedGameObject(nullptr);
        }
    }
    if (isActiveAndEnabled()) {
        EvaluateAndTransition(false);
    }
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(*gameObject()); }

void Selectable::SetTransition(Transition value) {
    m_transition = value;
    if (isActiveAndEnabled()) {
        EvaluateAndTransition(true);
    }
}

void Selectable::SetTargetGraphic(Handle<Graphic> value) {
    m_targetGraphic = value;
    // The new graphic takes the colour at once: a fade would start from whatever tint its renderer
    // happened to have.
    if (isActiveAndEnabled()) {
        EvaluateAndTransition(true);
    }
}

void Selectable::SetColors(const ColorBlock& value) {
    m_colors = value;
    if (isActiveAndEnabled()) {
        EvaluateAndTransition(false);
    }
}

// Leaving with the pointer does not clear m_pointerDown, so a widget pressed and then dragged off
// stays Pressed until the pointer is released. A selected widget shows Selected even while the
// pointer is over it.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (m_pointerDown) {
        return SelectionState::Pressed;
    }
    if (m_hasSelection) {
        return SelectionState::Selected;
    }
    if (m_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::Select() {
    const Handle<EventSystem> events = EventSystem::current();
    if (events && !events->alreadySelecting()) {
        events->SetSelectedGameObject(gameObject());
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    // Selecting comes before the press flag is set. If it calls OnSelect straight away, the fade
    // to the selected colour is replaced by the evaluation below, which then finds Pressed.
    Select();
    m_pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a release that comes after the widget was switched
    // off still ends the press.
    m_pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    EvaluateAndTransition(false);
}

void Selectable::Awake() {
    // A graphic already set is kept; the lookup fills only an empty handle.
    if (!m_targetGraphic) {
        m_targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    // Recorded here so that the first Update compares with the state at enable, not with one from
    // before the widget was disabled.
    m_lastInteractable = IsInteractable();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Forgets the pointer and selection, so a later enable does not start from a hover or press
    // that ended in the meantime.
    m_pointerDown = false;
    m_pointerInside = false;
    m_hasSelection = false;
    m_tweening = false;
    // Leaves the graphic untinted, as it looks without the widget.
    if (m_transition == Transition::ColorTint) {
        ApplyTint(Color::white());
    }
}

void Selectable::Update() {
    const bool interactable = IsInteractable();
    if (interactable != m_lastInteractable) {
        // A canvas group above changed.
        m_lastInteractable = interactable;
        if (!interactable) {
            m_pointerDown = false;
        }
        EvaluateAndTransition(false);
    }
    if (!m_tweening) {
        return;
    }
    m_tweenElapsed += Time::UnscaledDeltaTime();
    // A fade of 0.2 s that has run 0.05 s gives t = 0.25. The cap at 1 makes a long frame land on
    // the target instead of running past it, and the test on the duration prevents a division by
    // zero.
    const float t = m_tweenDuration > 0.0f ? std::min(m_tweenElapsed / m_tweenDuration, 1.0f) : 1.0f;
    ApplyTint(Lerp(m_tweenFrom, m_tweenTo, t));
    if (t >= 1.0f) {
        m_tweening = false;
    }
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (m_transition != Transition::ColorTint) {
        return;
    }
    Color color = m_colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        color = m_colors.normalColor;
        break;
    case SelectionState::Highlighted:
        color = m_colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        color = m_colors.pressedColor;
        break;
    case SelectionState::Selected:
        color = m_colors.selectedColor;
        break;
    case SelectionState::Disabled:
        color = m_colors.disabledColor;
        break;
    }
    StartColorTween(Scaled(color, m_colors.colorMultiplier), instant);
}

void Selectable::StartColorTween(Color target, bool instant) {
    Graphic* graphic = m_targetGraphic.Get();
    if (!graphic) {
        m_tweening = false;
        return;
    }
    // Written as a negation so that a NaN duration counts as no fade, as zero and negative ones
    // do.
    if (instant || !(m_colors.fadeDuration > 0.0f)) {
        m_tweening = false;
        ApplyTint(target);
        return;
    }
    // Starts from the colour on the renderer now, not from the last state's colour, so a fade
    // interrupted halfway turns without a jump.
    m_tweenFrom = graphic->canvasRenderer()->GetColor();
    m_tweenTo = target;
    m_tweenElapsed = 0.0f;
    m_tweenDuration = m_colors.fadeDuration;
    // No fade is run when the renderer already has the target colour.
    m_tweening = m_tweenFrom != target;
}

void Selectable::ApplyTint(Color color) {
    if (Graphic* graphic = m_targetGraphic.Get()) {
        if (const Handle<CanvasRenderer> renderer = graphic->canvasRenderer()) {
            renderer->SetColor(color);
        }
    }
}

} // namespace Engine
