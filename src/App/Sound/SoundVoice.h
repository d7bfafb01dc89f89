#pragma once
// The voice player.
//
// A voice is looked up among the built-in resources, then in its bundle on the
// device ("sounds/voices/<name>"); a voice found in neither is downloaded as
// that bundle on demand and played when it has arrived. The same voice never
// overlaps itself; different voices may play together, each at the stored
// voice volume. A bundle that arrives without the clip is fetched once more;
// when the clip is still missing the voice gives up with the download warning
// and the failure action, so a broken bundle is never fetched in a loop.
//
// Unit voices: a unit's battle voice of one pattern (battle-voice master), and
// one of its home voices at random (home-voice master); ids above 20,000,000
// are enemies and skip the owner and unit-master checks of battle voices.
//
// Main thread only.

#include "src/App/Sound/VoiceFile.h"
#include "src/Data/MasterModel/Unit/BattleVoice.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Engine {
class AudioClip;
} // namespace Engine

namespace Sound {

class AudioSourcePool;

class SoundVoice {
public:
    static constexpr const char* MissingVoiceWarning = "Voiceが存在しません FileName:{0}";
    static constexpr const char* NotOwnedWarning = "ユニットを所持していません[";
    static constexpr const char* NoUnitMasterWarning = "ユニットマスタに設定されていません[";
    static constexpr const char* NoVoiceMasterWarning = "ボイスマスタに設定されていません[";
    static constexpr const char* NoFileWarning = "ファイルが設定されていません[";
    // Unit ids above this one are enemies.
    static constexpr int EnemyIdThreshold = 20000000;
    static constexpr int EmptyUnitId = 0;

    using Action = std::function<void()>;

    explicit SoundVoice(AudioSourcePool& pool);
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    void PlayVoice(const VoiceFile& voiceFile);
    void PlayBattleVoice(int unitId, BattleVoice pattern);
    void PlayHomeVoice(int unitId);
    // The file name in the pattern's column of the unit's battle-voice row; none
    // when the unit has no row or the column is empty.
    static std::optional<std::string> GetBattleVoiceFileName(int unitId, BattleVoice pattern);
    // Makes the voice loadable (downloading its bundle when needed), then calls
    // downloadedAction; a failure calls failedAction and logs a warning.
    void Download(const VoiceFile& voiceFile, Action downloadedAction, Action failedAction);
    void DownloadAndPlayVoice(const VoiceFile& voiceFile);
    void DownloadBattleVoice(int iUnitId, BattleVoice iPattern, Action downloadedAction, Action failedAction);
    void Stop(const std::string& clipName);
    void StopAll();
    // Sets the pool's volume to the stored voice volume.
    void UpdateVolume();
    void RemoveAllAudioSource();

private:
    // `mayDownload` false: a voice still missing after its download plays nothing.
    void PlayVoice(const VoiceFile& voiceFile, bool mayDownload);
    // One download of the voice's bundle; `retries` more when it arrives without the clip.
    void FetchBundle(const VoiceFile& voiceFile, int retries, Action downloadedAction, Action failedAction);

    std::unordered_map<std::string, std::shared_ptr<Engine::AudioClip>> audioClipDictionary;
    AudioSourcePool& audioSourcePool;
    // Cleared when the player goes, so that a download that ends later leaves it alone.
    std::shared_ptr<SoundVoice*> m_alive;
};

} // namespace Sound
