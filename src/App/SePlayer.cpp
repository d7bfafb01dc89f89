/*
 * Forwards effects to SoundSe(), and plays nothing when that is null.
 */
#include "src/App/SePlayer.h"

#include "src/App/Sound/SoundManager.h"

void SePlayer::PlaySe(Sound::SE iSe) {
    if (auto* player = Sound::SoundManager::Instance()->SoundSe()) player->PlaySe(iSe, false);
}
