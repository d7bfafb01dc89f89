#pragma once
// The sound-effect player.
//
// An effect never overlaps itself: starting one stops every source whose clip
// has the effect's path (BattleAwakened and Gacha2 share a file and so cut each
// other off) and plays it again on a free source, once as a one-shot or looped.
// With every source busy and the pool full the effect is dropped without a
// word. Clips are loaded once per effect, named after their paths and kept.
//
// Main thread only.

#include "src/App/Sound/SE.h"

#include <array>
#include <memory>
#include <string_view>

namespace Engine {
class AudioClip;
} // namespace Engine

namespace Sound {

class AudioSourcePool;

class SoundSe {
public:
    static constexpr const char* MissingFileWarning = "SEが存在しません FileName:{0}";
    static constexpr const char* StopLoopMessage = "ループ止める";

    explicit SoundSe(AudioSourcePool& pool) : audioSourcePool(pool) {}
    SoundSe(const SoundSe&) = delete;
    SoundSe& operator=(const SoundSe&) = delete;

    // The resource path of an effect; empty for a value outside Tap to AllClear.
    static std::string_view Path(SE se);

    void PlaySe(SE se, bool isLoop);
    // Stops every source playing the effect's file.
    void StopSe(SE se);
    // Lets the first source of the effect's file end after its current pass
    // (logged at error level each time one is found).
    void StopSeLoop(SE se);
    void StopAllLoopSe();
    // Sets the pool's volume to the stored SE volume.
    void UpdateVolume();
    void RemoveAllAudioSource();

private:
    std::array<std::shared_ptr<Engine::AudioClip>, kSeCount> audioClipDictionary;
    AudioSourcePool& audioSourcePool;
};

} // namespace Sound
