// The frame-spanning audio helpers and the effect player of scene content.

#include "tests/src/App/Sound/SoundFixture.h"

#include "src/App/AudioSourceExtension.h"
#include "src/App/SePlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

namespace {

using SoundTests::SoundFixture;

// Runs the routines.
class Runner final : public Engine::Component {};

class AudioSourceExtensionTest : public SoundFixture {
protected:
    void SetUp() override {
        PlaceManager();
        runner = Engine::GameObject::Create("Runner")->AddComponent<Runner>();
        source = Engine::GameObject::Create("Source")->AddComponent<Engine::AudioSource>();
        source->SetClip(Sound::SoundManager::LoadAudioClip("Sounds/SE/SE_2"));
    }
    Engine::Handle<Runner> runner;
    Engine::Handle<Engine::AudioSource> source;
};

TEST_F(AudioSourceExtensionTest, IsFinishCallsBackAfterTheFirstFixedStepNotAtOnce) {
    int called = 0;
    runner->StartCoroutine(AudioSourceExtension::IsFinish(source, [&] { ++called; }));
    EXPECT_EQ(called, 0);
    Frames(1, 0.01); // no fixed step yet (they are 0.02 s)
    EXPECT_EQ(called, 0);
    Frames(1, 0.01);
    EXPECT_EQ(called, 1);
    Frames(5, 0.02);
    EXPECT_EQ(called, 1);

    // A playing source calls back in the first fixed step after its end was heard.
    source->Play();
    const std::size_t start = recording.frames();
    runner->StartCoroutine(AudioSourceExtension::IsFinish(source, [&] { ++called; }));
    std::size_t heardBefore = 0;
    for (int frame = 0; frame < 40 && called == 1; ++frame) {
        heardBefore = recording.frames() - start;
        Frames(1, 0.02);
    }
    ASSERT_EQ(called, 2);
    EXPECT_GE(heardBefore, kSeFrames);        // not before the clip had ended
    EXPECT_LT(heardBefore, kSeFrames + 960u); // and within a frame of it
}

TEST_F(AudioSourceExtensionTest, PlayDelayedExtendSwitchesTheComponentOnInTheNextFrame) {
    source->SetEnabled(false);
    auto routine = runner->StartCoroutine(AudioSourceExtension::PlayDelayedExtend(source, 0.0f));
    EXPECT_FALSE(source->enabled());
    Frames(1);
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(LastFramesAt(kTapLevel)); // set to play when enabled, it started
    EXPECT_FALSE(routine.IsDone());
    Frames(1);
    EXPECT_TRUE(routine.IsDone());

    // With a delay, in scaled time.
    source->SetEnabled(false);
    runner->StartCoroutine(AudioSourceExtension::PlayDelayedExtend(source, 0.25f));
    Frames(1, 0.125);
    EXPECT_FALSE(source->enabled());
    Frames(1, 0.125);
    EXPECT_TRUE(source->enabled());
}

TEST_F(AudioSourceExtensionTest, SePlayerPlaysTheEffectOnce) {
    const auto player = Engine::GameObject::Create("Content")->AddComponent<SePlayer>();
    player->PlaySe(Sound::SE::Tap);
    player->PlaySe(Sound::SE::Gacha2);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel + kAwakenedLevel));
    Frames(20);
    EXPECT_TRUE(LastFramesAt(0.0f));
}

} // namespace
