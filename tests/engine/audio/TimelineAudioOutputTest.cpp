// A timeline's audio track heard through the mixer: the clip plays from the
// frame its track starts it, from its middle when the timeline starts there,
// stops with the timeline, and a muted track or an unknown name plays nothing.

#include "AudioTestSupport.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TimelineAudioOutput.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace AudioTest;

namespace {

// Frame i holds (i + 1) / 10000 on both sides, at the mixer's own rate.
std::shared_ptr<AudioClip> Ramp(std::size_t frames) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<float>(i + 1) / 10000.0f);
        samples.push_back(static_cast<float>(i + 1) / 10000.0f);
    }
    return Clip(2, 48000, std::move(samples), "ramp");
}

class TimelineAudioOutputTest : public MixerTest {
public:
    TimelineAudioOutputTest() {
        auto owner = GameObject::Create("Opening");
        director = owner->AddComponent<PlayableDirector>();
        source = owner->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        const auto ramp = Ramp(24000);
        output = std::make_shared<TimelineAudioOutput>(
            source, [ramp](const std::string& name) { return name == "ramp" ? ramp : nullptr; });
    }

    // Whether any of the recorded frames from `from` on holds sound.
    bool SoundFrom(std::size_t from) const {
        for (std::size_t frame = from; frame < recording.frames(); ++frame) {
            if (recording.Left(frame) != 0.0f) return true;
        }
        return false;
    }

    Handle<PlayableDirector> director;
    Handle<AudioSource> source;
    std::shared_ptr<TimelineAudioOutput> output;
};

TEST_F(TimelineAudioOutputTest, TheTrackPlaysItsClipAtItsVolumeAndStopsWithTheTimeline) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->AddAudioTrack(output).AddAudioClip(0.0, 0.4, "ramp", 0.5f);
    director->SetPlayableAsset(timeline);
    director->Play();
    Steps(3);
    const std::int64_t first = FirstSound();
    ASSERT_GE(first, 0);
    EXPECT_FLOAT_EQ(recording.Left(static_cast<std::size_t>(first)), 0.5f * 1.0f / 10000.0f);
    EXPECT_TRUE(source->isPlaying());

    director->Stop();
    Step();
    const std::size_t stoppedAt = recording.frames();
    Steps(3);
    EXPECT_FALSE(SoundFrom(stoppedAt));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(TimelineAudioOutputTest, StartedInTheMiddleItPlaysFromThere) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->AddAudioTrack(output).AddAudioClip(0.0, 0.4, "ramp");
    director->SetPlayableAsset(timeline);
    director->SetTime(0.1);
    director->Play();
    Steps(2);
    const std::int64_t first = FirstSound();
    ASSERT_GE(first, 0);
    // 0.1 s in at 48 kHz: frame 4,800 of the clip, which holds 4,801 / 10000.
    EXPECT_NEAR(recording.Left(static_cast<std::size_t>(first)), 4801.0f / 10000.0f, 2.0f / 10000.0f);
}

TEST_F(TimelineAudioOutputTest, AMutedTrackOrAnUnknownNamePlaysNothing) {
    TestSupport::LogCapture log;
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->AddAudioTrack(output).AddAudioClip(0.0, 0.4, "ramp").SetMuted(true);
    timeline->AddAudioTrack(output).AddAudioClip(0.0, 0.4, "nope");
    director->SetPlayableAsset(timeline);
    director->Play();
    Steps(3);
    EXPECT_EQ(FirstSound(), -1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no sound named nope"));
}

} // namespace
