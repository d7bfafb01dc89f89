/*
 * Times a press from pointer down, checks it on each selected update and closes it on pointer up.
 * The flags carry the state between these calls.
 */
#include "src/Data/ZR/ButtonExtension.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/core/Time.h"

namespace ZR {

void ButtonExtension::OnPointerDown(Engine::PointerEventData& eventData) {
    Engine::Button::OnPointerDown(eventData);
    _playSe = false;
    _beganTime = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    _isReady = true;
}

void ButtonExtension::OnUpdateSelected(Engine::BaseEventData&) {
    if (!_isReady) {
        return;
    }
    const float now = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    if (now - _beganTime >= _longPressIntervalSeconds) {
        onLongPress.Invoke();
        PlayTapSe();
        // The cleared flag makes the coming release skip the base handler, and clearing _isReady
        // keeps a continued hold from firing again.
        _isEnabledLongPress = false;
        _isReady = false;
    }
}

void ButtonExtension::OnPointerUp(Engine::PointerEventData& eventData) {
    if (_isEnabledLongPress) {
        Engine::Button::OnPointerUp(eventData);
    }
    _isReady = false;
    _isEnabledLongPress = true;
    // Silent after a long press that already played the sound, as _playSe stays set until the next
    // pointer down.
    PlayTapSe();
}

void ButtonExtension::PlayTapSe() {
    if (IsPlaySe && !_playSe) {
        Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
        _playSe = true;
    }
}

} // namespace ZR
