#pragma once
// Plays a sound effect on every click of the button on the same object: placed
// by object templates next to a button, with the effect chosen there (Tap when
// none is). It listens for the component's whole life, also to clicks that the
// button's other listeners turn down; a button that is not interactable makes
// no click and so no sound.

#include "src/App/Sound/SE.h"

#include "engine/core/Component.h"

namespace Common::UI {

class ButtonSe final : public Engine::Component {
public:
    Sound::SE _onClickedSe = Sound::SE::Tap;

protected:
    void Awake() override;
};

} // namespace Common::UI
