#include "src/App/Sound/SoundSe.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/AudioSourcePool.h"
#include "src/App/Sound/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

#include <string>

namespace Sound {

std::string_view SoundSe::Path(SE se) {
    static constexpr std::array<std::string_view, kSeCount> kPaths = {
        "Sounds/SE/SE_2",          "Sounds/SE/SE_3",  "Sounds/SE/SE_4",  "Sounds/SE/SE_9",  "Sounds/SE/SE_10",
        "Sounds/SE/SE_17",         "Sounds/SE/SE_18", "Sounds/SE/SE_16", "Sounds/SE/SE_20", "Sounds/SE/SE_21",
        "Sounds/SE/SE_22",         "Sounds/SE/SE_19", "Sounds/SE/SE_8",  "Sounds/SE/SE_12", "Sounds/SE/SE_7",
        "Sounds/SE/SE_5",          "Sounds/SE/SE_12", "Sounds/SE/SE_1",  "Sounds/SE/SE_15", "Sounds/BGM/BGM_jingle_2",
        "Sounds/BGM/BGM_jingle_1", "Sounds/SE/SE_13", "Sounds/SE/SE_11"};
    const auto index = static_cast<std::size_t>(se);
    return index < kPaths.size() ? kPaths[index] : std::string_view{};
}

void SoundSe::PlaySe(SE se, bool isLoop) {
    Engine::AudioSource* source = audioSourcePool.Get().Get();
    if (source == nullptr) return;
    const auto index = static_cast<std::size_t>(se);
    const std::string_view path = Path(se);
    if (path.empty()) return;
    auto& clip = audioClipDictionary[index];
    if (!clip) {
        clip = SoundManager::LoadAudioClip(path);
        if (!clip) {
            Engine::Log::WarningFormat(MissingFileWarning, path);
            return;
        }
        clip->SetName(std::string(path));
    }
    audioSourcePool.Stop(path);
    source->SetLoop(isLoop);
    source->SetClip(clip);
    if (isLoop) {
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
}

void SoundSe::StopSe(SE se) {
    const std::string_view path = Path(se);
    if (!path.empty()) audioSourcePool.Stop(path);
}

void SoundSe::StopSeLoop(SE se) {
    const std::string_view path = Path(se);
    if (path.empty()) return;
    if (const auto source = audioSourcePool.Get(path)) {
        Engine::Log::Error(StopLoopMessage);
        source->SetLoop(false);
    }
}

void SoundSe::StopAllLoopSe() { audioSourcePool.StopAll(); }

void SoundSe::UpdateVolume() { audioSourcePool.SetVolume(GlobalData::Get().localUserData.sound_se_val); }

void SoundSe::RemoveAllAudioSource() { audioSourcePool.Clear(); }

} // namespace Sound
