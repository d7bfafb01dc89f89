/*
 * Checks where mixed sound goes: a ring buffer that a device drains, a WAV file, and a recording
 * sink in memory. A runtime tick makes the mixer write to its sink, and the tests then play the
 * device by pulling frames from the ring by hand. Since mixing runs ahead of hearing, they compare
 * the mixed frame count with what a source reports about its time and whether it plays. The ring
 * is also run across two threads. The last tests cover the rules for creating a mixer, of which
 * one may be live at a time.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioRing.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFileAudioSink.h"
#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/storage/IOException.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

using namespace Engine;
using namespace AudioTest;

namespace {

namespace fs = std::filesystem;

// Each frame holds its own number over 10000 on both sides, so a heard value tells which frame it
// came from: 0.0001 is the first and 0.1 the thousandth. No frame is zero, so none can be taken
// for silence.
std::shared_ptr<AudioClip> Ramp(std::size_t frames) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<float>(i + 1) / 10000.0f);
        samples.push_back(static_cast<float>(i + 1) / 10000.0f);
    }
    return Clip(2, 48000, std::move(samples));
}

// A runtime whose mixer feeds a ring. The clock is declared first because the runtime is built on
// it, and the mixer comes last, once a runtime exists.
struct RingRuntime {
    ManualClock clock;
    Runtime runtime{clock};
    // Borrowed: the mixer owns the sink, so this pointer is good only while the mixer lives.
    AudioRingSink* ring = nullptr;
    std::unique_ptr<AudioMixer> mixer;
    RingRuntime(std::size_t lead) {
        auto sink = std::make_unique<AudioRingSink>(lead);
        // Taken before the move, after which the local pointer is empty.
        ring = sink.get();
        mixer = std::make_unique<AudioMixer>(std::move(sink));
    }
    ~RingRuntime() { mixer.reset(); }
    // A sixtieth of a second is 800 frames at 48 kHz, but how much gets mixed depends on the room
    // in the queue, not on this step.
    void Step() {
        clock.Advance(1.0 / 60.0);
        runtime.Tick();
    }
};

// With a device, the mixer runs ahead by the lead, and a source plays until
// the device has pulled its last sample.
TEST(AudioRingSink, IsPlayingFollowsWhatTheDeviceHasConsumed) {
    RingRuntime audio(4096);
    auto source = GameObject::Create("Source")->AddComponent<AudioSource>();
    // Shorter than the lead of 4096, so the first step mixes the whole clip and 3096 frames of
    // silence after it.
    source->SetClip(Ramp(1000));
    source->Play();
    audio.Step();
    EXPECT_EQ(audio.mixer->MixedFrames(), 4096); // the lead, whatever the frame's length
    EXPECT_EQ(audio.ring->ring().Queued(), 4096u);
    EXPECT_TRUE(source->isPlaying()); // all of it mixed, none of it heard
    EXPECT_EQ(source->time(), 0.0f);
    // isPlaying in its two parts: nothing left to mix, its end not yet heard.
    EXPECT_FALSE(source->sounding());
    EXPECT_TRUE(source->mixedToEnd());
    const std::uint64_t generation = AudioSource::PlayGeneration();

    // Buffers hold two floats per frame. Pulling 999 of the 1000 frames leaves exactly one
    // unheard, which must keep the source playing.
    std::vector<float> heard(2 * 999);
    EXPECT_EQ(audio.ring->Pull(heard.data(), 999), 999u);
    EXPECT_EQ(heard[0], 0.0001f);
    EXPECT_EQ(heard[2 * 998], 0.0999f);
    EXPECT_TRUE(source->isPlaying());
    std::vector<float> more(2 * 2);
    // The thousandth frame, 0.1, is the one that ends it.
    audio.ring->Pull(more.data(), 1);
    EXPECT_EQ(more[0], 0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->mixedToEnd());
    // The device hearing it moves no generation on.
    EXPECT_EQ(AudioSource::PlayGeneration(), generation);

    // The device took 999 + 1 frames, so 1000 new ones are mixed: 4096 + 1000 = 5096.
    audio.Step(); // tops the queue up again
    EXPECT_EQ(audio.ring->ring().Queued(), 4096u);
    EXPECT_EQ(audio.mixer->MixedFrames(), 5096);
}

TEST(AudioRingSink, TimeIsThePositionTheDeviceHasReached) {
    RingRuntime audio(4096);
    auto source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->SetClip(Ramp(48000));
    source->Play();
    audio.Step();
    EXPECT_EQ(source->time(), 0.0f);
    std::vector<float> heard(2 * 1200);
    audio.ring->Pull(heard.data(), 1200);
    EXPECT_FLOAT_EQ(source->time(), 1200.0f / 48000.0f);
    // This mixes 1200 more frames, but the device pulls nothing meanwhile, so the time stays where
    // it was.
    audio.Step();
    EXPECT_EQ(audio.mixer->MixedFrames(), 4096 + 1200);
    EXPECT_FLOAT_EQ(source->time(), 1200.0f / 48000.0f);
}

TEST(AudioRing, UnderrunsPlaySilenceAndNothingIsLostBetweenTheThreads) {
    AudioRing ring(1000);
    // The requested 1000 is rounded up to 1024.
    EXPECT_EQ(ring.Capacity(), 1024u);
    // Filled with ones, so the zeros afterwards prove that Pull writes silence itself. Its result
    // counts only real frames, here none.
    std::vector<float> out(8, 1.0f);
    EXPECT_EQ(ring.Pull(out.data(), 4), 0u);
    EXPECT_THAT(out, ::testing::Each(0.0f));

    // The producer writes a counting sequence as fast as there is room; the
    // consumer checks that it arrives whole and in order.
    constexpr std::size_t kFrames = 200000;
    std::atomic<bool> ordered{true};
    std::thread consumer([&] {
        // Reads of 300 and writes of 257 frames do not divide the capacity of 1024, so blocks
        // cross the end of the buffer at changing places.
        std::vector<float> block(2 * 300);
        std::size_t next = 0;
        while (next < kFrames) {
            const std::size_t got = ring.Pull(block.data(), 300);
            for (std::size_t i = 0; i < got; ++i) {
                // Floats hold whole numbers up to 2^24 exactly, so values below 200000 can be
                // compared for equality. The negated right side shows up swapped or shifted
                // channels.
                if (block[2 * i] != static_cast<float>(next) || block[2 * i + 1] != -static_cast<float>(next)) {
                    ordered = false;
                }
                ++next;
            }
            if (got == 0) {
                std::this_thread::yield();
            }
        }
    });
    std::vector<float> chunk;
    std::size_t written = 0;
    while (written < kFrames) {
        chunk.clear();
        for (std::size_t i = written; i < std::min(kFrames, written + 257); ++i) {
            chunk.push_back(static_cast<float>(i));
            chunk.push_back(-static_cast<float>(i));
        }
        // The ring may take only part of the chunk. Only the taken frames are counted, and the
        // next round rebuilds the rest from there.
        const std::size_t taken = ring.Write(chunk);
        written += taken;
        if (taken == 0) {
            std::this_thread::yield();
        }
    }
    // The ring's final state is settled only once the consumer has finished.
    consumer.join();
    EXPECT_TRUE(ordered);
    // The four silent frames pulled at the start are not counted, because the read position moves
    // over real frames only.
    EXPECT_EQ(ring.ReadPosition(), kFrames);
    EXPECT_EQ(ring.Queued(), 0u);
}

TEST(WavFileAudioSink, WritesAPlayableFileOfWhatWasMixedAtEveryMoment) {
    std::random_device seed;
    const fs::path path = fs::temp_directory_path() / ("quarn-audio-out-" + std::to_string(seed()) + ".wav");
    {
        // This scope ends the mixer, and with it the sink it owns, before the file is deleted.
        ManualClock clock;
        Runtime runtime(clock);
        auto sink = std::make_unique<WavFileAudioSink>(path.string());
        auto* file = sink.get();
        AudioMixer mixer(std::move(sink));
        auto source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->SetClip(Clip(1, 48000, Sine(1, 48000, 2000, 440.0, 0.5f)));
        source->Play();
        // Three steps of 800 frames give 2400: the 2000 of the clip, then 400 of silence.
        for (int i = 0; i < 3; ++i) {
            clock.Advance(1.0 / 60.0);
            runtime.Tick();
        }
        EXPECT_EQ(file->frames(), 2400u);
        // Read back while the sink still writes: the header is up to date.
        const auto written = AudioClip::LoadFromFile(path.string());
        ASSERT_TRUE(written);
        EXPECT_EQ(written->channels(), 2);
        EXPECT_EQ(written->frequency(), 48000);
        ASSERT_EQ(written->samples(), 2400u);
        const auto expected = Sine(1, 48000, 2000, 440.0, 0.5f);
        // The mono clip reaches both sides equally. The tolerance is one step of a 16-bit sample.
        for (std::size_t i = 0; i < 2000; ++i) {
            ASSERT_NEAR(written->data()[2 * i], expected[i], 1.0 / 32767) << i;
            ASSERT_NEAR(written->data()[2 * i + 1], expected[i], 1.0 / 32767) << i;
        }
        EXPECT_EQ(written->data()[2 * 2100], 0.0f);
    }
    fs::remove(path);
    EXPECT_THROW(WavFileAudioSink((fs::temp_directory_path() / "no-such-folder-quarn" / "x.wav").string()),
                 IOException);
}

TEST(AudioMixer, OnlyOneMixerIsLiveAndItNeedsASink) {
    RecordingAudioSink recording;
    AudioMixer first(recording);
    EXPECT_EQ(AudioMixer::TryCurrent(), &first);
    // The failed constructor must leave the first mixer registered, which the next line checks.
    EXPECT_THROW(AudioMixer second(recording), InvalidOperationException);
    EXPECT_EQ(AudioMixer::TryCurrent(), &first);
    // Without a runtime it mixes only when told to.
    first.Mix(1000);
    EXPECT_EQ(recording.frames(), 1000u);
}

TEST(AudioMixer, ANullSinkIsRefused) {
    EXPECT_THROW(AudioMixer(std::unique_ptr<IAudioSink>()), ArgumentNullException);
    // A refused mixer leaves no trace of itself as the current one.
    EXPECT_EQ(AudioMixer::TryCurrent(), nullptr);
}

} // namespace
