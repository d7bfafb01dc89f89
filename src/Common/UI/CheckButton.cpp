/*
 * Keeps IsChecked and the check image in step, since both the click and SetIsChecked end in
 * ShowCheck.
 */
#include "src/Common/UI/CheckButton.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/core/GameObject.h"

namespace Common::UI {

void CheckButton::Start() {
    if (!_button) {
        _button = gameObject()->GetComponent<Engine::Button>();
    }
    if (_button) {
        // The subscription is tied to this component because the lambda holds a bare this. OnClick
        // is virtual, so a derived button's override receives the click.
        _button->OnClickAsObservable().Subscribe([this](Rx::Unit) { OnClick(); }).AddTo(*this);
    }
}

void CheckButton::OnClick() {
    IsChecked = !IsChecked;
    ShowCheck();
    Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
}

void CheckButton::SetIsChecked(bool value) {
    IsChecked = value;
    ShowCheck();
}

void CheckButton::ShowCheck() {
    if (_checkImage) {
        _checkImage->gameObject()->SetActive(IsChecked);
    }
}

} // namespace Common::UI
