/*
 * Finds the button on its own object on waking and ties the effect to its clicks; the effect is
 * read at each click.
 */
#include "src/App/Common/UI/ButtonSe.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Common::UI {

void ButtonSe::Awake() {
    const auto button = gameObject()->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Warning("ButtonSe: no button on " + gameObject()->name());
        return;
    }
    // AddTo ends the subscription with this component, whose raw pointer the lambda holds.
    button->OnClickAsObservable()
        .Subscribe([this](Rx::Unit) { Sound::SoundManager::Instance()->PlaySe(_onClickedSe); })
        .AddTo(*this);
}

} // namespace Common::UI
