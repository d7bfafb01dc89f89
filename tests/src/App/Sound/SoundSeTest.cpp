// The effect player and the pools, checked on what the mixer played.

#include "tests/src/App/Sound/SoundFixture.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/AudioSourcePool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

using Sound::SE;
using SoundTests::SoundFixture;

class SoundSeTest : public SoundFixture {
protected:
    void SetUp() override {
        manager = PlaceManager();
        se = manager->SoundSe();
        ASSERT_NE(se, nullptr);
    }
    std::size_t SourceCount() const { return manager->gameObject()->GetComponents<Engine::AudioSource>().size(); }

    Engine::Handle<Sound::SoundManager> manager;
    Sound::SoundSe* se = nullptr;
};

TEST_F(SoundSeTest, EveryEffectHasItsPath) {
    struct Case {
        SE se;
        const char* path;
    };
    for (const Case& c : {Case{SE::Tap, "Sounds/SE/SE_2"},
                          Case{SE::YesOk, "Sounds/SE/SE_3"},
                          Case{SE::OpenModal, "Sounds/SE/SE_4"},
                          Case{SE::BattleShotAttack, "Sounds/SE/SE_9"},
                          Case{SE::BattleAttack1, "Sounds/SE/SE_10"},
                          Case{SE::BattleAttack2, "Sounds/SE/SE_17"},
                          Case{SE::BattleAttack3, "Sounds/SE/SE_18"},
                          Case{SE::BattleCritical, "Sounds/SE/SE_16"},
                          Case{SE::BattleMove1, "Sounds/SE/SE_20"},
                          Case{SE::BattleMove2, "Sounds/SE/SE_21"},
                          Case{SE::BattleMove3, "Sounds/SE/SE_22"},
                          Case{SE::BattleReinforce, "Sounds/SE/SE_19"},
                          Case{SE::Skill, "Sounds/SE/SE_8"},
                          Case{SE::BattleAwakened, "Sounds/SE/SE_12"},
                          Case{SE::BattleBossSpawn, "Sounds/SE/SE_7"},
                          Case{SE::Gacha1, "Sounds/SE/SE_5"},
                          Case{SE::Gacha2, "Sounds/SE/SE_12"},
                          Case{SE::TapNo, "Sounds/SE/SE_1"},
                          Case{SE::Silhouette, "Sounds/SE/SE_15"},
                          Case{SE::BattleWin, "Sounds/BGM/BGM_jingle_2"},
                          Case{SE::BattleLose, "Sounds/BGM/BGM_jingle_1"},
                          Case{SE::GachaGet, "Sounds/SE/SE_13"},
                          Case{SE::AllClear, "Sounds/SE/SE_11"}}) {
        EXPECT_EQ(Sound::SoundSe::Path(c.se), c.path) << static_cast<int>(c.se);
    }
    EXPECT_EQ(Sound::SoundSe::Path(static_cast<SE>(23)), "");
}

TEST_F(SoundSeTest, AnEffectStillSoundingRestartsInsteadOfLayering) {
    manager->PlaySe(SE::Tap);
    Frames(3);
    EXPECT_TRUE(LastFramesAt(kTapLevel));
    const std::size_t restart = recording.frames();
    manager->PlaySe(SE::Tap);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel)); // one Tap, not two
    EXPECT_EQ(SourceCount(), 2u);         // the next free source took it
    Frames(20);
    // It lasts its whole length from the restart.
    EXPECT_EQ(recording.Left(restart + kSeFrames - 1), kTapLevel);
    EXPECT_EQ(recording.Left(restart + kSeFrames), 0.0f);
}

TEST_F(SoundSeTest, Gacha2AndBattleAwakenedCutEachOtherOff) {
    for (const auto& [first, second] :
         {std::pair{SE::BattleAwakened, SE::Gacha2}, std::pair{SE::Gacha2, SE::BattleAwakened}}) {
        SCOPED_TRACE(static_cast<int>(first));
        manager->PlaySe(first);
        Frames(2);
        manager->PlaySe(second);
        Frames(1);
        EXPECT_TRUE(LastFramesAt(kAwakenedLevel));
        // Another effect layers with it.
        manager->PlaySe(SE::Tap);
        Frames(1);
        EXPECT_TRUE(LastFramesAt(kAwakenedLevel + kTapLevel));
        Frames(30);
    }
}

TEST_F(SoundSeTest, WithEverySourceBusyAndThePoolFullAFurtherEffectIsSilentAndLogsNothing) {
    const SE eight[] = {SE::YesOk,         SE::OpenModal,     SE::BattleShotAttack, SE::BattleAttack1,
                        SE::BattleAttack2, SE::BattleAttack3, SE::BattleCritical,   SE::BattleMove1};
    for (const SE effect : eight) manager->PlaySe(effect);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(8 * kOtherSeLevel));
    EXPECT_EQ(SourceCount(), 8u);
    log.Clear();
    manager->PlaySe(SE::Tap);
    manager->PlaySe(SE::YesOk); // not even one that plays restarts
    Frames(1);
    EXPECT_TRUE(LastFramesAt(8 * kOtherSeLevel));
    EXPECT_EQ(SourceCount(), 8u);
    EXPECT_TRUE(log.Entries().empty());
    // Once they have ended the sources are reused.
    Frames(20);
    manager->PlaySe(SE::Tap);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel));
    EXPECT_EQ(SourceCount(), 8u);
}

TEST_F(SoundSeTest, AnSeVolumeChangeReachesSoundsStillPlayingAndIsNotSaved) {
    manager->PlaySe(SE::Tap);
    se->PlaySe(SE::BattleMove1, true);
    Frames(1);
    manager->SetupSeVolume(0.5f);
    Frames(1);
    EXPECT_TRUE(LastFramesAt((kTapLevel + kOtherSeLevel) * 0.5f));
    EXPECT_EQ(GlobalData::Get().localUserData.sound_se_val, 0.5f);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("SE_VOL"));
    // A source added later starts at the pool's volume.
    manager->PlaySe(SE::YesOk);
    Frames(1);
    EXPECT_TRUE(LastFramesAt((kTapLevel + 2 * kOtherSeLevel) * 0.5f));
}

TEST_F(SoundSeTest, LoopedEffectsHoldTheirSourceUntilStoppedAndStopSeLoopLetsThePassEnd) {
    se->PlaySe(SE::BattleMove1, true);
    Frames(40); // longer than the clip
    EXPECT_TRUE(LastFramesAt(kOtherSeLevel));
    log.Clear();
    se->StopSeLoop(SE::BattleMove1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ループ止める"));
    Frames(20);
    EXPECT_TRUE(LastFramesAt(0.0f));

    se->PlaySe(SE::BattleMove2, true);
    se->PlaySe(SE::BattleMove3, true);
    Frames(1);
    se->StopSe(SE::BattleMove2);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kOtherSeLevel));
    se->StopAllLoopSe();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f));
    // An effect no source has had: nothing to stop, nothing logged.
    log.Clear();
    se->StopSeLoop(SE::AllClear);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SoundSeTest, AMissingEffectFileLogsItsPathAndPlaysNothing) {
    std::filesystem::remove(Resources() / "Sounds/SE/SE_11.wav");
    log.Clear();
    manager->PlaySe(SE::AllClear);
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "SEが存在しません FileName:Sounds/SE/SE_11"));
    EXPECT_TRUE(LastFramesAt(0.0f));
}

TEST_F(SoundSeTest, ClearPoolAudioClipStopsEffectsAndVoicesAndTheMusicPlaysOn) {
    WriteSound("Sounds/Voices/v_long", 1.0f / 512.0f, 48000);
    ASSERT_TRUE(manager->SoundBgm()->PlayBgm(Sound::BGM::Title, 0.0f));
    se->PlaySe(SE::BattleMove1, true);
    manager->PlaySe(SE::Tap);
    manager->SoundVoice()->PlayVoice(Sound::VoiceFile("v_long"));
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel + kOtherSeLevel + kTapLevel + 1.0f / 512.0f));
    manager->ClearPoolAudioClip();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel));
    EXPECT_EQ(manager->gameObject()->GetComponents<Engine::AudioSource>().size(), 1u);
    // The clips stay loaded: the effects play again from the same clips.
    manager->PlaySe(SE::Tap);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel + kTapLevel));
}

TEST_F(SoundSeTest, PoolsFindTheirSourcesByClipName) {
    Sound::AudioSourcePool pool(manager->gameObject(), 2);
    EXPECT_EQ(pool.Volume(), 0.0f);
    pool.SetVolume(0.25f);
    const auto a = pool.Get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->volume(), 0.25f);
    EXPECT_EQ(pool.Get(), a); // not playing: still free
    auto clip = Engine::AudioClip::LoadResource("Sounds/SE/SE_2");
    a->SetClip(clip);
    a->Play();
    const auto b = pool.Get();
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    b->SetClip(clip);
    b->Play();
    EXPECT_FALSE(pool.Get()); // full and busy
    EXPECT_EQ(pool.Get("SE_2"), a);
    EXPECT_FALSE(pool.Get("SE_3"));
    EXPECT_TRUE(pool.IsPlaying("SE_2"));
    pool.Stop("SE_2");
    EXPECT_FALSE(pool.IsPlaying("SE_2"));
    EXPECT_EQ(pool.Get("SE_2"), a); // found whether playing or not
    pool.Clear();
    EXPECT_TRUE(pool.Sources().empty());
    EXPECT_EQ(pool.MaxPoolCount(), 2);
}

// The pool keeps its sources' clips at hand; what others do to its sources
// and clips reaches its answers all the same.
TEST_F(SoundSeTest, ThePoolFollowsWhatOthersDoToItsSourcesAndClips) {
    Sound::AudioSourcePool pool(manager->gameObject(), 3);
    pool.SetVolume(1.0f);
    Sound::SoundSe player(pool);
    player.PlaySe(SE::Tap, true);
    player.PlaySe(SE::YesOk, true);
    ASSERT_EQ(pool.Sources().size(), 2u);
    const auto tap = pool.Sources()[0];
    const auto yes = pool.Sources()[1];

    // A clip renamed after it was given: found by its new name.
    yes->clip()->SetName("Sounds/SE/SE_2");
    player.PlaySe(SE::Tap, true); // both busy: a third source, and both named SE_2 stop
    ASSERT_EQ(pool.Sources().size(), 3u);
    EXPECT_FALSE(tap->isPlaying());
    EXPECT_FALSE(yes->isPlaying());
    EXPECT_TRUE(pool.Sources()[2]->isPlaying());

    // A clip set from outside: the effect of that name stops it.
    tap->SetClip(Engine::AudioClip::LoadResource("Sounds/SE/SE_4"));
    tap->clip()->SetName("Sounds/SE/SE_4");
    tap->Play();
    EXPECT_TRUE(pool.IsPlaying("Sounds/SE/SE_4"));
    player.StopSe(SE::OpenModal);
    EXPECT_FALSE(tap->isPlaying());

    // A source destroyed from outside leaves the pool, which grows again.
    tap->SetLoop(true);
    tap->Play();
    Engine::Object::DestroyImmediate(yes);
    player.PlaySe(SE::YesOk, false); // the two left are busy
    ASSERT_EQ(pool.Sources().size(), 3u);
    EXPECT_EQ(pool.Sources()[0], tap);
    EXPECT_TRUE(pool.Sources()[2]->isPlaying());
    EXPECT_EQ(pool.Get("Sounds/SE/SE_4"), tap);
    EXPECT_FALSE(pool.Get()); // full and busy
}

// The pool keeps which of its sources play between its own plays; plays and
// stops made by others, sounds ending in the mix and a disabled source reach
// its choice of a free source all the same.
TEST_F(SoundSeTest, ThePoolFollowsPlaysAndStopsMadeOutsideIt) {
    Sound::AudioSourcePool pool(manager->gameObject(), 3);
    pool.SetVolume(1.0f);
    Sound::SoundSe player(pool);
    const auto clipOf = [&](std::size_t i) { return pool.Sources().at(i)->clip()->name(); };
    // Every effect below loaded first, so that the plays below are the pool's
    // own plays on its three sources.
    for (const SE effect : {SE::Tap, SE::YesOk, SE::OpenModal}) player.PlaySe(effect, false);
    pool.StopAll();
    for (const SE effect : {SE::BattleMove1, SE::BattleMove2}) player.PlaySe(effect, false);
    pool.StopAll();
    ASSERT_EQ(pool.Sources().size(), 3u);
    player.PlaySe(SE::Tap, false);
    player.PlaySe(SE::YesOk, false);

    // Stopped from outside: the first source is free again.
    pool.Sources()[0]->Stop();
    player.PlaySe(SE::OpenModal, false);
    Frames(1);
    EXPECT_EQ(clipOf(0), "Sounds/SE/SE_4");
    EXPECT_TRUE(LastFramesAt(2 * kOtherSeLevel));

    // Started from outside while all are free: the next source takes the effect.
    pool.StopAll();
    pool.Sources()[0]->Play();
    player.PlaySe(SE::Tap, false);
    Frames(1);
    EXPECT_EQ(clipOf(0), "Sounds/SE/SE_4");
    EXPECT_EQ(clipOf(1), "Sounds/SE/SE_2");
    EXPECT_TRUE(LastFramesAt(kOtherSeLevel + kTapLevel));

    // Ended in the mix: all are free once heard, and the first is taken.
    Frames(20);
    EXPECT_TRUE(LastFramesAt(0.0f));
    player.PlaySe(SE::YesOk, false);
    Frames(1);
    EXPECT_EQ(clipOf(0), "Sounds/SE/SE_3");
    EXPECT_TRUE(LastFramesAt(kOtherSeLevel));

    // A disabled source is not playing: the effect goes to it, with the
    // source's warning, and is not heard; enabled again (without playing its
    // clip on waking) it plays as before.
    pool.Sources()[1]->SetPlayOnAwake(false);
    pool.Sources()[1]->SetEnabled(false);
    log.Clear();
    player.PlaySe(SE::Tap, false);
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "cannot play a disabled audio source"));
    EXPECT_EQ(clipOf(1), "Sounds/SE/SE_2");
    EXPECT_TRUE(LastFramesAt(kOtherSeLevel));
    pool.Sources()[1]->SetEnabled(true);
    player.PlaySe(SE::Tap, false);
    player.PlaySe(SE::BattleMove1, false);
    player.PlaySe(SE::BattleMove2, false); // all three busy: not heard
    Frames(1);
    EXPECT_EQ(pool.Sources().size(), 3u);
    EXPECT_TRUE(LastFramesAt(2 * kOtherSeLevel + kTapLevel));
}

} // namespace
