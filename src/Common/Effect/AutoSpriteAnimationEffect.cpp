/*
 * Plays a sprite animation by switching its object on and off; the object's active flag is also
 * what IsPlaying reports.
 */
#include "src/Common/Effect/AutoSpriteAnimationEffect.h"

#include "engine/core/GameObject.h"

namespace Quarn::Common::Effect {

void AutoSpriteAnimationEffect::Awake() { CreateResource(); }

void AutoSpriteAnimationEffect::Play() {
    gameObject()->SetActive(true);
    if (_autoSpriteAnimation) {
        _autoSpriteAnimation->StartAnimation();
    }
}

void AutoSpriteAnimationEffect::Stop() { gameObject()->SetActive(false); }

// Same as Stop, so a paused effect counts as no longer playing.
void AutoSpriteAnimationEffect::Pause() { gameObject()->SetActive(false); }

bool AutoSpriteAnimationEffect::IsPlaying() const { return gameObject()->ActiveSelf(); }

} // namespace Quarn::Common::Effect
