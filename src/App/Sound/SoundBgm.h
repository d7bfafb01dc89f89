#pragma once
// The music player.
//
// One piece plays at a time, looped, at the BGM volume of the local user data.
// Starting another fades the last one out on its own source while the new one
// starts at full volume on another free source, so a change of music while one
// plays needs a pool of at least two. Asking for the piece that plays (even
// while it fades out) changes nothing. A fade lowers the volume by equal steps
// every fadeOutTimeSpan seconds for fadeOudDuration seconds and then stops the
// source; it cannot be cancelled (music that has already stopped is not faded,
// so that a fade never reaches the next piece started on the freed source).
// Clips are loaded once per file and kept.
//
// Main thread only.

#include "src/App/Sound/BGM.h"

#include "engine/core/Handle.h"
#include "engine/rx/Disposable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Sound {

class AudioSourcePool;

class SoundBgm {
public:
    static constexpr const char* BgmFolder = "Sounds/BGM/";
    static constexpr const char* MissingFileWarning = "BGMが存在しません FileName:{0}";

    SoundBgm(AudioSourcePool& pool, float fadeOudDuration, float fadeOutTimeSpan);
    ~SoundBgm();
    SoundBgm(const SoundBgm&) = delete;
    SoundBgm& operator=(const SoundBgm&) = delete;

    // The music file of a member; none for a member without one.
    static std::optional<std::string_view> FileName(BGM bgm);

    // False when the member has no file; otherwise PlayBgm(file, delay).
    bool PlayBgm(BGM bgm, float delay);
    // Starts the file after `delay` seconds; true when it plays or is scheduled
    // (or already plays), false when the file is missing or no source is free.
    bool PlayBgm(const std::string& fileName, float delay);
    void StopBgm() { FadeOut(); }
    // Fades the last started music out and stops it.
    void FadeOut();
    // Puts the last started source at the stored BGM volume.
    void UpdateVolume();
    // The file name of the last music started; none before the first.
    const std::optional<std::string>& PlayingBgm() const noexcept { return playingBgm; }

private:
    struct Fade {
        Engine::Handle<Engine::AudioSource> source;
        float step = 0.0f;
        Rx::Disposable timer;
    };
    void Tick(Fade& fade);

    float fadeOudDuration = 0.3f;
    float fadeOutTimeSpan = 0.1f;
    std::unordered_map<std::string, std::shared_ptr<Engine::AudioClip>> audioClipDictionary;
    AudioSourcePool& audioSourcePool;
    std::optional<std::string> playingBgm;
    Engine::Handle<Engine::AudioSource> playingAudioSource;
    bool m_everStarted = false;
    // The fades that run; ended ones are dropped at the next fade.
    std::vector<std::unique_ptr<Fade>> m_fades;
};

} // namespace Sound
