/*
 * Checks what sources make the mixer write, frame by frame. Each test sets up sources, advances
 * the clock in steps, and reads the result from a recording sink, where an ordinary step of 1/60 s
 * adds 800 frames at 48 kHz. Expected values follow from the frame index, because the ramp clips
 * number their frames. The recording keeps growing across steps until it is cleared, so indices
 * count from the last clear. This sink has no queue, so a source's state changes in the same step
 * as its sound.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace Engine;
using namespace AudioTest;

namespace {

// Stereo at the mixer's rate, so that what plays is the clip itself: frame i
// holds (i + 1) / 10000 on the left and minus that on the right.
std::shared_ptr<AudioClip> Ramp(std::size_t frames, std::string name = "ramp") {
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<float>(i + 1) / 10000.0f);
        samples.push_back(-static_cast<float>(i + 1) / 10000.0f);
    }
    return Clip(2, 48000, std::move(samples), std::move(name));
}

// Adds only a shortcut to the shared fixture. Each source gets a game object of its own, so one
// can be destroyed without touching the others.
class AudioSourceTest : public MixerTest {
public:
    Handle<AudioSource> NewSource(const char* name = "Source") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSourceTest, PlaysTheClipSampleForSampleFromTheFramesMix) {
    auto source = NewSource();
    source->SetClip(Ramp(1000));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step();
    ASSERT_EQ(recording.frames(), 800u); // 1/60 s at 48 kHz
    for (std::size_t i = 0; i < 800; ++i) {
        ASSERT_EQ(recording.Left(i), static_cast<float>(i + 1) / 10000.0f) << i;
        ASSERT_EQ(recording.Right(i), -static_cast<float>(i + 1) / 10000.0f) << i;
    }
    EXPECT_FLOAT_EQ(source->time(), 800.0f / 48000.0f);
    // The clip has 200 frames left for this step, so its last one, 0.1, lands at index 999 and the
    // other 600 frames are silent.
    Step();
    EXPECT_EQ(recording.Left(999), 0.1f);
    EXPECT_EQ(recording.Left(1000), 0.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, FramesOfAnyLengthAddUpToTheClockWithoutLosingASample) {
    // Sixty steps of 800 frames make one second. A hundred steps of 480 must come to the same
    // total, although neither step length has an exact binary form.
    Steps(60);
    EXPECT_EQ(recording.frames(), 48000u);
    recording.Clear();
    Steps(100, 0.01);
    EXPECT_EQ(recording.frames(), 48000u);
    recording.Clear();
    Steps(3, 1.0 / 7.0);
    EXPECT_EQ(recording.frames(), 20571u); // 3 × 6857.14..., the fraction carried
}

TEST_F(AudioSourceTest, PlayDelayedStartsTwelveThousandFramesInAfterAQuarterSecond) {
    auto source = NewSource();
    source->SetClip(Ramp(100));
    // A delay of 0.25 s is 12000 frames, exactly fifteen steps. The sixteen steps below record
    // 12800 frames, so the sound starts on the first frame of the last one.
    source->PlayDelayed(0.25f);
    Step();
    EXPECT_TRUE(source->isPlaying()); // waiting counts as playing
    EXPECT_EQ(source->time(), 0.0f);
    Steps(15);
    EXPECT_EQ(FirstSound(), 12000);
    EXPECT_EQ(recording.Left(12000), 0.0001f);
    EXPECT_EQ(recording.Left(12099), 0.01f);
    EXPECT_EQ(recording.Left(12100), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOtherAndStopEndsThemAll) {
    auto source = NewSource();
    source->SetClip(Ramp(4000));
    source->Play();
    Step();
    // Mono, so it adds the same value to both sides, while the ramp is positive on the left and
    // negative on the right.
    const auto shot = Clip(1, 48000, std::vector<float>(1000, 0.25f), "shot");
    source->PlayOneShot(shot);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source->time(), 800.0f / 48000.0f); // one-shots leave the clip's time alone
    Step();
    // The first, a middle and the last frame of the step. At 1200 the left side is 0.1201 + 0.25 +
    // 0.125 = 0.4951, and the right is -0.1201 + 0.375 = 0.2549.
    for (const std::size_t i : {800u, 1200u, 1599u}) {
        EXPECT_FLOAT_EQ(recording.Left(i), static_cast<float>(i + 1) / 10000.0f + 0.25f + 0.125f) << i;
        EXPECT_FLOAT_EQ(recording.Right(i), -static_cast<float>(i + 1) / 10000.0f + 0.25f + 0.125f) << i;
    }
    // Both shots have 200 of their 1000 frames left and the clip has more, so without the stop
    // frame 1600 would still sound.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    Step();
    EXPECT_EQ(recording.Left(1600), 0.0f);
    EXPECT_EQ(recording.Left(2399), 0.0f);
}

TEST_F(AudioSourceTest, VolumesScaleTheAmplitudeAndOnlyTheOutputIsClipped) {
    auto half = NewSource("Half");
    half->SetVolume(0.5f);
    half->SetClip(Clip(1, 48000, std::vector<float>(800, 0.8f)));
    half->Play();
    Step();
    EXPECT_EQ(recording.Left(0), 0.4f);
    EXPECT_EQ(recording.Right(799), 0.4f);

    // A sample above full scale is scaled, not clipped, before it is mixed;
    // two loud sources add up and only their sum is clipped.
    recording.Clear();
    // At volume 0.5 this gives 0.8. Clipping the sample first would give only 0.5.
    half->SetClip(Clip(1, 48000, std::vector<float>(800, 1.6f)));
    half->Play();
    auto loud = NewSource("Loud");
    loud->SetClip(Clip(1, 48000, std::vector<float>(800, 0.9f)));
    loud->Play();
    auto against = NewSource("Against");
    // Half as long as the others, so one step shows both results: it cancels the loud source for
    // 400 frames, and then 1.7 remains to be clipped. Clipping the sum before this source was
    // added would leave 0.1 in the first half.
    against->SetClip(Clip(1, 48000, std::vector<float>(400, -0.9f)));
    against->Play();
    Step();
    EXPECT_FLOAT_EQ(recording.Left(0), 0.8f); // 0.8 + 0.9 - 0.9
    EXPECT_EQ(recording.Left(400), 1.0f);     // 0.8 + 0.9, clipped
    EXPECT_EQ(half->volume(), 0.5f);
    // Volumes above 1 are brought down to 1.
    half->SetVolume(3.0f);
    EXPECT_EQ(half->volume(), 1.0f);

    // The volume reaches one-shots that are sounding.
    recording.Clear();
    auto se = NewSource("Se");
    // Two steps long, with the volume changed in between. The new value applies from the very next
    // frame: 0.5 at 799, then 0.5 * 0.25 = 0.125 at 800. The earlier sources have ended by now and
    // add nothing.
    se->PlayOneShot(Clip(1, 48000, std::vector<float>(1600, 0.5f)));
    Step();
    se->SetVolume(0.25f);
    Step();
    EXPECT_EQ(recording.Left(799), 0.5f);
    EXPECT_EQ(recording.Left(800), 0.125f);
}

TEST_F(AudioSourceTest, ALoopWrapsWithoutAGapAndEndsItsPassWhenLoopingIsTurnedOff) {
    auto source = NewSource();
    // A step of 800 frames is not a multiple of 300, so the clip wraps inside a mix as well as
    // between mixes.
    source->SetClip(Ramp(300));
    source->SetLoop(true);
    source->Play();
    Steps(3);
    for (std::size_t i = 0; i < 2400; ++i) {
        ASSERT_EQ(recording.Left(i), static_cast<float>(i % 300 + 1) / 10000.0f) << i;
    }
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f); // 2400 is eight whole passes
    Step(0.001);                           // 48 frames
    EXPECT_FLOAT_EQ(source->time(), 48.0f / 48000.0f);
    // The pass is 48 frames in, so 252 remain. They run from 2448 to 2699, and the last one holds
    // 300 / 10000 = 0.03.
    source->SetLoop(false);
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recording.Left(2699), 0.03f); // the pass that sounded ends
    EXPECT_EQ(recording.Left(2700), 0.0f);
}

// The frame whose mix holds the last sample is the first to read false.
TEST_F(AudioSourceTest, IsPlayingTurnsFalseInTheFrameWhoseMixHoldsTheLastSample) {
    // The lengths end on the last frame of the second step, on the first frame of the third, and
    // in the middle of the third.
    for (const std::size_t length : {1600u, 1601u, 2000u}) {
        recording.Clear();
        auto source = NewSource();
        source->SetClip(Ramp(length));
        source->Play();
        int frames = 0;
        // The limit makes a source that stays playing fail the checks below instead of hanging the
        // test.
        while (source->isPlaying() && frames < 10) {
            Step();
            ++frames;
        }
        // Where the last sample must lie in the recording. It has to be recorded already and be
        // within the newest 800 frames. For 1601 frames it is index 1600 of 2400, which is just
        // inside.
        const std::size_t last = static_cast<std::size_t>(FirstSound()) + length - 1;
        EXPECT_LT(last, recording.frames()) << length;
        EXPECT_GE(last, recording.frames() - 800) << length;
        EXPECT_NE(recording.Left(last), 0.0f) << length;
        Object::Destroy(source->gameObject());
    }
}

// Whatever may change whether some source plays moves the play generation on;
// what cannot leaves it. sounding() follows what is left to mix.
TEST_F(AudioSourceTest, ThePlayGenerationMovesOnWheneverPlayingMayChange) {
    auto source = NewSource();
    auto other = NewSource("Other");
    // One step mixes 800 of these 1000 frames and leaves 200, so a one-shot of it lasts through
    // one step and ends in the second.
    const auto clip = Ramp(1000);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
        bool sounding; // afterwards
    };
    // The cases build on each other: each starts from the state the one before left, so their
    // order matters.
    const Case cases[] = {
        {"set a clip", [&] { source->SetClip(clip); }, false, false},
        {"play", [&] { source->Play(); }, true, true},
        {"volume and loop",
         [&] {
             source->SetVolume(0.5f);
             source->SetLoop(false);
         },
         false, true},
        {"a new clip ends the main clip", [&] { source->SetClip(Ramp(10)); }, true, false},
        {"a one-shot", [&] { source->PlayOneShot(clip); }, true, true},
        {"a frame mixes part of it", [&] { Step(); }, false, true},
        {"the frame whose mix ends it", [&] { Step(); }, true, false},
        {"a frame with nothing to end", [&] { Step(); }, false, false},
        {"play delayed", [&] { source->PlayDelayed(1.0f); }, true, true},
        {"stop", [&] { source->Stop(); }, true, false},
        {"another source deleted", [&] { Object::DestroyImmediate(other); }, true, false},
    };
    for (const Case& c : cases) {
        // Read right before the action, and compared only for being different: how far the
        // generation moves is left open.
        const std::uint64_t before = AudioSource::PlayGeneration();
        c.act();
        EXPECT_EQ(AudioSource::PlayGeneration() != before, c.moves) << c.what;
        EXPECT_EQ(source->sounding(), c.sounding) << c.what;
        EXPECT_EQ(source->isPlaying(), c.sounding) << c.what; // a frame-paced sink hears at once
    }
}

TEST_F(AudioSourceTest, ResamplesLinearlyFromTheClipsRate) {
    auto source = NewSource();
    // Each output frame advances half a clip frame. Output frame 3 lies at 1.5, between 0.5 and
    // 1.0, and so gives 0.75.
    source->SetClip(Clip(1, 24000, {0.0f, 0.5f, 1.0f, 0.5f}));
    source->Play();
    Step();
    // Eighteen values are nine stereo frames: eight for the four clip frames, and one more to show
    // the silence after them. Output frame 7 lies at 3.5, past the last clip frame.
    EXPECT_THAT(std::vector<float>(recording.samples().begin(), recording.samples().begin() + 18),
                ::testing::ElementsAre(0.0f, 0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f, 1.0f, 0.75f, 0.75f,
                                       0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f)); // the last frame is held, then it ends
    EXPECT_FALSE(source->isPlaying());

    // 44.1 kHz: a second of the clip lasts a second of output.
    recording.Clear();
    source->SetClip(Clip(1, 44100, std::vector<float>(44100, 0.5f)));
    source->Play();
    Steps(60);
    // This output frame lies at 47999 * 44100 / 48000, about 44099.08, just past the last clip
    // frame, 44099. Its value must be held there, not faded towards zero.
    EXPECT_EQ(recording.Left(47999), 0.5f);
    Step();
    EXPECT_EQ(recording.Left(48000), 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeScalesAllAndPauseHoldsEverySoundWhereItIs) {
    auto source = NewSource();
    source->SetClip(Ramp(2000));
    source->Play();
    // The listener is set through static calls and acts on the sound of all sources at once.
    AudioListener::SetVolume(0.5f);
    Step();
    // Frame 9 of the ramp is 0.001, halved by the listener.
    EXPECT_EQ(recording.Left(9), 0.0005f);
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(true);
    // The mix goes on while paused: 1600 silent frames are recorded after the first 800, and no
    // clip position advances.
    Steps(2);
    EXPECT_EQ(recording.frames(), 2400u);
    EXPECT_EQ(recording.Left(800), 0.0f);
    EXPECT_EQ(recording.Left(2399), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    Step();
    EXPECT_EQ(recording.Left(2400), 0.0801f); // goes on from frame 800 of the clip
}

TEST_F(AudioSourceTest, PlaysWhenEnabledAndStopsWhenDisabled) {
    auto object = GameObject::Create("Bgm");
    // Inactive while the component is added, so that play on awake waits until the clip is set.
    // Activating the object then starts it.
    object->SetActive(false);
    auto source = object->AddComponent<AudioSource>();
    EXPECT_TRUE(source->playOnAwake());
    source->SetClip(Ramp(5000));
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_EQ(FirstSound(), 0);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());

    TestSupport::LogCapture log;
    // A disabled source refuses both calls, with one warning for each.
    source->Play();
    source->PlayOneShot(Ramp(10));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    // Otherwise enabling the source again would start the clip, as activating the object did
    // above.
    source->SetPlayOnAwake(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ARefusedClipPlaysNothing) {
    TestSupport::LogCapture log;
    Bytes ogg = EncodeOgg(1, 48000, Sine(1, 48000, 9600, 440.0));
    // A third of the file is missing, so Decode gives null. The source is then handed that null as
    // its clip and as a one-shot, and must accept both quietly.
    ogg.resize(ogg.size() * 2 / 3);
    auto source = NewSource();
    source->SetClip(AudioClip::Decode(ogg, "SE_2"));
    source->Play();
    source->PlayOneShot(source->clip());
    // Sixteen thousand frames, more than the 9600 of the whole tone, so even a late start would be
    // recorded.
    Steps(20);
    EXPECT_FALSE(source->isPlaying());
    // A result of -1 means that no recorded frame has any sound.
    EXPECT_EQ(FirstSound(), -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "'SE_2' is refused"));
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilentAndSourcesOutliveTheMixer) {
    auto source = NewSource();
    source->SetClip(Ramp(4000));
    source->Play();
    Step();
    // The clip has 3200 frames left, so frame 1600 would sound if its voice lived on. The step
    // right after the destroy is left unchecked; the one after it must be silent.
    Object::Destroy(source->gameObject());
    Step();
    Step();
    EXPECT_EQ(recording.Left(1600), 0.0f);
    EXPECT_EQ(mixer->VoiceCount(), 0u);

    auto survivor = NewSource();
    survivor->SetClip(Ramp(4000));
    survivor->Play();
    // The source is still in the middle of its clip when the mixer goes, and must then report that
    // it is not playing.
    mixer.reset();
    EXPECT_FALSE(survivor->isPlaying());
    survivor->Play(); // no mixer: nothing to play into
    EXPECT_FALSE(survivor->isPlaying());
    // The runtime must also tick without a mixer while a source still exists.
    Step();
}

} // namespace
