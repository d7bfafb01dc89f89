/*
 * Builds one pool and one player per kind of sound when the manager wakes, then passes calls on to
 * the players. Volumes travel through the local user data: a setter stores the value and the
 * player reads it back from there. LoadAudioClip is the shared way to a clip for all three
 * players, first from the built-in resources and then from a bundle.
 */
#include "src/App/Sound/SoundManager.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/BundleNames.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"

#include <array>
#include <limits>
#include <string>

namespace Sound {

namespace {

// The kinds a built-in resource other than a sound may be stored as.
constexpr std::array<std::string_view, 11> kOtherResourceExtensions = {
    ".txt", ".bytes", ".json", ".csv", ".xml", ".yaml", ".html", ".htm", ".fnt", ".png", ".jpg"};

} // namespace

void SoundManager::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto manager = root->AddComponent<SoundManager>();
        // Awake sizes the pools and sets up the fade from these values, so they must be in place
        // before it runs.
        manager->bgmConfig.maxPoolCount = 2;
        manager->bgmConfig.fadeOudDuration = 0.3f;
        manager->bgmConfig.fadeOutTimeSpan = 0.1f;
        manager->seConfig.maxPoolCount = 8;
    });
}

void SoundManager::Awake() {
    // An instance that is not kept builds no players; the null checks in the methods below make
    // its calls do nothing.
    if (!KeepOnlyInstance()) return;
    const auto host = gameObject();
    // Each pool is made before the player that holds a reference to it. The header declares the
    // pools first, so the players are also destroyed before them.
    m_BgmPool = std::make_unique<AudioSourcePool>(host, bgmConfig.maxPoolCount);
    m_SoundBgm = std::make_unique<Sound::SoundBgm>(*m_BgmPool, bgmConfig.fadeOudDuration, bgmConfig.fadeOutTimeSpan);
    m_SePool = std::make_unique<AudioSourcePool>(host, seConfig.maxPoolCount);
    m_SoundSe = std::make_unique<Sound::SoundSe>(*m_SePool);
    m_VoicePool = std::make_unique<AudioSourcePool>(host, std::numeric_limits<int>::max());
    m_SoundVoice = std::make_unique<Sound::SoundVoice>(*m_VoicePool);
    // A new pool has volume 0, so without this effects would stay silent until someone changed the
    // setting.
    SetupSoundVolume();
}

void SoundManager::PlaySe(SE se) {
    if (m_SoundSe) m_SoundSe->PlaySe(se, false);
}

void SoundManager::PlayCheckSe() { PlaySe(SE::YesOk); }

void SoundManager::PlayCheckVoice() {
    if (m_SoundVoice) m_SoundVoice->PlayVoice(VoiceFile(CheckVoiceFileName));
}

void SoundManager::SetupBgmVolume(float volume) {
    // Stored before the player is told, since UpdateVolume takes no value and reads this field;
    // the two setters below keep the same order.
    GlobalData::Get().localUserData.sound_bgm_val = volume;
    if (m_SoundBgm) m_SoundBgm->UpdateVolume();
}

void SoundManager::SetupSeVolume(float volume) {
    GlobalData::Get().localUserData.sound_se_val = volume;
    if (m_SoundSe) m_SoundSe->UpdateVolume();
}

void SoundManager::SetupVoiceVolume(float volume) {
    GlobalData::Get().localUserData.sound_voice_val = volume;
    if (m_SoundVoice) m_SoundVoice->UpdateVolume();
}

void SoundManager::SetupSoundVolume() {
    const auto& data = GlobalData::Get().localUserData;
    // Copied first: each setter writes the field it is given.
    const float bgm = data.sound_bgm_val;
    const float se = data.sound_se_val;
    const float voice = data.sound_voice_val;
    SetupBgmVolume(bgm);
    SetupSeVolume(se);
    SetupVoiceVolume(voice);
}

// Only the sources go. The players keep their loaded clips, so the next play needs a new source
// but no new load.
void SoundManager::ClearPoolAudioClip() {
    if (m_SoundVoice) m_SoundVoice->RemoveAllAudioSource();
    if (m_SoundSe) m_SoundSe->RemoveAllAudioSource();
}

std::shared_ptr<Engine::AudioClip> SoundManager::LoadAudioClip(std::string_view path) {
    if (auto clip = Engine::AudioClip::LoadResource(path)) return clip;
    // Something other than a clip at this path is an error in the caller's path, so it throws and
    // does not fall through to the bundles.
    if (Engine::Templates::IsRegistered(path) || Engine::Resources::LoadBytes(path, kOtherResourceExtensions)) {
        throw Engine::InvalidCastException("The built-in resource \"" + std::string(path) + "\" is not an AudioClip.");
    }
    const std::string bundleName = BundleNames::ToLower(path);
    const auto bundle = AssetManager::GetAssetBundleTemporary(bundleName, false);
    if (!bundle) return nullptr;
    const auto slash = bundleName.rfind('/');
    // "Sounds/SE/SE_2" gives the bundle "sounds/se/se_2" and the asset "se_2"; a path without a
    // slash serves as both names. The view points into bundleName, which must outlive the call
    // below.
    const std::string_view assetName =
        slash == std::string::npos ? std::string_view(bundleName) : std::string_view(bundleName).substr(slash + 1);
    return Engine::AudioClip::LoadFromBundle(*bundle, assetName);
}

} // namespace Sound
