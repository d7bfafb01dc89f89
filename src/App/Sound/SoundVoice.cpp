/*
 * Turns a voice request into a playing audio source, fetching the voice's bundle first when its
 * clip cannot be loaded. Battle and home requests pick a file name from the master tables and end
 * in the private PlayVoice, which takes the clip from the player's dictionary or from
 * SoundManager::LoadAudioClip. When both fail, the request goes through Download and FetchBundle
 * and returns to PlayVoice with downloading turned off. Download callbacks reach the player only
 * through m_alive, since they can run after it is gone.
 */
#include "src/App/Sound/SoundVoice.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/AudioSourcePool.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/MasterModel/Unit/VoiceTables.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

#include <utility>

namespace Sound {

namespace {

using Quarn::Domain::MasterModel::UnitHomeVoiceSettings;
using Quarn::Domain::MasterModel::Units;
using Quarn::Domain::MasterModel::VoiceBattleSettings;

// Closes the bracket that the warning texts leave open: id 0 ends the line with "[0]".
void Warn(const char* text, int unitId) { Engine::Log::Warning(text + std::to_string(unitId) + "]"); }

// The file name in the pattern's column of the unit's battle-voice row; null
// when the unit has no row or the column is empty. The rows are read in place:
// a voice request asks on every hit, and a share of the row would only be let
// go again.
const std::string* BattleVoiceFileName(int unitId, BattleVoice pattern) {
    const auto* row = VoiceBattleSettings::GetInstance().Row(unitId);
    if (!row) return nullptr;
    const std::string& name = row->GetByType(pattern);
    return name.empty() ? nullptr : &name;
}

} // namespace

SoundVoice::SoundVoice(AudioSourcePool& pool) : audioSourcePool(pool), m_alive(std::make_shared<SoundVoice*>(this)) {}

// A callback that has already locked m_alive keeps the pointer's holder alive, so the pointer
// inside is nulled too; callbacks test both.
SoundVoice::~SoundVoice() { *m_alive = nullptr; }

void SoundVoice::PlayVoice(const VoiceFile& voiceFile) { PlayVoice(voiceFile, true); }

void SoundVoice::PlayVoice(const VoiceFile& voiceFile, bool mayDownload) {
    if (voiceFile.FileName.empty()) return;
    const std::string path = voiceFile.Path();
    auto found = audioClipDictionary.find(path);
    if (found == audioClipDictionary.end()) {
        auto clip = SoundManager::LoadAudioClip(path);
        if (!clip) {
            // The call made after a download passes false and stops here, which keeps PlayVoice
            // and Download from calling each other without end.
            if (mayDownload) DownloadAndPlayVoice(voiceFile);
            return;
        }
        // Only clips that were found are stored, so a voice missing now is looked up again at the
        // next request.
        found = audioClipDictionary.emplace(path, std::move(clip)).first;
    }
    const auto& clip = found->second;
    // A voice already playing runs on and the new request is dropped; it is not restarted.
    if (audioSourcePool.IsPlaying(clip->name())) return;
    const auto source = audioSourcePool.Get();
    if (!source) return;
    source->SetVolume(GlobalData::Get().localUserData.sound_voice_val);
    source->SetClip(clip);
    source->Play();
}

void SoundVoice::PlayBattleVoice(int unitId, BattleVoice pattern) {
    // 20,000,000 itself is still checked as a unit; 20,000,001 goes straight to the voice row.
    if (unitId <= EnemyIdThreshold) {
        if (unitId <= EmptyUnitId) {
            Warn(NotOwnedWarning, unitId);
            return;
        }
        if (!Units::GetInstance().Row(unitId)) {
            Warn(NoUnitMasterWarning, unitId);
            return;
        }
    }
    const std::string* fileName = BattleVoiceFileName(unitId, pattern);
    // A missing row or empty column is silent here, unlike the checks above.
    if (!fileName) return;
    PlayVoice(VoiceFile(*fileName));
}

void SoundVoice::PlayHomeVoice(int unitId) {
    if (unitId <= EmptyUnitId) {
        Warn(NotOwnedWarning, unitId);
        return;
    }
    // Home voices make no exception for enemy ids: each id needs its unit data.
    if (!Units::GetInstance().GetData(unitId)) {
        Warn(NoUnitMasterWarning, unitId);
        return;
    }
    const auto row = UnitHomeVoiceSettings::GetInstance().GetUnitVoice(unitId);
    if (!row) {
        Warn(NoVoiceMasterWarning, unitId);
        return;
    }
    const auto pick = row->GetRandom();
    if (!pick || pick->empty()) {
        Warn(NoFileWarning, unitId);
        return;
    }
    DownloadAndPlayVoice(VoiceFile(*pick));
}

std::optional<std::string> SoundVoice::GetBattleVoiceFileName(int unitId, BattleVoice pattern) {
    const std::string* name = BattleVoiceFileName(unitId, pattern);
    if (!name) return std::nullopt;
    return *name;
}

void SoundVoice::Download(const VoiceFile& voiceFile, Action downloadedAction, Action failedAction) {
    // The clip is loaded only to see that it exists. In that case downloadedAction runs before
    // Download returns.
    if (SoundManager::LoadAudioClip(voiceFile.Path())) {
        if (downloadedAction) downloadedAction();
        return;
    }
    FetchBundle(voiceFile, 1, std::move(downloadedAction), std::move(failedAction));
}

void SoundVoice::FetchBundle(const VoiceFile& voiceFile, int retries, Action downloadedAction, Action failedAction) {
    const std::string path = voiceFile.Path();
    auto fail = [path](const Action& failed) {
        if (failed) failed();
        Engine::Log::WarningFormat(MissingVoiceWarning, path);
    };
    const auto manager = AssetManager::instance();
    if (!manager) {
        fail(failedAction);
        return;
    }
    std::weak_ptr<SoundVoice*> alive = m_alive;
    manager->AsyncLoadBundle(path, [alive, voiceFile, retries, fail, downloaded = std::move(downloadedAction),
                                    failed = std::move(failedAction)](bool succeeded) mutable {
        // A failed load is not retried; only a bundle that arrives without its clip is.
        if (!succeeded) {
            fail(failed);
            return;
        }
        // The bundle arrived; its clip may still be missing (a broken or
        // mislabelled bundle): fetch once more, then give up.
        if (!SoundManager::LoadAudioClip(voiceFile.Path())) {
            const auto player = alive.lock();
            // Starting from 1, the first arrival without the clip fetches again with 0, and the
            // second fails. Without a living player there is no retry, but the failure action
            // still runs.
            if (retries > 0 && player && *player) {
                (*player)->FetchBundle(voiceFile, retries - 1, std::move(downloaded), std::move(failed));
            } else {
                fail(failed);
            }
            return;
        }
        // Runs even when the player is gone, so an action that uses the player must check for
        // itself, as DownloadAndPlayVoice does.
        if (downloaded) downloaded();
    });
}

void SoundVoice::DownloadAndPlayVoice(const VoiceFile& voiceFile) {
    std::weak_ptr<SoundVoice*> alive = m_alive;
    Download(voiceFile,
             [alive, voiceFile] {
                 const auto player = alive.lock();
                 if (player && *player) (*player)->PlayVoice(voiceFile, false);
             },
             {});
}

void SoundVoice::DownloadBattleVoice(int iUnitId, BattleVoice iPattern, Action downloadedAction, Action failedAction) {
    Download(VoiceFile(GetBattleVoiceFileName(iUnitId, iPattern).value_or(std::string())), std::move(downloadedAction),
             std::move(failedAction));
}

void SoundVoice::Stop(const std::string& clipName) { audioSourcePool.Stop(clipName); }

void SoundVoice::StopAll() { audioSourcePool.StopAll(); }

void SoundVoice::UpdateVolume() { audioSourcePool.SetVolume(GlobalData::Get().localUserData.sound_voice_val); }

// Only the sources go; the loaded clips stay in the dictionary for the next PlayVoice.
void SoundVoice::RemoveAllAudioSource() { audioSourcePool.Clear(); }

} // namespace Sound
