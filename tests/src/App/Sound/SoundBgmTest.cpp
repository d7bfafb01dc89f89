// The music player, checked on what the mixer played.

#include "tests/src/App/Sound/SoundFixture.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/AudioSourcePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Sound::BGM;
using SoundTests::SoundFixture;

// Drives the music player through a placed manager on a manual clock and compares the recorded mix
// with the known constant level of each piece. SetUp supplies the manager and its player, and each
// test then alternates player or volume calls with Frames, which advances time and mixes sound.
// Nothing is heard, faded or stopped until Frames runs, so checks on the mix follow it. Because
// levels add up in the mix, a single expected number shows which pieces sounded and how loudly.
class SoundBgmTest : public SoundFixture {
protected:
    void SetUp() override {
        manager = PlaceManager();
        bgm = manager->SoundBgm();
        ASSERT_NE(bgm, nullptr);
    }
    // The music sources, in creation order.
    std::vector<Engine::Handle<Engine::AudioSource>> MusicSources() const {
        std::vector<Engine::Handle<Engine::AudioSource>> sources;
        for (const auto& source : manager->gameObject()->GetComponents<Engine::AudioSource>()) {
            // Looping tells music apart from one-shot sounds on the same game object; a looped
            // effect would be counted here too.
            if (source->loop()) sources.push_back(source);
        }
        return sources;
    }

    Engine::Handle<Sound::SoundManager> manager;
    // Taken from the manager in SetUp; tests that destroy that manager's object fetch a new player
    // instead of using this one.
    Sound::SoundBgm* bgm = nullptr;
};

TEST_F(SoundBgmTest, TheTemplatesConfigurationAndThePiecesFiles) {
    // Later tests rest on these numbers: two sources allow a cross fade, and 0.3 over 0.1 gives a
    // fade of three steps.
    EXPECT_EQ(manager->bgmConfig.maxPoolCount, 2);
    EXPECT_EQ(manager->bgmConfig.fadeOudDuration, 0.3f);
    EXPECT_EQ(manager->bgmConfig.fadeOutTimeSpan, 0.1f);
    EXPECT_EQ(manager->seConfig.maxPoolCount, 8);
    EXPECT_EQ(manager->gameObject()->name(), "SoundManager(Clone)");

    struct Case {
        BGM bgm;
        const char* file;
    };
    for (const Case& c :
         {Case{BGM::AssetTitle, nullptr}, Case{BGM::Title, "BGM_main"}, Case{BGM::Home, "BGM_home_1"},
          Case{BGM::Gacha, "BGM_battle_12"}, Case{BGM::NormalBattle1A, "BGM_battle_2"},
          Case{BGM::NormalBattle1B, "BGM_boss_1"}, Case{BGM::BattlePinch, "BGM_battle_17"},
          Case{BGM::NormalBattle2A, nullptr}, Case{BGM::FierceBattleA, nullptr}, Case{BGM::TensionBattleB, nullptr}}) {
        const auto file = Sound::SoundBgm::FileName(c.bgm);
        if (c.file == nullptr) {
            // The value streamed on failure is the piece's number, since the loop would otherwise
            // not show which case failed.
            EXPECT_FALSE(file) << static_cast<int>(c.bgm);
        } else {
            EXPECT_EQ(file.value_or(""), c.file) << static_cast<int>(c.bgm);
        }
    }
}

TEST_F(SoundBgmTest, APieceWithoutAFileReturnsFalseAndLeavesTheMusicAlone) {
    ASSERT_TRUE(bgm->PlayBgm(BGM::Title, 0.0f));
    Frames(2);
    EXPECT_FALSE(bgm->PlayBgm(BGM::FierceBattleA, 0.0f));
    Frames(30); // half a second: a fade would have ended
    EXPECT_TRUE(LastFramesAt(kTitleLevel, 30 * kFrameSamples));
    EXPECT_EQ(bgm->PlayingBgm(), "BGM_main");
}

TEST_F(SoundBgmTest, AskingForThePlayingMusicChangesNothingEvenWhileItFades) {
    ASSERT_TRUE(bgm->PlayBgm(BGM::Title, 0.0f));
    Frames(3);
    // One default frame mixes 800 samples at 48 kHz, so uninterrupted music must be exactly
    // 800/48000 s further on after it.
    const float time = MusicSources().at(0)->time();
    EXPECT_TRUE(bgm->PlayBgm("BGM_main", 2.0f)); // the delay is ignored too
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel));
    EXPECT_FLOAT_EQ(MusicSources().at(0)->time(), time + 800.0f / 48000.0f); // not restarted
    EXPECT_EQ(MusicSources().size(), 1u);

    bgm->StopBgm();
    // Seven frames of 1/60 s make about 0.117 s, just over the 0.1 s between steps.
    Frames(7); // past the first volume step
    ASSERT_LT(LastLevel(), kTitleLevel);
    // The call returns true because the piece is still playing, yet it does not cancel the fade.
    EXPECT_TRUE(bgm->PlayBgm(BGM::Title, 0.0f));
    Frames(30);
    EXPECT_TRUE(LastFramesAt(0.0f, 10 * kFrameSamples)); // the fade went on and stopped it
    EXPECT_FALSE(MusicSources().at(0)->isPlaying());
    EXPECT_EQ(bgm->PlayingBgm(), "BGM_main");
}

// What one frame of a fade showed: the source's volume, whether it played, and
// the level heard in that frame's mix.
struct FadeFrame {
    float volume;
    bool playing;
    // For a stopped source this means the frame was silent.
    bool heardAtVolume;
};

TEST_F(SoundBgmTest, TheDefaultFadeLowersInThreeStepsOfATenthAndStopsAtTheFourthTick) {
    // Frames of 0.05 s: a tick every other frame, before that frame's mix.
    for (const float volume : {1.0f, 0.5f}) {
        SCOPED_TRACE(volume);
        manager->SetupBgmVolume(volume);
        // On the second pass Home is still the named piece but has stopped, so this call starts it
        // again, on the same source.
        ASSERT_TRUE(bgm->PlayBgm(BGM::Home, 0.0f));
        Frames(1, 0.05);
        const auto source = MusicSources().at(0);
        ASSERT_TRUE(LastFramesAt(kHomeLevel * volume, 2400));
        bgm->StopBgm();
        std::vector<FadeFrame> frames;
        // Sixteen frames cover 0.8 s, well past the four ticks, so a late or extra change would
        // show up as a fifth entry in ticks.
        for (int i = 0; i < 16; ++i) {
            Frames(1, 0.05);
            frames.push_back({source->volume(), source->isPlaying(),
                              LastFramesAt(source->isPlaying() ? kHomeLevel * source->volume() : 0.0f, 2400)});
        }
        // The frames in which something changed: three steps, then the stop.
        const float step = volume / (0.3f / 0.1f);
        std::vector<std::size_t> ticks;
        float last = volume;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(frames[i].heardAtVolume) << i;
            // The stop leaves the volume at 0, so it is recognised by the change from playing to
            // not playing; the i == 0 test keeps the look back inside the vector.
            if (frames[i].volume != last || (!frames[i].playing && (i == 0 || frames[i - 1].playing))) {
                ticks.push_back(i);
                last = frames[i].volume;
            }
        }
        ASSERT_EQ(ticks.size(), 4u);
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_FLOAT_EQ(frames[ticks[t]].volume, std::max(0.0f, volume - step * static_cast<float>(t + 1))) << t;
            EXPECT_TRUE(frames[ticks[t]].playing) << t;
            EXPECT_EQ(ticks[t + 1] - ticks[t], 2u) << t; // 0.1 s apart
        }
        EXPECT_EQ(frames[ticks[2]].volume, 0.0f);
        EXPECT_FALSE(frames[ticks[3]].playing);
        EXPECT_FALSE(frames.back().playing);
        // The last music stays named and its source kept.
        EXPECT_EQ(bgm->PlayingBgm(), "BGM_home_1");
        EXPECT_EQ(MusicSources().size(), 1u);
    }
}

TEST_F(SoundBgmTest, TwoSourcesCrossFadeTheOldMusicOutWhileTheNewPlaysAtFullVolume) {
    ASSERT_TRUE(bgm->PlayBgm(BGM::Title, 0.0f));
    // A frame of 0.125 s mixes 6000 samples and is longer than the 0.1 s between steps.
    Frames(1, 0.125);
    ASSERT_TRUE(bgm->PlayBgm(BGM::Home, 0.0f));
    EXPECT_EQ(bgm->PlayingBgm(), "BGM_home_1");
    const float step = 1.0f / (0.3f / 0.1f);
    // The flags gather over the loop so that the test need not fix which frame holds the first
    // step. Both pieces together give 0.25 + 0.125 = 0.375, and after one step about 0.167 + 0.125
    // = 0.292.
    bool heardBoth = false;
    bool heardStepped = false;
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.125);
        heardBoth = heardBoth || LastFramesAt(kTitleLevel + kHomeLevel, 6000);
        heardStepped = heardStepped || LastFramesAt(kTitleLevel * (1.0f - step) + kHomeLevel, 6000);
    }
    EXPECT_TRUE(heardBoth);
    EXPECT_TRUE(heardStepped);
    EXPECT_TRUE(LastFramesAt(kHomeLevel, 6000)); // the new one at full volume throughout
    EXPECT_EQ(MusicSources().size(), 2u);
    // The next change takes the first source again, now free.
    ASSERT_TRUE(bgm->PlayBgm(BGM::Gacha, 0.0f));
    Frames(8, 0.125);
    EXPECT_TRUE(LastFramesAt(kGachaLevel, 6000));
    EXPECT_EQ(MusicSources().size(), 2u);
}

TEST_F(SoundBgmTest, StoppedMusicIsNotFadedAgainWhenTheNextPieceTakesItsSource) {
    ASSERT_TRUE(bgm->PlayBgm(BGM::Title, 0.0f));
    Frames(1, 0.125);
    bgm->StopBgm();
    Frames(8, 0.125);
    ASSERT_TRUE(LastFramesAt(0.0f, 6000));
    // The settings put the stopped source back at the stored volume...
    manager->SetupSoundVolume();
    // ... and the next piece starts on that source and keeps playing.
    ASSERT_TRUE(bgm->PlayBgm(BGM::Home, 0.0f));
    Frames(8, 0.125);
    // All 48000 samples since the start are checked, so a leftover step of the earlier fade would
    // be caught wherever it fell.
    EXPECT_TRUE(LastFramesAt(kHomeLevel, 8 * 6000));
    EXPECT_EQ(MusicSources().size(), 1u);
}

TEST_F(SoundBgmTest, WithOneSourceAChangeReturnsFalseWhileTheOldMusicFadesOut) {
    Engine::Object::DestroyImmediate(manager->gameObject());
    const auto single = MakeManager(1, 8);
    auto* player = single->SoundBgm();
    ASSERT_TRUE(player->PlayBgm(BGM::Title, 0.0f));
    Frames(1, 0.125);
    // The fading Title still holds the single source, so Home gets none; the call has begun the
    // fade all the same.
    EXPECT_FALSE(player->PlayBgm(BGM::Home, 0.0f));
    EXPECT_EQ(player->PlayingBgm(), "BGM_main");
    Frames(5, 0.125);
    EXPECT_TRUE(LastFramesAt(0.0f, 6000)); // the old music faded and nothing new started
}

TEST_F(SoundBgmTest, AMissingFileFadesTheMusicLogsTheBareNameAndReturnsFalse) {
    ASSERT_TRUE(bgm->PlayBgm(BGM::Title, 0.0f));
    Frames(1, 0.125);
    log.Clear();
    // Unlike a piece without a file name, a name whose file cannot be loaded does fade out the
    // current music.
    EXPECT_FALSE(bgm->PlayBgm("BGM_missing", 0.0f));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "BGMが存在しません FileName:BGM_missing"));
    EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "Sounds/BGM/"));
    EXPECT_EQ(bgm->PlayingBgm(), "BGM_main");
    Frames(5, 0.125);
    EXPECT_TRUE(LastFramesAt(0.0f, 6000));
}

TEST_F(SoundBgmTest, PlayBgmStartsAfterItsDelayAndFollowsTheStoredVolume) {
    manager->SetupBgmVolume(0.5f);
    ASSERT_TRUE(bgm->PlayBgm(BGM::Title, 0.25f));
    Frames(1, 0.125);
    EXPECT_TRUE(LastFramesAt(0.0f, 6000));
    Frames(2, 0.125);
    // Positions count from the start of the recording, so nothing may be mixed before PlayBgm. The
    // 0.25 s delay is 12000 samples: 11999 is the last silent one and 12000 the first heard.
    EXPECT_EQ(recording.Left(12000 - 1), 0.0f);
    EXPECT_EQ(recording.Left(12000), kTitleLevel * 0.5f);
    manager->SetupBgmVolume(1.0f);
    EXPECT_EQ(GlobalData::Get().localUserData.sound_bgm_val, 1.0f);
    Frames(1, 0.125);
    EXPECT_TRUE(LastFramesAt(kTitleLevel, 6000));
}

TEST_F(SoundBgmTest, AVolumeChangeDuringAFadeRaisesTheFadingSourceAndLengthensTheFade) {
    ASSERT_TRUE(bgm->PlayBgm(BGM::Home, 0.0f));
    Frames(1, 0.125);
    const auto source = MusicSources().at(0);
    bgm->StopBgm();
    const float step = 1.0f / (0.3f / 0.1f);
    int frames = 0;
    // Waits for the first step wherever it falls; the limit of 10 ends the loop if no fade
    // happens.
    while (source->volume() == 1.0f && frames < 10) {
        Frames(1, 0.125);
        ++frames;
    }
    ASSERT_FLOAT_EQ(source->volume(), 1.0f - step);
    Frames(1, 0.125);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f - 2.0f * step);
    // Two steps have brought the volume to 1/3. The setting writes 1 to the source without ending
    // the fade, and later ticks subtract from that new value.
    manager->SetupBgmVolume(1.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    // From there three more steps of the same size, then the stop: six ticks in all.
    for (int tick = 1; tick <= 3; ++tick) {
        Frames(1, 0.125);
        EXPECT_FLOAT_EQ(source->volume(), std::max(0.0f, 1.0f - step * static_cast<float>(tick))) << tick;
        EXPECT_TRUE(source->isPlaying()) << tick;
    }
    Frames(1, 0.125);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundBgmTest, AManagerWithoutConfigurationStaysSilent) {
    Engine::Object::DestroyImmediate(manager->gameObject());
    const auto bare = Sound::SoundManager::Instance();
    ASSERT_TRUE(bare);
    // The name differs from the placed manager's, which shows that Instance made a new one after
    // the first was destroyed.
    EXPECT_EQ(bare->gameObject()->name(), "Sound.SoundManager");
    EXPECT_FALSE(bare->SoundBgm()->PlayBgm(BGM::Title, 0.0f));
    bare->PlaySe(Sound::SE::Tap);
    Frames(3);
    EXPECT_TRUE(LastFramesAt(0.0f, 3 * kFrameSamples));
    // No source was even created, neither for the music nor for the effect.
    EXPECT_TRUE(bare->gameObject()->GetComponents<Engine::AudioSource>().empty());
}

} // namespace
