#pragma once
// Base of the widgets a player presses: it follows the pointer and the
// selection into a state and tints its target graphic for it.
//
// State, first match wins: Disabled (not interactable: its own switch off or a
// canvas group above that is not interactable), Pressed (a pointer is down on
// it), Selected, Highlighted (a pointer is over it), Normal. The colour tint
// puts the state's colour of `colors` (times the multiplier) on the target
// graphic's CanvasRenderer, fading from the colour there over the fade
// duration in unscaled time; at enable it is set at once. The target graphic
// is the graphic on the same object unless the template sets another.
//
// A class deriving from it that overrides Awake, OnEnable, OnDisable, Update
// or a pointer handler calls the Selectable's own first. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable() const noexcept { return m_interactable; }
    void SetInteractable(bool value);
    // Its own switch and every canvas group above it.
    bool IsInteractable() const;

    Transition transition() const noexcept { return m_transition; }
    void SetTransition(Transition value);
    const Handle<Graphic>& targetGraphic() const noexcept { return m_targetGraphic; }
    void SetTargetGraphic(Handle<Graphic> value);
    const ColorBlock& colors() const noexcept { return m_colors; }
    void SetColors(const ColorBlock& value);

    SelectionState currentSelectionState() const;
    // Makes it the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool isPointerInside() const noexcept { return m_pointerInside; }
    bool isPointerDown() const noexcept { return m_pointerDown; }
    bool hasSelection() const noexcept { return m_hasSelection; }

    // Puts the look of the current state on, faded or at once.
    void EvaluateAndTransition(bool instant);

private:
    void StartColorTween(Color target, bool instant);
    void ApplyTint(Color color);

    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    Handle<Graphic> m_targetGraphic;
    ColorBlock m_colors{};
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
    bool m_lastInteractable = true;
    // The colour fade under way.
    Color m_tweenFrom{};
    Color m_tweenTo{};
    float m_tweenElapsed = 0.0f;
    float m_tweenDuration = 0.0f;
    bool m_tweening = false;
};

} // namespace Engine
