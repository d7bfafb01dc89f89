/*
 * Maps each effect to a path and a ready-hashed clip name, and leaves the choosing, stopping and
 * starting of sources to the pool. The first play of an effect finds a free source, loads the
 * clip, names it and starts it; later plays go straight to the pool with the kept clip. The clip's
 * name must equal the path in the table, as that is how the pool finds the sources to stop.
 */
#include "src/App/Sound/SoundSe.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/AudioSourcePool.h"
#include "src/App/Sound/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

#include <string>
#include <utility>

namespace Sound {

namespace {

// Indexed by the value of SE, so the order must follow the enum: Tap (0) is SE_2 and AllClear (22)
// is SE_11. An entry put in the wrong place shifts the sounds of those after it.
constexpr std::array<std::string_view, kSeCount> kPaths = {
    "Sounds/SE/SE_2",          "Sounds/SE/SE_3",  "Sounds/SE/SE_4",  "Sounds/SE/SE_9",  "Sounds/SE/SE_10",
    "Sounds/SE/SE_17",         "Sounds/SE/SE_18", "Sounds/SE/SE_16", "Sounds/SE/SE_20", "Sounds/SE/SE_21",
    "Sounds/SE/SE_22",         "Sounds/SE/SE_19", "Sounds/SE/SE_8",  "Sounds/SE/SE_12", "Sounds/SE/SE_7",
    "Sounds/SE/SE_5",          "Sounds/SE/SE_12", "Sounds/SE/SE_1",  "Sounds/SE/SE_15", "Sounds/BGM/BGM_jingle_2",
    "Sounds/BGM/BGM_jingle_1", "Sounds/SE/SE_13", "Sounds/SE/SE_11"};

// ClipName has no default constructor, so the array cannot be made empty and filled in a loop; the
// index pack builds all its elements in one expression.
template <std::size_t... I>
constexpr std::array<ClipName, sizeof...(I)> HashPaths(std::index_sequence<I...>) {
    return {ClipName(kPaths[I])...};
}

// The paths as the pool looks for them, hashed once.
constexpr std::array<ClipName, kSeCount> kClipNames = HashPaths(std::make_index_sequence<kSeCount>{});

} // namespace

std::string_view SoundSe::Path(SE se) {
    const auto index = static_cast<std::size_t>(se);
    return index < kPaths.size() ? kPaths[index] : std::string_view{};
}

void SoundSe::PlaySe(SE se, bool isLoop) {
    const auto index = static_cast<std::size_t>(se);
    if (index >= kPaths.size()) {
        audioSourcePool.Get(); // the pool grows as for any effect
        return;
    }
    // A reference to the effect's slot: the load below fills it, and after a failed load it stays
    // null, so the next play tries again.
    auto& clip = audioClipDictionary[index];
    if (clip) {
        audioSourcePool.Play(kClipNames[index], clip, isLoop);
        return;
    }
    // The first time: the clip is loaded once a source is free for it.
    const auto free = audioSourcePool.GetFreeSource();
    if (!free) return;
    const std::string_view path = kPaths[index];
    clip = SoundManager::LoadAudioClip(path);
    if (!clip) {
        Engine::Log::WarningFormat(MissingFileWarning, path);
        return;
    }
    // Must come before Start: the pool looks for this name when the effect is next played or
    // stopped.
    clip->SetName(std::string(path));
    // The handle is resolved again because the load ran since the source was found; if the source
    // is gone by now, nothing plays but the clip is kept.
    if (Engine::AudioSource* source = free.Get()) audioSourcePool.Start(*source, kClipNames[index], clip, isLoop);
}

void SoundSe::StopSe(SE se) {
    const auto index = static_cast<std::size_t>(se);
    if (index < kClipNames.size()) audioSourcePool.Stop(kClipNames[index]);
}

void SoundSe::StopSeLoop(SE se) {
    const auto index = static_cast<std::size_t>(se);
    if (index >= kClipNames.size()) return;
    if (const auto source = audioSourcePool.Get(kClipNames[index])) {
        Engine::Log::Error(StopLoopMessage);
        source->SetLoop(false);
    }
}

// Stops one-shots as well as loops, since the pool's StopAll makes no difference between them.
void SoundSe::StopAllLoopSe() { audioSourcePool.StopAll(); }

void SoundSe::UpdateVolume() { audioSourcePool.SetVolume(GlobalData::Get().localUserData.sound_se_val); }

void SoundSe::RemoveAllAudioSource() { audioSourcePool.Clear(); }

} // namespace Sound
