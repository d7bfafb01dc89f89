/*
 * Turns a request for a piece into a looping source: the clip comes from the dictionary or
 * SoundManager::LoadAudioClip, the source from the pool and the volume from the local user data.
 * Before a new piece starts, the last one, if still playing, is handed to a Fade, whose timer
 * calls Tick until the source is stopped. The last started source and its file name are kept
 * together, and a start that fails leaves both as they were.
 */
#include "src/App/Sound/SoundBgm.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/AudioSourcePool.h"
#include "src/App/Sound/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/rx/Observable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Sound {

namespace {

float StoredVolume() { return GlobalData::Get().localUserData.sound_bgm_val; }

} // namespace

SoundBgm::SoundBgm(AudioSourcePool& pool, float fadeDuration, float fadeTimeSpan)
    : fadeOudDuration(fadeDuration), fadeOutTimeSpan(fadeTimeSpan), audioSourcePool(pool) {}

SoundBgm::~SoundBgm() = default;

std::optional<std::string_view> SoundBgm::FileName(BGM bgm) {
    static constexpr std::array<std::string_view, 17> kFiles = {"",
                                                                "BGM_main",
                                                                "BGM_home_1",
                                                                "BGM_battle_12",
                                                                "BGM_battle_2",
                                                                "BGM_boss_1",
                                                                "BGM_battle_17",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                ""};
    const auto index = static_cast<std::size_t>(bgm);
    // The table is indexed by the enum's value. A negative value turns into a huge index, so this
    // one bound refuses both ends; an empty entry means the member has no music.
    if (index >= kFiles.size() || kFiles[index].empty()) return std::nullopt;
    return kFiles[index];
}

bool SoundBgm::PlayBgm(BGM bgm, float delay) {
    const auto file = FileName(bgm);
    if (!file) return false;
    return PlayBgm(std::string(*file), delay);
}

bool SoundBgm::PlayBgm(const std::string& fileName, float delay) {
    if (playingBgm == fileName && playingAudioSource && playingAudioSource->isPlaying()) return true;
    // Runs before the pool is asked: the old source goes on playing while it fades, so Get() must
    // give another one. The old piece fades even when the new one then fails to load.
    FadeOut();

    auto found = audioClipDictionary.find(fileName);
    if (found == audioClipDictionary.end()) {
        auto clip = SoundManager::LoadAudioClip(BgmFolder + fileName);
        if (!clip) {
            Engine::Log::WarningFormat(MissingFileWarning, fileName);
            return false;
        }
        found = audioClipDictionary.emplace(fileName, std::move(clip)).first;
    }

    const auto source = audioSourcePool.Get();
    if (!source) return false;
    playingAudioSource = source;
    m_everStarted = true;
    source->SetClip(found->second);
    source->SetLoop(true);
    // Needed at each start: the pool's own volume is not set for music and stays 0, and a reused
    // source was left near 0 by its fade.
    source->SetVolume(StoredVolume());
    source->PlayDelayed(delay);
    playingBgm = fileName;
    return true;
}

void SoundBgm::FadeOut() {
    if (!m_everStarted) return;
    // Ended fades are dropped here and not in Tick, which still works on the Fade it was given.
    std::erase_if(m_fades, [](const std::unique_ptr<Fade>& fade) { return !fade->timer.IsActive(); });
    // Music that has already stopped has nothing to fade. Its source is free,
    // and the next piece may start on it at once: a fade begun now would lower
    // and stop that piece instead.
    if (!playingAudioSource || !playingAudioSource->isPlaying()) return;
    auto fade = std::make_unique<Fade>();
    fade->source = playingAudioSource;
    // With a volume of 0.9 and a 0.3 s fade in 0.1 s steps, the step is 0.9 / 3 = 0.3. Three ticks
    // bring the volume to about 0, and the next tick that finds it no longer above 0 stops the
    // source.
    fade->step = playingAudioSource->volume() / (fadeOudDuration / fadeOutTimeSpan);
    // The timer keeps this raw pointer. It stays valid when m_fades grows, because the vector
    // moves the unique_ptrs and not the Fades.
    Fade* running = fade.get();
    m_fades.push_back(std::move(fade));
    running->timer = Rx::Observable<>::Interval(fadeOutTimeSpan).Subscribe([this, running](long) { Tick(*running); });
}

void SoundBgm::Tick(Fade& fade) {
    const auto& source = fade.source;
    if (source && source->isPlaying() && source->volume() > 0.0f) {
        source->SetVolume(source->volume() - fade.step);
        return;
    }
    if (source) source->Stop();
    fade.timer.Dispose();
}

void SoundBgm::UpdateVolume() {
    if (!m_everStarted) return;
    if (playingAudioSource) playingAudioSource->SetVolume(StoredVolume());
}

} // namespace Sound
