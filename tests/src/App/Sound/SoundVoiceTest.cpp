// The voice player: built-in voices, unit voices from the master tables, and
// voices downloaded from the loopback content server as bundles.

#include "tests/src/App/Sound/SoundFixture.h"

#include "src/App/Sound/VoiceFile.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/MasterModel/Unit/VoiceTables.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using namespace Quarn::Domain::MasterModel;
using Sound::BattleVoice;
using Sound::VoiceFile;
using SoundTests::SoundFixture;

constexpr float kVoiceLevel = 1.0f / 8.0f;
constexpr float kEnemyLevel = 1.0f / 16.0f;
constexpr float kHomeLevel = 1.0f / 32.0f;

// Runs the voice player against small master tables and half-second voices. Tests that need
// downloads call ServeVoices first, then pump frames until a callback, a log entry or a sound
// shows the result.
class SoundVoiceTest : public SoundFixture {
protected:
    void SetUp() override {
        // Units 1001, 1003 and 1004 exist and 1009 does not. Unit 1004 is left out of both voice
        // tables, which gives the cases with a unit but no voice row.
        ASSERT_TRUE(Units::GetInstance().LoadLocalData(
            R"([{"Id":1,"UnitId":1001,"Name":"a"},{"Id":3,"UnitId":1003,"Name":"c"},{"Id":4,"UnitId":1004,"Name":"d"}])"));
        // 20000001 has a voice here but no row in Units, so hearing it proves that enemies skip
        // the unit check. The empty attack name of 1001 stands for a pattern without a voice.
        ASSERT_TRUE(VoiceBattleSettings::GetInstance().LoadLocalData(
            R"([{"Id":1,"UnitId":1001,"SpawnFileName":"v1001_01","AttackFileName":""},)"
            R"({"Id":2,"UnitId":20000001,"SpawnFileName":"e0001_01"}])"));
        ASSERT_TRUE(UnitHomeVoiceSettings::GetInstance().LoadLocalData(
            R"([{"Id":1,"UnitId":1001,"FileName1":"v1001_h1","FileName2":"","FileName3":""},)"
            R"({"Id":3,"UnitId":1003,"FileName1":"","FileName2":"","FileName3":""}])"));
        // 24,000 samples are 30 frames of 800, so waiting 40 frames is enough for a voice to end.
        WriteSound("Sounds/Voices/v1001_01", kVoiceLevel, 24000);
        WriteSound("Sounds/Voices/e0001_01", kEnemyLevel, 24000);
        WriteSound("Sounds/Voices/v1001_h1", kHomeLevel, 24000);
        manager = PlaceManager();
        voice = manager->SoundVoice();
        ASSERT_NE(voice, nullptr);
    }
    // The tables are singletons that outlive the fixture, so their rows would otherwise leak into
    // later tests.
    void TearDown() override {
        Units::GetInstance().DeleteData();
        VoiceBattleSettings::GetInstance().DeleteData();
        UnitHomeVoiceSettings::GetInstance().DeleteData();
    }

    // Counts every audio source on the manager's object. That equals the voice sources here
    // because these tests start no music or effects.
    std::size_t VoiceSources() const { return manager->gameObject()->GetComponents<Engine::AudioSource>().size(); }
    // Counts since the last log.Clear(), so a test clears the log before the step it wants to
    // measure.
    std::size_t WarningCount() const { return log.Count(Engine::LogType::Warning); }

    // Publishes the voice bundles and readies an asset manager whose checksum
    // list names them.
    Engine::Handle<AssetManager> ServeVoices(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            const auto bytes = SoundTests::FixtureBytes("voices/" + name + "/" + name + ".ogg");
            // Catches a missing fixture here, where the name is known, instead of as a download
            // that never yields a clip.
            EXPECT_FALSE(bytes.empty()) << name;
            content.AddBundle("sounds/voices/" + name, {{name + ".ogg", std::string(bytes.begin(), bytes.end())}});
        }
        content.Publish();
        auto assets = ReadyAssetManager();
        BundleCrcMap crcs;
        // The list holds just these names, so a voice outside them is unknown to the asset manager
        // even if the server has it. The keys are lower case, unlike the "Sounds/Voices/" resource
        // path.
        for (const auto& name : names) crcs.Set("sounds/voices/" + name, content.Crc("sounds/voices/" + name));
        EXPECT_TRUE(AssetManager::CreateCRCList(crcs, false));
        assets->ReloadCRCList();
        return assets;
    }
    // Whether anything has been heard; reads only what was mixed since the last call.
    bool Heard() {
        // The position does not move past a sample that was heard, so after the first true later
        // calls return true as well. The first call scans the recording from its start.
        for (; m_scanned < recording.frames(); ++m_scanned) {
            if (recording.Left(m_scanned) != 0.0f) return true;
        }
        return false;
    }

    Engine::Handle<Sound::SoundManager> manager;
    // Obtained from the manager in SetUp and not owned here.
    Sound::SoundVoice* voice = nullptr;

private:
    std::size_t m_scanned = 0;
};

// Equality goes by name and not by object, and a null pointer is unequal. An empty name still
// gives a path, the bare folder.
TEST(VoiceFileTest, ANameItsPathAndItsEquality) {
    const VoiceFile a("10001001");
    EXPECT_EQ(a.Path(), "Sounds/Voices/10001001");
    EXPECT_EQ(VoiceFile("").Path(), "Sounds/Voices/");
    EXPECT_EQ(a.ToString(), "10001001");
    const VoiceFile same("10001001");
    const VoiceFile other("10002001");
    EXPECT_TRUE(a.Equals(&same));
    EXPECT_FALSE(a.Equals(&other));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
}

TEST_F(SoundVoiceTest, AVoiceAskedTwiceWhilePlayingPlaysOnceAndDifferentVoicesPlayTogether) {
    voice->PlayVoice(VoiceFile("v1001_01"));
    Frames(1);
    voice->PlayVoice(VoiceFile("v1001_01"));
    Frames(1);
    // Two layered copies would read 0.25 instead of 0.125, and would need a second source.
    EXPECT_TRUE(LastFramesAt(kVoiceLevel));
    EXPECT_EQ(VoiceSources(), 1u);
    voice->PlayVoice(VoiceFile("e0001_01"));
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kVoiceLevel + kEnemyLevel));
    // An empty name plays nothing and asks for no download.
    log.Clear();
    voice->PlayVoice(VoiceFile(""));
    EXPECT_TRUE(log.Entries().empty());
    // A voice starts at the stored voice volume.
    Frames(60);
    manager->SetupVoiceVolume(0.5f);
    voice->PlayVoice(VoiceFile("v1001_01"));
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kVoiceLevel * 0.5f));
    // Stop takes the bare clip name, without the folder.
    voice->Stop("v1001_01");
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f));
}

TEST_F(SoundVoiceTest, UnitVoicesCheckTheUnitAndWarnWithTheirExactTexts) {
    struct Case {
        const char* what;
        bool home;
        int unitId;
        const char* warning; // none: no warning at all
        float level;         // what is heard
    };
    // The cases share one manager and run in order. A unit without a voice row is silent in battle
    // but warns at home, and a row whose names are all empty has a warning of its own.
    const Case cases[] = {
        {"battle, empty unit", false, 0, "ユニットを所持していません[0]", 0.0f},
        {"battle, no unit row", false, 1009, "ユニットマスタに設定されていません[1009]", 0.0f},
        {"battle, enemy: no checks", false, 20000001, nullptr, kEnemyLevel},
        {"battle, owned unit", false, 1001, nullptr, kVoiceLevel},
        {"battle, no voice row", false, 1004, nullptr, 0.0f},
        {"home, empty unit", true, -5, "ユニットを所持していません[-5]", 0.0f},
        {"home, no unit row", true, 1009, "ユニットマスタに設定されていません[1009]", 0.0f},
        {"home, no voice row", true, 1004, "ボイスマスタに設定されていません[1004]", 0.0f},
        {"home, row without files", true, 1003, "ファイルが設定されていません[1003]", 0.0f},
        {"home, one file", true, 1001, nullptr, kHomeLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        if (c.home) {
            voice->PlayHomeVoice(c.unitId);
        } else {
            voice->PlayBattleVoice(c.unitId, BattleVoice::Spawn);
        }
        Frames(1);
        EXPECT_TRUE(LastFramesAt(c.level));
        if (c.warning == nullptr) {
            EXPECT_EQ(WarningCount(), 0u);
        } else {
            ASSERT_EQ(WarningCount(), 1u);
            // The log was cleared for this case, so the warning must also be the first entry of
            // any type.
            EXPECT_EQ(log.Entries().at(0).message, c.warning);
        }
        // Lets the voice end, 32,000 samples against 24,000, so that it does not add to the level
        // of the next case.
        Frames(40);
    }
    // A pattern the unit has no voice for plays nothing.
    log.Clear();
    // Unit 1001 has a row, but its attack name is empty.
    voice->PlayBattleVoice(1001, BattleVoice::Attack);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f));
    EXPECT_EQ(WarningCount(), 0u);
    EXPECT_EQ(Sound::SoundVoice::GetBattleVoiceFileName(1001, BattleVoice::Spawn), "v1001_01");
    // An empty file name and a missing row both come back as no value, so callers need a single
    // check.
    EXPECT_FALSE(Sound::SoundVoice::GetBattleVoiceFileName(1001, BattleVoice::Attack));
    EXPECT_FALSE(Sound::SoundVoice::GetBattleVoiceFileName(1004, BattleVoice::Spawn));
}

TEST_F(SoundVoiceTest, AVoiceFoundNowhereIsDownloadedFromTheContentServerAndThenHeard) {
    ServeVoices({"10001001"});
    manager->PlayCheckVoice();
    EXPECT_FALSE(Heard());
    // Pumping in steps of kFrame mixes sound while the download proceeds, so the wait ends on the
    // first audible sample.
    PumpUntil([&] { return Heard(); }, "the downloaded voice", kFrame);
    EXPECT_EQ(content.BundleRequests("sounds/voices/10001001"), 1);
    EXPECT_EQ(VoiceSources(), 1u);
    // Now on the device, it plays at once and is not fetched again.
    PumpUntil([&] { return !manager->gameObject()->GetComponent<Engine::AudioSource>()->isPlaying(); }, "its end",
              kFrame);
    manager->PlayCheckVoice();
    // No frame is pumped between the call and this check, so the clip must have been found on the
    // device without waiting.
    EXPECT_TRUE(manager->gameObject()->GetComponent<Engine::AudioSource>()->isPlaying());
    EXPECT_EQ(content.BundleRequests("sounds/voices/10001001"), 1);
}

TEST_F(SoundVoiceTest, DownloadCallsTheActionsAndWarnsOnFailure) {
    ServeVoices({"10001001", "10002001"});
    // The bundle stays in the checksum list, so the download is really attempted and fails at the
    // server. That is why this failure has to be pumped for.
    content.FailAlways("sounds/voices/10002001", BundleTests::Fault::Http500);
    int downloaded = 0;
    int failed = 0;
    voice->Download(
        VoiceFile("10002001"), [&] { ++downloaded; }, [&] { ++failed; });
    PumpUntil([&] { return failed > 0; }, "the failure", kFrame);
    EXPECT_EQ(downloaded, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Voiceが存在しません FileName:Sounds/Voices/10002001"));

    // A voice the bundle list does not name fails at once.
    failed = 0;
    voice->Download(
        VoiceFile("99999999"), [&] { ++downloaded; }, [&] { ++failed; });
    // Checked without pumping: the failure action has to run before Download returns.
    EXPECT_EQ(failed, 1);

    // A built-in voice is ready at once.
    voice->Download(
        VoiceFile("v1001_01"), [&] { ++downloaded; }, [&] { ++failed; });
    // The success action also runs inside the call when no download is needed.
    EXPECT_EQ(downloaded, 1);

    // A downloaded one, then the battle voice fetch of a unit without a row.
    voice->Download(
        VoiceFile("10001001"), [&] { ++downloaded; }, [&] { ++failed; });
    // The count includes the built-in voice above, so 2 means that this download has finished.
    PumpUntil([&] { return downloaded == 2; }, "the download", kFrame);
    failed = 0;
    voice->DownloadBattleVoice(
        1004, BattleVoice::Spawn, [&] { ++downloaded; }, [&] { ++failed; });
    // Unit 1004 has no battle voice row, so there is no file to fetch and the failure action runs
    // at once.
    EXPECT_EQ(failed, 1);
}

TEST_F(SoundVoiceTest, ABundleThatArrivesWithoutTheClipIsFetchedOnceMoreThenGivenUp) {
    const auto bytes = SoundTests::FixtureBytes("voices/10003001/10003001.ogg");
    // The bundle has the expected name but its only file does not, so the download succeeds and
    // the clip lookup still fails.
    content.AddBundle("sounds/voices/10003001", {{"someone_else.ogg", std::string(bytes.begin(), bytes.end())}});
    // Called without names to publish the bundle added above and ready the asset manager. Passing
    // the name would add the bundle with the right file; its checksum is therefore listed by hand
    // below.
    ServeVoices({});
    BundleCrcMap crcs;
    crcs.Set("sounds/voices/10003001", content.Crc("sounds/voices/10003001"));
    ASSERT_TRUE(AssetManager::CreateCRCList(crcs, false));
    AssetManager::instance()->ReloadCRCList();

    int failed = 0;
    int downloaded = 0;
    log.Clear();
    voice->Download(
        VoiceFile("10003001"), [&] { ++downloaded; }, [&] { ++failed; });
    PumpUntil([&] { return failed > 0; }, "giving up", kFrame);
    // Further frames after the failure would reveal a third request or a second call of the
    // action.
    Frames(30);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(downloaded, 0);
    // The first fetch plus one retry.
    EXPECT_EQ(content.BundleRequests("sounds/voices/10003001"), 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Voiceが存在しません FileName:Sounds/Voices/10003001"));

    // Played, it downloads, gives up the same way and stays silent.
    log.Clear();
    voice->PlayVoice(VoiceFile("10003001"));
    // The log was cleared before the play, so this waits for a new warning and not the one from
    // the first half.
    PumpUntil([&] { return log.Contains(Engine::LogType::Warning, "Voiceが存在しません"); }, "giving up again", kFrame);
    Frames(30);
    // The count runs on from the 2 above: the play makes its own fetch and retry, so the earlier
    // failure does not block a new attempt.
    EXPECT_EQ(content.BundleRequests("sounds/voices/10003001"), 4);
    // The first call to Heard in this test, so it covers everything mixed since the start.
    EXPECT_FALSE(Heard());
}

TEST_F(SoundVoiceTest, TheSampleVoiceBundlesHoldTheTwelveTitleCalls) {
    const std::vector<std::string> calls = {"10001001", "10002001", "10003001", "10004001", "10007001", "10019001",
                                            "10031001", "10034001", "10035048", "10036084", "10039001", "10040001"};
    ServeVoices(calls);
    std::unordered_set<std::string> ready;
    // All twelve are requested before any pumping, so the downloads do not wait for one another to
    // be asked for.
    for (const auto& name : calls) {
        // The names go into a set, so a callback that ran twice could not hide a missing voice.
        // The failure action is empty: a failed voice shows up as a wait that is never satisfied.
        voice->Download(
            VoiceFile(name), [&ready, name] { ready.insert(name); }, [] {});
    }
    PumpUntil([&] { return ready.size() == calls.size(); }, "the twelve bundles", kFrame);
    for (const auto& name : calls) {
        // Once downloaded, a bundled voice loads through the same path as a built-in one, and the
        // clip carries the bare name without the folder.
        const auto clip = Sound::SoundManager::LoadAudioClip("Sounds/Voices/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.3f);
        EXPECT_LT(clip->length(), 2.0f);
    }
}

} // namespace
