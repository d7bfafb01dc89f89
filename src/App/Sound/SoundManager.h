#pragma once
// The client's sound: music, effects and voices, one player each, with one pool
// of audio sources per kind on the manager's own object. One per run, kept
// across scenes, reached through SoundManager::Instance().
//
//   Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
//   Sound::SoundManager::Instance()->SoundBgm()->PlayBgm(Sound::BGM::Home, 0.0f);
//   Sound::SoundManager::Instance()->SoundVoice()->PlayVoice(Sound::VoiceFile("10001001"));
//
// The pools' sizes and the music fade come from the configuration that the
// object template (TemplatePath) sets: two music sources (the least that
// cross-fades), a 0.3 s fade in steps of 0.1 s, eight effect sources; voices are
// unbounded. A manager made without them (Instance() on a run that never placed
// the template) has no music or effect sources and plays neither.
//
// Volumes are kept in the local user data; the setters write it without saving
// it (its owner saves it, the settings dialog when it closes).
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"
#include "src/App/Sound/AudioSourcePool.h"
#include "src/App/Sound/Config/BgmConfig.h"
#include "src/App/Sound/Config/SeConfig.h"
#include "src/App/Sound/SE.h"
#include "src/App/Sound/SoundBgm.h"
#include "src/App/Sound/SoundSe.h"
#include "src/App/Sound/SoundVoice.h"

#include <memory>
#include <string_view>

namespace Engine {
class AudioClip;
} // namespace Engine

namespace Sound {

class SoundManager final : public SingletonBehaviour<SoundManager> {
public:
    static constexpr std::string_view ClassName = "Sound.SoundManager";
    // The object template that places the manager with its configuration.
    static constexpr std::string_view TemplatePath = "Prefabs/Sound/SoundManager";
    // The voice of the settings dialog's voice-volume preview.
    static constexpr const char* CheckVoiceFileName = "10001001";

    Config::BgmConfig bgmConfig;
    Config::SeConfig seConfig;

    // Registers the object template (the manager with the values above); a
    // second call does nothing.
    static void RegisterTemplate();

    // The players; null until the manager has woken.
    Sound::SoundBgm* SoundBgm() const noexcept { return m_SoundBgm.get(); }
    Sound::SoundSe* SoundSe() const noexcept { return m_SoundSe.get(); }
    Sound::SoundVoice* SoundVoice() const noexcept { return m_SoundVoice.get(); }

    // Plays the effect once.
    void PlaySe(SE se);
    // YesOk once: the effect-volume preview.
    void PlayCheckSe();
    // The voice "10001001": the voice-volume preview.
    void PlayCheckVoice();
    void SetupBgmVolume(float volume);
    void SetupSeVolume(float volume);
    void SetupVoiceVolume(float volume);
    // The three setters with the volumes stored in the local user data.
    void SetupSoundVolume();
    // Destroys the voice and effect sources (what they play stops); the music
    // plays on. Run at every scene change.
    void ClearPoolAudioClip();

    // The clip at `path` among the built-in resources, else the asset named by
    // the path's last part in the bundle on the device named by the path in
    // lower case; null when neither has it. A built-in resource of another kind
    // at that path throws Engine::InvalidCastException.
    static std::shared_ptr<Engine::AudioClip> LoadAudioClip(std::string_view path);

protected:
    void Awake() override;

private:
    std::unique_ptr<AudioSourcePool> m_BgmPool;
    std::unique_ptr<AudioSourcePool> m_SePool;
    std::unique_ptr<AudioSourcePool> m_VoicePool;
    std::unique_ptr<Sound::SoundBgm> m_SoundBgm;
    std::unique_ptr<Sound::SoundSe> m_SoundSe;
    std::unique_ptr<Sound::SoundVoice> m_SoundVoice;
};

} // namespace Sound
