/*
 * Both setters enforce the pooled-cell rule, so it holds whichever of them is called first.
 */
#include "src/Common/UI/ListItemContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ListItemContent::SetState(eState value) noexcept {
    _state = (value == eState::LoadCompleted && _isHide) ? eState::Ready : value;
}

void ListItemContent::SetIsHide(bool value) noexcept {
    _isHide = value;
    // A cell still Loading keeps that state; its later LoadCompleted is stored as Ready.
    if (value && _state == eState::LoadCompleted) _state = eState::Ready;
}

Engine::Handle<Engine::RectTransform> ListItemContent::rectTransform() {
    if (!_rectTransform) _rectTransform = GetComponent<Engine::RectTransform>();
    return _rectTransform;
}
