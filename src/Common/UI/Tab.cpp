/*
 * Passes a button's clicks on to a callback with the tab's key, and shows the selected state when
 * told to. A click does not select the tab by itself: the owner of the callback decides and calls
 * ChangeSelected.
 */
#include "src/Common/UI/Tab.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Common::UI {

namespace {

constexpr Engine::Color kSelectedTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kUnselectedTint{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

void Tab::Awake() {
    if (!_button) {
        _button = gameObject()->GetComponent<Engine::Button>();
    }
    if (_button) {
        _button->OnClickAsObservable().Subscribe([this](Rx::Unit) { TouchButton(); }).AddTo(*this);
    }
}

void Tab::TouchButton() {
    if (m_buttonEvent) {
        m_buttonEvent(Key);
    }
    // Played for each click, even when the group ignores the key because the tab is already
    // selected.
    Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
}

void Tab::ChangeSelected(bool isSelected) {
    if (m_selectChangeEvent) {
        // Set before the callback, which receives only the tab and reads the new state from it.
        IsSelected = isSelected;
        m_selectChangeEvent(*this);
        return;
    }
    if (_button) {
        if (const auto image = _button->targetGraphic()) {
            image->SetColor(isSelected ? kSelectedTint : kUnselectedTint);
        }
    }
    IsSelected = isSelected;
}

} // namespace Common::UI
