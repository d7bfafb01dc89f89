/*
 * Connects a button's click to a checked flag and redraws from that flag. Clicks have no effect
 * until setClickAction has added the listener. OnClick and SetIsChecked both change the flag first
 * and then call ApplyColors, which reads it.
 */
#include "src/Common/Button/RadioButton.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void RadioButton::setClickAction(std::function<void()> action) {
    OnClickAction = std::move(action);
    // The action is already stored here, so it is replaced even when the click is connected.
    // Without a button nothing is connected, and a later call tries again.
    if (!mRadioButton || (m_connectedButton == mRadioButton && m_clickListener != 0)) {
        return;
    }
    if (Engine::Button* previous = m_connectedButton.Get()) {
        // The template moved the field to another button.
        previous->onClick().RemoveListener(m_clickListener);
    }
    const Engine::Handle<RadioButton> self(this);
    m_connectedButton = mRadioButton;
    m_clickListener = mRadioButton->onClick().AddListener([self] {
        if (self) self->OnClick();
    });
}

void RadioButton::OnClick() {
    m_isChecked = !m_isChecked;
    ApplyColors();
    Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
    // Runs last, so the action sees the new IsChecked value.
    if (OnClickAction) OnClickAction();
}

void RadioButton::SetIsChecked(bool value) {
    m_isChecked = value;
    ApplyColors();
}

void RadioButton::ApplyColors() {
    if (mButtonImage) mButtonImage->SetColor(m_isChecked ? _activeButtonColor : _inactiveButtonColor);
    if (mNameText) mNameText->SetColor(m_isChecked ? _activeTextColor : _inactiveTextColor);
}
